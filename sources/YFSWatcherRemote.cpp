/*
 * Checks watched http, https and ftp URLs, with at most one query per URL. A query is registered
 * under the mutex from any thread and started by a queued call in the watcher's thread. There an
 * HTTP HEAD request, or an FTP listing of the parent directory and then of a directory's own
 * contents, fills a pending record. Client objects lead back to their query through m_clients, and
 * a cancelled query leaves its client to finish and be deleted there. When a query ends, its
 * record is compared with the stored one: the signals are collected under the mutex, emitted after
 * it is released, and the poll timer is updated.
 */
#include "YFSWatcher.h"

#include "GLog.h"
#include "YDebugCategories.h"
#include "YFtpEntry.h"
#include "YFtpQuery.h"
#include "YRedirect.h"
#include "YTlsWarnings.h"
#include "YUrl.h"

#include <QDebug>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslSocket>

namespace {

// Bounds of a query's time limit; within them it is the remote interval, so
// that a hanging server is given up before the next check is due.
const int kMinQueryTimeLimitMs = 1000;
const int kMaxQueryTimeLimitMs = 60000;

} // namespace

int YFSWatcher::queryTimeLimit() const
{
    // Examples: a remote interval of 300000 ms gives 60000, 500 gives 1000, and 20000 stays 20000.
    return int(qBound<qint64>(kMinQueryTimeLimitMs, remoteIntervalLocked(), kMaxQueryTimeLimitMs));
}

void YFSWatcher::addUrl(const QString &key)
{
    startQuery(key);
}

void YFSWatcher::startQuery(const QString &key)
{
    if (m_queries.contains(key))
        return;
    Query query;
    query.key = key;
    query.url = QUrl(key);
    // The query is registered before the thread starts it, so a second start or a cancel in
    // between finds it.
    m_queries.insert(key, query);
    // Queries are created and answered in the watcher's own thread.
    QMetaObject::invokeMethod(
        this,
        [this, key] {
            QMutexLocker lock(&m_mutex);
            auto it = m_queries.find(key);
            // A set client means an earlier queued start for the same key already ran. A missing
            // query means it was cancelled. A null root means the thread is not running.
            if (it == m_queries.end() || it->client || !m_threadRoot)
                return;
            fetch(&it.value());
            // A fetch that set no client leaves no answer to wait for, so the query is dropped and
            // the URL can be queried again. This happens for an unknown scheme, for https without
            // TLS support, or for an FTP listing that could not start.
            if (!it->client)
                m_queries.erase(it);
        },
        Qt::QueuedConnection);
}

bool YFSWatcher::cancelQuery(const QString &key)
{
    // The client runs on to its end (each has a time limit), where its slot
    // finds no query and deletes it: clients are only ever deleted in the
    // watcher's thread, after their last signal.
    return m_queries.remove(key) > 0;
}

QStringList YFSWatcher::queriedKeys() const
{
    return m_queries.keys();
}

void YFSWatcher::stopRemote()
{
    // The clients were children of the thread's root and are gone already.
    m_queries.clear();
    m_clients.clear();
    m_network = nullptr;
}

YFSWatcher::Query *YFSWatcher::queryOf(QObject *client)
{
    const auto it = m_clients.constFind(client);
    if (it == m_clients.constEnd())
        return nullptr;
    auto q = m_queries.find(it.value());
    // A client whose key now belongs to another query (cancelled and started again) counts as
    // having none.
    return q == m_queries.end() || q->client != client ? nullptr : &q.value();
}

void YFSWatcher::fetch(Query *query)
{
    // Each fetch starts from an empty remote record named by the key. A query that fails ends with
    // a record that does not exist, which compares as removed against an existing one.
    query->pending.clear();
    query->pending.remote = true;
    query->pending.name = query->key;
    const QString scheme = query->url.scheme().toLower();
    if (scheme == QLatin1String("ftp"))
        fetchFtp(query);
    else if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        fetchHttp(query);
}

