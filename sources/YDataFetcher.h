#ifndef YDATAFETCHER_H
#define YDATAFETCHER_H

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class YFtpQuery;

// Delivers the whole contents of a local file or an http, https, ftp or file
// URL. Every fetch is answered by exactly one `rawData` or `error` carrying
// the name YUrl::answerName gives for the requested text. Local files are
// read inside the call; network answers arrive later through the event loop.
// There is no cache: every fetch reads or downloads again.
class YDataFetcher : public QObject
{
    Q_OBJECT

public:
    // Longest silence of a server before its request ends with an error.
    static constexpr int DefaultTimeoutMs = 60000;

    explicit YDataFetcher(QObject *parent = nullptr);
    // Abandons pending requests without answering them.
    ~YDataFetcher() override;

    void fetch(const QString &fileOrUrl);

    int timeout() const;
    void setTimeout(int msecs);

signals:
    void rawData(const QString &strFileOrURL, const QByteArray &data);
    void error(const QString &strFileOrURL, const QString &strError);

private slots:
    void ftpFinished(bool bError);
    void httpFinished();

private:
    struct HttpRequest
    {
        QString name; // the name of the first request of a redirect chain
        QUrl url;
        int hops = 0;
    };

    void enqueueLocal(const QString &path);
    void fetchFtp(const QUrl &url, const QString &name);
    void fetchHttp(const QUrl &url, const QString &name, int hops);
    QNetworkAccessManager *network();

    QStringList m_queue;
    QHash<YFtpQuery *, QString> m_ftpNames;
    QHash<QNetworkReply *, HttpRequest> m_httpRequests;
    QNetworkAccessManager *m_network = nullptr;
    int m_timeout = DefaultTimeoutMs;
};

#endif
