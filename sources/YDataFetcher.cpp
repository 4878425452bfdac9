#include "YDataFetcher.h"

#include "YFtpQuery.h"
#include "YRedirect.h"
#include "YRegularFile.h"
#include "YTlsWarnings.h"
#include "YUrl.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>

namespace {

// What the log says of a content past the bound; what names the content.
QString tooLarge(const QString &what)
{
    return YDataFetcher::tr("%1, larger than the bound of %2 on fetched content: not taken")
        .arg(what, YContentLimit::text());
}

const char *const unknownFile = "<unknown file>";

// Content and server errors are Qt's reading of the HTTP status, which the
// fetcher judges itself; everything else went wrong on the way.
bool isStatusError(QNetworkReply::NetworkError code)
{
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError
            && code != QNetworkReply::ContentReSendError)
           || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

} // namespace

YDataFetcher::YDataFetcher(QObject *parent)
    : QObject(parent)
{
}

YDataFetcher::~YDataFetcher()
{
    m_queue.clear();
    // Aborting a reply emits its finished signal at once: disconnect first so
    // that nobody is answered from a fetcher that is going away.
    const QList<QNetworkReply *> replies = m_httpRequests.keys();
    m_httpRequests.clear();
    for (QNetworkReply *reply : replies) {
        reply->disconnect(this);
        reply->abort();
    }
    const QList<YFtpQuery *> queries = m_ftpNames.keys();
    m_ftpNames.clear();
    qDeleteAll(queries);
}

int YDataFetcher::timeout() const
{
    return m_timeout;
}

void YDataFetcher::setTimeout(int msecs)
{
    m_timeout = qMax(1, msecs);
}

void YDataFetcher::fetch(const QString &fileOrUrl)
{
    if (fileOrUrl.isEmpty()) {
        emit rawData(fileOrUrl, QByteArray());
        return;
    }
    if (!YUrl::isUrl(fileOrUrl)) {
        enqueueLocal(fileOrUrl);
        return;
    }

    QUrl url(fileOrUrl);
    const QString name = YUrl::answerName(fileOrUrl);
    if (!url.isValid()) {
        fail(name, tr("Invalid URL \"%1\"").arg(YUrl::forLog(fileOrUrl)));
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file")) {
        enqueueLocal(url.toLocalFile());
    } else if (scheme == QLatin1String("ftp")) {
        fetchFtp(url, name);
    } else if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        url.setFragment(QString());
        fetchHttp(url, name, 0);
    } else {
        fail(name, tr("Unknown scheme \"%1\" for URL \"%2\"").arg(url.scheme(), YUrl::forLog(fileOrUrl)));
    }
}

// Local files are read one after the other; a fetch made while answering only
// joins the queue, and the outermost fetch reads it before returning.
void YDataFetcher::enqueueLocal(const QString &path)
{
    m_queue.append(path);
    if (m_queue.size() > 1)
        return;

    QPointer<YDataFetcher> guard(this);
    while (!m_queue.isEmpty()) {
        const QString name = m_queue.first();
        QByteArray bytes;
        QString message;
        const YRegularFile::Result result = YRegularFile::read(name, YContentLimit::Bytes, &bytes, &message);
        if (result == YRegularFile::Read)
            deliver(name, bytes);
        else if (result == YRegularFile::TooLarge)
            fail(name, tooLarge(tr("File of %1").arg(message)), TooLarge);
        else
            fail(name, message);
        if (!guard)
            return;
        m_queue.removeFirst();
    }
}

void YDataFetcher::deliver(const QString &name, const QByteArray &data)
{
    const bool large = data.size() >= LargeDataSize;
    emit rawData(name, data);
    // Taking this answer, the owner dropped what it made of the one before.
    if (large || m_afterLarge)
        releaseMemorySoon();
    m_afterLarge = large;
}

void YDataFetcher::fail(const QString &name, const QString &message, Failure failure)
{
    emit error(name, message, failure);
    // Past the bound the owner keeps what it has.
    if (failure == TooLarge || m_afterLarge)
        releaseMemorySoon();
    if (failure != TooLarge)
        m_afterLarge = false;
}

// Once the answer's buffers and what was made of them are gone; a burst of
// answers gives the memory back once.
void YDataFetcher::releaseMemorySoon()
{
    if (!m_release) {
        m_release = new QTimer(this);
        m_release->setSingleShot(true);
        m_release->setInterval(100);
        connect(m_release, &QTimer::timeout, this, &YRegularFile::releaseFreeMemory);
    }
    m_release->start();
}