void YFSWatcher::fetchHttp(Query *query)
{
    const QUrl &url = query->url;
    const bool https = url.scheme().toLower() == QLatin1String("https");
    // Without TLS support, no request is made and no client is set.
    if (https && !QSslSocket::supportsSsl()) {
        GLog::log(CLog::Library, CLog::Error,
                  QStringLiteral(
                      "YFSWatcher::httpInfo() error: openssl libraries not present - cannot get informations about %1")
                      .arg(YUrl::forLog(url)));
        return;
    }
    if (!m_network) {
        // The manager is made on first use under the thread's root object, like the clients.
        m_network = new QNetworkAccessManager(m_threadRoot);
        m_network->setProxy(QNetworkProxy::NoProxy);
    }
    QNetworkRequest request(url);
    // Redirects are followed by hand in readHttpAnswer, which counts them and moves the query's
    // URL.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Each HEAD request is bounded by queryTimeLimit.
    request.setTransferTimeout(queryTimeLimit());
    QNetworkReply *reply = m_network->head(request);
    if (https) {
        connect(reply, &QNetworkReply::sslErrors, reply, [reply](const QList<QSslError> &errors) {
            reply->ignoreSslErrors();
            YTlsWarnings::report(CLog::Library, reply->url(), errors);
        });
    }
    connect(reply, &QNetworkReply::finished, this, &YFSWatcher::httpFinished, Qt::QueuedConnection);
    query->client = reply;
    m_clients.insert(reply, query->key);
}

void YFSWatcher::httpFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply) {
        GLog::log(int(CLog::Library), int(CLog::Error), "YFSWatcher::httpFinished() error: NULL QHttp object!");
        return;
    }
    // The reply is deleted later in every case, including when its query was cancelled.
    reply->deleteLater();
    QMutexLocker lock(&m_mutex);
    Query *query = queryOf(reply);
    // The old reply's mapping goes before readHttpAnswer; on a redirect, fetchHttp maps the new
    // reply to the same key.
    m_clients.remove(reply);
    if (!query)
        return;
    query->client = nullptr;
    // True means a redirected request is under way and the query stays open.
    if (readHttpAnswer(query, reply))
        return;
    const Emissions out = endQuery(query->key, false);
    lock.unlock();
    // Signals go out without the mutex, so connected slots may call back into the watcher.
    emitAll(out);
}

