#ifndef YDATAFETCHER_H
#define YDATAFETCHER_H

#include "YContentLimit.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class YFtpQuery;

// Delivers the whole contents of a local file or an http, https, ftp or file
// URL, up to YContentLimit::Bytes. Every fetch is answered by exactly one
// `rawData` or `error` carrying the name YUrl::answerName gives for the
// requested text. Local files are read inside the call, and only regular
// ones (a FIFO, device or socket is never opened); network answers arrive
// later through the event loop. There is no cache: every fetch reads or
// downloads again. After a large answer the heap's free memory is given
// back to the system.
class YDataFetcher : public QObject
{
    Q_OBJECT

public:
    // Longest time an http or https request may take, and longest silence
    // of an FTP server, before the request ends with an error.
    static constexpr int DefaultTimeoutMs = 60000;

    // Answers from this size on give the heap's free memory back afterwards,
    // and so does the answer after them.
    static constexpr qint64 LargeDataSize = qint64(1) << 20;

    // Why a fetch failed: the content could not be had, or it is larger than
    // the bound (what was shown of it before may stay).
    enum Failure { Unavailable, TooLarge };
    Q_ENUM(Failure)

    explicit YDataFetcher(QObject *parent = nullptr);
    // Abandons pending requests without answering them.
    ~YDataFetcher() override;

    void fetch(const QString &fileOrUrl);

    int timeout() const;
    void setTimeout(int msecs);

signals:
    void rawData(const QString &strFileOrURL, const QByteArray &data);
    void error(const QString &strFileOrURL, const QString &strError, YDataFetcher::Failure failure);

private slots:
    void ftpFinished(bool bError);
    void httpFinished();

private:
    struct HttpRequest
    {
        QString name; // the name of the first request of a redirect chain
        QUrl url;
        int hops = 0;
        bool tooLarge = false;
    };

    void enqueueLocal(const QString &path);
    void fail(const QString &name, const QString &message, Failure failure = Unavailable);
    void deliver(const QString &name, const QByteArray &data);
    void releaseMemorySoon();
    void fetchFtp(const QUrl &url, const QString &name);
    void fetchHttp(const QUrl &url, const QString &name, int hops);
    QNetworkAccessManager *network();

    QStringList m_queue;
    QHash<YFtpQuery *, QString> m_ftpNames;
    QHash<QNetworkReply *, HttpRequest> m_httpRequests;
    QNetworkAccessManager *m_network = nullptr;
    QTimer *m_release = nullptr;
    // The last answer delivered was a large one.
    bool m_afterLarge = false;
    int m_timeout = DefaultTimeoutMs;
};

#endif
