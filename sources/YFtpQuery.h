#ifndef YFTPQUERY_H
#define YFTPQUERY_H

#include "YFtpEntry.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <memory>

// One FTP conversation at a time: a download or a directory listing. It logs
// in with the URL's user name and password (anonymously when the URL names no
// user), uses passive mode and never a proxy. The transfer runs on a worker
// thread; its answer comes back queued to the query's thread as one
// `listInfo` per listing entry and then exactly one `done`. After `done` the
// query may be started again.
class YFtpQuery : public QObject
{
    Q_OBJECT

public:
    // A server that sends nothing for this long ends the transfer.
    static constexpr int DefaultIdleTimeoutMs = 60000;

    explicit YFtpQuery(QObject *parent = nullptr);
    // Abandons a running transfer; no signal follows.
    ~YFtpQuery() override;

    int idleTimeout() const;
    void setIdleTimeout(int msecs);

    // Downloads `path` (sent as given: absolute when it starts with "/",
    // otherwise below the login directory) from the server that `server`
    // names by host, port (21 by default), user name and password.
    // False when a transfer is already running; then nothing is emitted.
    bool get(const QUrl &server, const QString &path);
    // Lists `directory` on that server ("LIST directory"; the login
    // directory when it is empty).
    bool list(const QUrl &server, const QString &directory);

    bool isRunning() const;
    // The downloaded bytes (or the raw listing) of the last finished transfer.
    QByteArray data() const;
    // Why the last transfer failed; empty after success.
    QString errorString() const;
    // Whether it failed for an answer larger than YContentLimit::Bytes.
    bool isTooLarge() const;

signals:
    void listInfo(const YFtpEntry &entry);
    void done(bool error);

private:
    struct Transfer;
    bool start(const QUrl &server, const QString &argument, bool listing);
    void finish(const std::shared_ptr<Transfer> &transfer, bool failed, const QString &message, const QByteArray &data,
                bool tooLarge);

    std::shared_ptr<Transfer> m_transfer;
    int m_idleTimeout = DefaultIdleTimeoutMs;
    QByteArray m_data;
    QString m_errorString;
    bool m_tooLarge = false;
};

#endif