bool YFSWatcher::readHttpAnswer(Query *query, QNetworkReply *reply)
{
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status code means the request failed; the query ends with a record that does not exist.
    if (!statusAttribute.isValid()) {
        GLog::log(CLog::Library, CLog::Error,
                  QStringLiteral("YFSWatcher::httpFinished() error: %2")
                      .arg(YUrl::maskedIn(reply->errorString(), query->url)));
        return false;
    }
    const int status = statusAttribute.toInt();
    // Only 301 is followed. Any other 3xx status fails the check below.
    if (status == 301 && reply->hasRawHeader("Location")) {
        QString error;
        const QUrl target = YRedirect::follow(query->url, reply->rawHeader("Location"), query->redirects, &error);
        if (!target.isValid()) {
            GLog::log(CLog::Library, CLog::Error, QStringLiteral("YFSWatcher::httpInfo() error: %1").arg(error));
            return false;
        }
        GLog::log(CLog::Library, CLog::Info,
                  QStringLiteral("YFSWatcher::httpInfo(): %1 redirected to %2")
                      .arg(YUrl::forLog(query->url), YUrl::forLog(target)));
        query->url = target;
        ++query->redirects;
        fetchHttp(query);
        // If the new request could not be made, the query ends here.
        return query->client != nullptr;
    }
    // A 404 is an answer, not an error: it gives a record that does not exist.
    if (status != 200 && status != 404) {
        GLog::log(CLog::Library, CLog::Error,
                  QStringLiteral("YFSWatcher::httpInfo() error: invalid status code %1").arg(status));
        return false;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    YFtpEntry info;
    info.name = query->key;
    // A missing or non-numeric Content-Length counts as size 0.
    info.size = reply->hasRawHeader("Content-Length") ? reply->rawHeader("Content-Length").trimmed().toLongLong() : 0;
    info.lastModified = parseHttpDate(QString::fromLatin1(reply->rawHeader("Last-Modified")));
    QDateTime expiry = now;
    // Expires wins over Date. A missing, unparsable or past value gives now plus the remote
    // interval. Example: Expires ten minutes ahead with a 60 s remote interval keeps ten minutes,
    // and compareHttp leaves it.
    if (reply->hasRawHeader("Expires"))
        expiry = parseHttpDate(QString::fromLatin1(reply->rawHeader("Expires")));
    else if (reply->hasRawHeader("Date"))
        expiry = parseHttpDate(QString::fromLatin1(reply->rawHeader("Date")));
    qCDebug(watcherLog) << "YFSWatcher::httpInfo():" << YUrl::forLog(query->key) << "size" << info.size << "modified"
                        << info.lastModified;
    if (!expiry.isValid() || expiry < now)
        expiry = now.addMSecs(remoteIntervalLocked());
    // The answer is described like an FTP listing line: readable by all, owned by the URL's user
    // name, and a file.
    info.permissions = YFtpEntry::ReadOwner | YFtpEntry::ReadGroup | YFtpEntry::ReadOther;
    info.owner = query->url.userName();
    info.group = query->url.userName();
    info.isFile = true;
    // Only a 200 answer marks the URL as existing.
    query->pending.setUrlInfo(info, status == 200, expiry.toUTC());
    return false;
}

void YFSWatcher::fetchFtp(Query *query)
{
    QString path = query->url.path();
    // Examples: path "/pub/a.txt/" gives directory "/pub" and name "a.txt"; "/a.txt" gives "/" and
    // "a.txt"; "a.txt" gives an empty directory.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash > 0) {
        query->directory = path.left(slash);
        query->name = path.mid(slash + 1);
    } else if (slash == 0) {
        query->directory = QStringLiteral("/");
        query->name = path.mid(1);
    } else {
        query->directory.clear();
        query->name = path;
    }
    query->found = false;
    query->listingChildren = false;
    query->listed.clear();
    query->listed.remote = true;

    auto *ftp = new YFtpQuery(m_threadRoot);
    ftp->setIdleTimeout(queryTimeLimit());
    connect(ftp, &YFtpQuery::listInfo, this, &YFSWatcher::ftpInfo, Qt::QueuedConnection);
    connect(ftp, &YFtpQuery::done, this, &YFSWatcher::ftpFinished, Qt::QueuedConnection);
    query->client = ftp;
    m_clients.insert(ftp, query->key);
    // The parent directory is listed first; ftpInfo keeps the line whose name matches.
    listFtp(query, query->directory);
}

void YFSWatcher::listFtp(Query *query, const QString &directory)
{
    auto *ftp = static_cast<YFtpQuery *>(query->client);
    // If the listing cannot be started, the client is released and the query has none, which
    // callers read as its end.
    if (!ftp->list(query->url, directory)) {
        m_clients.remove(ftp);
        ftp->deleteLater();
        query->client = nullptr;
    }
}

void YFSWatcher::ftpInfo(const YFtpEntry &entry)
{
    if (!qobject_cast<YFtpQuery *>(sender())) {
        GLog::log(int(CLog::Library), int(CLog::Error), "YFSWatcher::ftpInfo() error: NULL QFtp object!");
        return;
    }
    QMutexLocker lock(&m_mutex);
    Query *query = queryOf(sender());
    if (!query)
        return;
    // During the second listing every line is a child; otherwise only the watched name's line
    // counts. Children carry no next check.
    if (query->listingChildren) {
        Entry child;
        child.setUrlInfo(entry, true, QDateTime());
        query->listed.children.insert(entry.name, child);
    } else if (entry.name == query->name) {
        query->found = true;
        query->listed.setUrlInfo(entry, true, QDateTime());
    }
}

