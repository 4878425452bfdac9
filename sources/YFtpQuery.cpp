/*
 * Runs one libcurl FTP download or LIST per query on a dedicated thread pool. start checks the
 * arguments, builds a Transfer shared between the query and the worker, and queues Transfer::run.
 * run performs the transfer and posts finish back to the query's thread. finish accepts only the
 * current transfer, stores the result, emits one listInfo per parsed entry and then done. The
 * destructor clears Transfer::owner under the mutex and sets cancelled, so the progress callback
 * aborts curl and nothing is posted.
 */
#include "YFtpQuery.h"

#include "YContentLimit.h"
#include "YFtpListParser.h"

#include <QDateTime>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>

#include <curl/curl.h>

#include <atomic>

namespace {

// Transfers wait for servers, not for the processor, so they get a pool of
// their own instead of taking threads from the global one.
QThreadPool *transferPool()
{
    // The static initialiser runs once even with concurrent first callers, so curl_global_init
    // happens before any easy handle is made. More than 16 transfers wait in the pool's queue.
    static QThreadPool *pool = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        auto *p = new QThreadPool;
        p->setMaxThreadCount(16);
        return p;
    }();
    return pool;
}

bool hasControlBreak(const QString &text)
{
    // CR, LF and NUL are the characters that could end an FTP command line early.
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

struct Received
{
    QByteArray data;
    bool tooLarge = false;
};

size_t appendData(char *ptr, size_t size, size_t count, void *userdata)
{
    auto *received = static_cast<Received *>(userdata);
    // Returning anything other than size * count makes curl stop with a write error; returning 0
    // does that once the limit would be crossed.
    const qint64 length = qint64(size * count);
    // Growing beyond that would throw on this thread; a short count ends
    // the transfer with a write error instead.
    if (length > YContentLimit::Bytes - received->data.size()) {
        received->tooLarge = true;
        return 0;
    }
    received->data.append(ptr, int(length));
    return size_t(length);
}

long secondsAtLeastOne(int msecs)
{
    // Rounds milliseconds up to whole seconds with a floor of 1: 1500 gives 2, 1 gives 1, and 0
    // gives 1.
    return qMax(1L, long((msecs + 999) / 1000));
}

} // namespace

// Shared by a query and the worker thread running its transfer. The query
// detaches itself under the mutex before it goes away, so the worker never
// posts to a deleted object.
struct YFtpQuery::Transfer
{
    QMutex mutex;
    // Read by the worker and cleared by the query's destructor, so it is only touched under mutex.
    YFtpQuery *owner = nullptr;
    // Written by the destructor and polled by progress on the worker; a nonzero return there makes
    // curl abort the transfer.
    std::atomic<bool> cancelled{false};

    QByteArray url;
    QByteArray user;
    QByteArray password;
    QByteArray listCommand;
    bool listing = false;
    int idleTimeout = 0;

    static int progress(void *clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Transfer *>(clientp)->cancelled.load() ? 1 : 0;
    }

    // `self` is the shared pointer that holds this Transfer. The posted lambda copies it, so the
    // Transfer outlives the query, and finish can tell whether the answer belongs to the current
    // transfer.
    void run(const std::shared_ptr<Transfer> &self)
    {
        Received received;
        QString message;
        bool failed = true;
        CURL *curl = cancelled.load() ? nullptr : curl_easy_init();
        if (curl) {
            char errorBuffer[CURL_ERROR_SIZE] = {0};
            curl_easy_setopt(curl, CURLOPT_URL, url.constData());
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
            // Keeps curl from using signals for its timeouts, which a worker thread must not do.
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            // An empty proxy plus "*" for no-proxy keeps proxy environment variables from
            // redirecting the connection.
            curl_easy_setopt(curl, CURLOPT_PROXY, "");
            curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
            if (!user.isEmpty()) {
                curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
                curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
            }
            // The URL ends in "/" for a listing, so curl lists that directory and the custom
            // request replaces its LIST command. For a download, NOCWD sends the whole path in one
            // retrieve command without changing directory.
            if (listing)
                curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, listCommand.constData());
            else
                curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(idleTimeout));
            curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, secondsAtLeastOne(idleTimeout));
            // Less than 1 byte per second for the idle timeout in seconds ends the transfer, so a
            // stalled server is cut off even after the connection is up.
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, secondsAtLeastOne(idleTimeout));
            // A size the server announces ends the transfer before it starts.
            curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(YContentLimit::Bytes));
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendData);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
            curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
            // The transfer-info callback is only called when progress reporting is switched on.
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::progress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
            const CURLcode code = curl_easy_perform(curl);
            failed = code != CURLE_OK;
            // Too large counts only when curl failed, either because appendData refused a chunk or
            // because the server announced a size above the limit; the partial data is then
            // dropped.
            received.tooLarge = failed && (received.tooLarge || code == CURLE_FILESIZE_EXCEEDED);
            if (received.tooLarge) {
                message = YFtpQuery::tr("Answer larger than %1").arg(YContentLimit::text());
                received.data = QByteArray();
            } else if (failed) {
                // The error buffer holds curl's detailed text; when it stays empty, the generic
                // text for the code is used.
                message = QString::fromUtf8(errorBuffer);
                if (message.isEmpty())
                    message = QString::fromUtf8(curl_easy_strerror(code));
            }
            curl_easy_cleanup(curl);
        } else {
            message = YFtpQuery::tr("Cannot start an FTP transfer");
        }

        QMutexLocker locker(&mutex);
        if (YFtpQuery *target = owner) {
            // A query deleted before the event arrives takes the event with it.
            QMetaObject::invokeMethod(
                target,
                [target, self, failed, message, data = received.data, tooLarge = received.tooLarge] {
                    target->finish(self, failed, message, data, tooLarge);
                },
                Qt::QueuedConnection);
        }
    }
};