void YDataFetcher::fetchFtp(const QUrl &url, const QString &name)
{
    auto *query = new YFtpQuery(this);
    query->setIdleTimeout(m_timeout);
    m_ftpNames.insert(query, name);
    connect(query, &YFtpQuery::done, this, &YDataFetcher::ftpFinished);
    query->get(url, url.path(QUrl::FullyDecoded));
}

void YDataFetcher::ftpFinished(bool bError)
{
    auto *query = qobject_cast<YFtpQuery *>(sender());
    if (!query) {
        fail(QLatin1String(unknownFile), tr("YDataFetcher::ftpFinished(): Internal error, NULL QFtp object"));
        return;
    }
    query->disconnect(this);
    query->deleteLater();
    if (!m_ftpNames.contains(query)) {
        fail(QLatin1String(unknownFile), tr("YDataFetcher::ftpFinished(): Internal error, unknown QFtp handler"));
        return;
    }
    const QString name = m_ftpNames.take(query);
    if (!bError) {
        deliver(name, query->data());
        return;
    }
    if (query->isTooLarge()) {
        fail(name, tooLarge(tr("FTP answer")), TooLarge);
        return;
    }
    QString message = query->errorString();
    if (message.isEmpty())
        message = tr("YDataFetcher::ftpFinished(): Internal error, unknown QFtp error");
    fail(name, message);
}

QNetworkAccessManager *YDataFetcher::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setProxy(QNetworkProxy::NoProxy);
    }
    return m_network;
}

void YDataFetcher::fetchHttp(const QUrl &url, const QString &name, int hops)
{
    if (url.scheme().toLower() == QLatin1String("https") && !QSslSocket::supportsSsl()) {
        fail(name, tr("YDataFetcher::fetchHTTP() error: SSL not available!"));
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network()->get(request);
    // A limit on the whole transfer: a server that keeps sending a byte now
    // and then must not hold a request for ever either.
    auto *limit = new QTimer(reply);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    limit->start(m_timeout);
    m_httpRequests.insert(reply, HttpRequest{name, url, hops});
    connect(reply, &QNetworkReply::finished, this, &YDataFetcher::httpFinished);
    // The reply would hand out a cut answer as the whole one.
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (received <= YContentLimit::Bytes && total <= YContentLimit::Bytes)
            return;
        const auto it = m_httpRequests.find(reply);
        if (it != m_httpRequests.end() && !it->tooLarge) {
            it->tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::sslErrors, this, [reply, url](const QList<QSslError> &errors) {
        YTlsWarnings::report(CLog::IO, url, errors);
        reply->ignoreSslErrors();
    });
}

void YDataFetcher::httpFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply) {
        fail(QLatin1String(unknownFile), tr("YDataFetcher::httpFinished(): Internal error, NULL QHttp object"));
        return;
    }
    reply->disconnect(this);
    reply->deleteLater();
    if (!m_httpRequests.contains(reply)) {
        fail(QLatin1String(unknownFile), tr("YDataFetcher::httpFinished(): Internal error, unknown QHttp handler"));
        return;
    }
    const HttpRequest request = m_httpRequests.take(reply);
    if (request.tooLarge) {
        fail(request.name, tooLarge(tr("HTTP answer")), TooLarge);
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    QStringList messages;
    if (status == 301 && reply->hasRawHeader("Location")) {
        QString why;
        const QUrl next = YRedirect::follow(request.url, reply->rawHeader("Location"), request.hops, &why);
        if (next.isValid()) {
            fetchHttp(next, request.name, request.hops + 1);
            return;
        }
        messages << tr("YDataFetcher::httpFinished() error: %1").arg(why);
    } else if (status == 404) {
        messages << tr("YDataFetcher::httpInfo() error: file not found");
    } else if (status != 0 && status != 200) {
        messages << tr("YDataFetcher::httpInfo() error: invalid status code %1").arg(status);
    }

    const QNetworkReply::NetworkError code = reply->error();
    const bool refused = status != 0 && status != 200;
    if (code != QNetworkReply::NoError && !(refused && isStatusError(code))) {
        QString text = YUrl::maskedIn(reply->errorString(), request.url);
        // The reply is only ever aborted by its time limit here.
        if (code == QNetworkReply::OperationCanceledError)
            text = tr("%1 (no answer within %2 s)").arg(text).arg(m_timeout / 1000.0);
        messages << text;
    } else if (status == 0 && messages.isEmpty()) {
        messages << tr("YDataFetcher::httpFinished(): Internal error, unknown QHttp error");
    }

    if (messages.isEmpty())
        deliver(request.name, reply->readAll());
    else
        fail(request.name, messages.join(QLatin1Char('\n')));
}