void YFSWatcher::ftpFinished(bool bError)
{
    auto *ftp = qobject_cast<YFtpQuery *>(sender());
    if (!ftp) {
        GLog::log(int(CLog::Library), int(CLog::Error), "YFSWatcher::ftpFinished() error: NULL QFtp object!");
        return;
    }
    QMutexLocker lock(&m_mutex);
    Query *query = queryOf(ftp);
    // For a cancelled query, the client is released here, as cancelQuery expects.
    if (!query) {
        m_clients.remove(ftp);
        ftp->deleteLater();
        return;
    }
    // True while another listing runs on the same client.
    if (continueFtp(query, bError, YUrl::maskedIn(ftp->errorString(), query->url)))
        return;
    m_clients.remove(ftp);
    query->client = nullptr;
    ftp->deleteLater();
    const Emissions out = endQuery(query->key, true);
    lock.unlock();
    emitAll(out);
}

bool YFSWatcher::continueFtp(Query *query, bool bError, const QString &errorText)
{
    if (bError) {
        GLog::log(CLog::Library, CLog::Error, QStringLiteral("YFSWatcher::ftpFinished() error: %2").arg(errorText));
        return false;
    }
    // A found directory gets a second listing of its own contents. Example: directory "/pub" and
    // name "docs" list "/pub/docs"; an empty directory lists just "docs".
    if (query->found && query->listed.isDir && !query->listingChildren) {
        query->listingChildren = true;
        QString directory = query->directory;
        if (!directory.isEmpty() && !directory.endsWith(QLatin1Char('/')))
            directory += QLatin1Char('/');
        listFtp(query, directory + query->name);
        return query->client != nullptr;
    }
    if (query->found) {
        query->pending = query->listed;
        return false;
    }
    if (query->directory.startsWith(QLatin1Char('/'))) {
        // An absolute directory is tried once more relative to the login
        // directory ("/" as the login directory itself).
        while (query->directory.startsWith(QLatin1Char('/')))
            query->directory.remove(0, 1);
        // Example: "/pub" is retried as "pub", and "/" as the empty login directory. The retry no
        // longer starts with "/", so a second miss ends the query.
        listFtp(query, query->directory);
        return query->client != nullptr;
    }
    // Not found after both tries: the record stays not existing.
    return false;
}

YFSWatcher::Emissions YFSWatcher::endQuery(QString key, bool ftp)
{
    auto it = m_queries.find(key);
    // The query is copied out before it is erased, since the record and signals are worked out
    // from the copy.
    Query query = it.value();
    m_queries.erase(it);
    query.pending.remote = true;
    query.pending.name = key;
    // An FTP directory's size is its child count, as a local directory's is its entry count.
    if (ftp && query.pending.exists && query.pending.isDir)
        query.pending.size = query.pending.children.size();
    // The first answer is recorded without a signal.
    if (!m_entries.contains(key))
        m_entries.insert(key, query.pending);
    Entry *stored = m_entries.find(key);
    const Emissions out = ftp ? compareFtp(query, stored) : compareHttp(query, stored);
    updateTimerLocked();
    return out;
}

YFSWatcher::Emissions YFSWatcher::compareHttp(const Query &query, Entry *stored)
{
    Emissions out;
    const Entry &p = query.pending;
    if (*stored != p) {
        // The default is a change; the signal becomes added or removed when existence flips.
        // Example: a stored existing record and a 404 answer give urlFileRemoved.
        Signal signal = &YFSWatcher::urlFileChanged;
        if (!stored->exists && p.exists)
            signal = &YFSWatcher::urlFileAdded;
        else if (stored->exists && !p.exists)
            signal = &YFSWatcher::urlFileRemoved;
        out.append({signal, p.name});
    }
    // An Expires or Date later than the remote interval defers the next
    // check; an earlier one never hastens it.
    const QDateTime earliest = QDateTime::currentDateTimeUtc().addMSecs(remoteIntervalLocked());
    *stored = p;
    if (!stored->nextCheck.isValid() || stored->nextCheck < earliest)
        stored->nextCheck = earliest;
    qCDebug(watcherLog) << "Recheck at" << stored->nextCheck.toLocalTime();
    return out;
}