YFtpQuery::YFtpQuery(QObject *parent)
    : QObject(parent)
{
    // Registers the type so that listInfo can be delivered through queued connections across
    // threads.
    qRegisterMetaType<YFtpEntry>();
}

YFtpQuery::~YFtpQuery()
{
    if (m_transfer) {
        QMutexLocker locker(&m_transfer->mutex);
        m_transfer->owner = nullptr;
        m_transfer->cancelled = true;
    }
}

int YFtpQuery::idleTimeout() const
{
    return m_idleTimeout;
}

void YFtpQuery::setIdleTimeout(int msecs)
{
    // Values of 0 or less become 1 ms; the setting applies to transfers started afterwards.
    m_idleTimeout = qMax(1, msecs);
}

bool YFtpQuery::get(const QUrl &server, const QString &path)
{
    return start(server, path, false);
}

bool YFtpQuery::list(const QUrl &server, const QString &directory)
{
    return start(server, directory, true);
}

bool YFtpQuery::isRunning() const
{
    return m_transfer != nullptr;
}

QByteArray YFtpQuery::data() const
{
    return m_data;
}

QString YFtpQuery::errorString() const
{
    return m_errorString;
}

bool YFtpQuery::isTooLarge() const
{
    return m_tooLarge;
}

bool YFtpQuery::start(const QUrl &server, const QString &argument, bool listing)
{
    if (m_transfer)
        return false;
    m_data.clear();
    m_errorString.clear();
    m_tooLarge = false;

    auto transfer = std::make_shared<Transfer>();
    transfer->owner = this;
    transfer->listing = listing;
    // m_transfer is set before the checks, so isRunning stays true even for a refused request
    // until its finish runs.
    m_transfer = transfer;

    const QString user = server.userName(QUrl::FullyDecoded);
    const QString password = server.password(QUrl::FullyDecoded);
    // Every one of these ends up in a command line of the control connection:
    // a line break would let the text send commands of its own.
    QString refusal;
    if (hasControlBreak(user) || hasControlBreak(password) || hasControlBreak(argument))
        refusal = tr("FTP request refused: a line break or NUL character in its arguments");
    else if (server.host().isEmpty())
        refusal = tr("FTP request refused: no host");
    else if (!listing && (argument.isEmpty() || argument.endsWith(QLatin1Char('/'))))
        refusal = tr("FTP request refused: no file name in \"%1\"").arg(argument);
    if (!refusal.isEmpty()) {
        // A refusal still reports through a queued finish, so the caller always gets done(true)
        // after start returns true, never during the call.
        QMetaObject::invokeMethod(
            this, [this, transfer, refusal] { finish(transfer, true, refusal, QByteArray(), false); },
            Qt::QueuedConnection);
        return true;
    }

    // The URL carries only scheme, host and port; user and password go to curl as separate
    // options, so they never appear in the URL.
    QUrl base;
    base.setScheme(QStringLiteral("ftp"));
    base.setHost(server.host());
    base.setPort(server.port(21));
    QByteArray url = base.toEncoded() + '/';
    if (listing) {
        // An empty directory sends a bare "LIST", which lists the login directory.
        transfer->listCommand = argument.isEmpty() ? QByteArray("LIST") : "LIST " + argument.toUtf8();
    } else {
        // Without changes of directory the server gets the path after the
        // URL's first "/" as it is: "//a/b" sends "/a/b".
        url += QUrl::toPercentEncoding(argument, "/");
    }
    transfer->url = url;
    transfer->user = user.toUtf8();
    transfer->password = password.toUtf8();
    transfer->idleTimeout = m_idleTimeout;
    transferPool()->start([transfer] { transfer->run(transfer); });
    return true;
}

void YFtpQuery::finish(const std::shared_ptr<Transfer> &transfer, bool failed, const QString &message,
                       const QByteArray &data, bool tooLarge)
{
    // Ignores an answer from any transfer other than the current one.
    if (transfer != m_transfer)
        return;
    const bool listing = transfer->listing;
    // Reset before any signal, so that slots see isRunning() false and may start the next query.
    m_transfer.reset();
    m_data = data;
    m_errorString = message;
    m_tooLarge = tooLarge;

    // A slot connected to listInfo may delete this query; the guard then stops the loop, and done
    // is not emitted.
    QPointer<YFtpQuery> guard(this);
    if (!failed && listing) {
        const QList<YFtpEntry> entries = YFtpListParser::parseListing(data, QDateTime::currentDateTime());
        for (const YFtpEntry &entry : entries) {
            emit listInfo(entry);
            if (!guard)
                return;
        }
    }
    emit done(failed);
}