YFSWatcher::Emissions YFSWatcher::compareFtp(const Query &query, Entry *stored)
{
    Emissions out;
    const QString &key = query.key;
    Entry p = query.pending;
    if (*stored != p) {
        // Two different records that both do not exist emit nothing for the URL itself.
        if (!stored->exists && p.exists)
            out.append({p.isDir ? &YFSWatcher::urlDirectoryAdded : &YFSWatcher::urlFileAdded, key});
        else if (stored->exists && !p.exists)
            out.append({stored->isDir ? &YFSWatcher::urlDirectoryRemoved : &YFSWatcher::urlFileRemoved, key});
        else if (stored->exists && p.exists)
            out.append({p.isDir ? &YFSWatcher::urlDirectoryChanged : &YFSWatcher::urlFileChanged, key});
    }
    // FTP answers carry no expiry, so the next check is now plus the remote interval.
    p.nextCheck = QDateTime::currentDateTimeUtc().addMSecs(remoteIntervalLocked());
    const QString prefix = key + QLatin1Char('/');
    for (const QString &name : p.children.keys()) {
        const Entry *old = stored->children.find(name);
        if (!old)
            out.append({&YFSWatcher::urlEntryAdded, prefix + name});
        else if (*old != *p.children.find(name))
            out.append({&YFSWatcher::urlEntryChanged, prefix + name});
    }
    for (const QString &name : stored->children.keys()) {
        if (!p.children.contains(name))
            out.append({&YFSWatcher::urlEntryRemoved, prefix + name});
    }
    *stored = p;
    return out;
}

void YFSWatcher::emitAll(const Emissions &emissions)
{
    // Runs without the mutex; each pointer is one of this class's signals.
    for (const auto &emission : emissions)
        (this->*emission.first)(emission.second);
}

QDateTime YFSWatcher::parseHttpDate(const QString &text)
{
    if (text.isEmpty())
        return QDateTime();
    QString date = text;
    bool utc = false;
    // Only a trailing " GMT" marks the time as UTC; without it, the time is read as local time.
    if (date.endsWith(QLatin1String(" GMT"), Qt::CaseInsensitive)) {
        date.chop(4);
        utc = true;
    }
    static const QRegularExpression re(
        QStringLiteral("[a-z]{3}, (\\d{2}) ([a-z]{3}) (\\d{4}) (\\d{2}):(\\d{2}):(\\d{2})"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(date);
    if (!m.hasMatch())
        return QDateTime();
    static const QHash<QString, int> months = {
        {QStringLiteral("jan"), 1},  {QStringLiteral("feb"), 2},  {QStringLiteral("mar"), 3},
        {QStringLiteral("apr"), 4},  {QStringLiteral("may"), 5},  {QStringLiteral("jun"), 6},
        {QStringLiteral("jul"), 7},  {QStringLiteral("aug"), 8},  {QStringLiteral("sep"), 9},
        {QStringLiteral("oct"), 10}, {QStringLiteral("nov"), 11}, {QStringLiteral("dec"), 12}};
    // Example: "Sun, 06 Nov 1994 08:49:37 GMT" gives day 6, month "nov" = 11, year 1994 and
    // 08:49:37 UTC. An unknown month name gives month 0, an invalid date, so the result is null.
    const QDate day(m.captured(3).toInt(), months.value(m.captured(2).toLower(), 0), m.captured(1).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    const QDateTime result(day, time, utc ? Qt::UTC : Qt::LocalTime);
    // The result is returned in local time; readHttpAnswer compares it with UTC times and converts
    // it with toUTC.
    return result.isValid() ? result.toLocalTime() : QDateTime();
}
