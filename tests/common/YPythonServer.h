#ifndef YPYTHONSERVER_H
#define YPYTHONSERVER_H

#include <QProcess>
#include <QString>

// A real server from Debian's Python packages, run on 127.0.0.1 and an
// ephemeral port for one test: http.server (optionally with TLS on a
// self-signed certificate made with openssl) or pyftpdlib. The server also
// ends when the test process dies, because it watches its standard input.
class YPythonServer
{
public:
    YPythonServer() = default;
    ~YPythonServer();
    YPythonServer(const YPythonServer &) = delete;
    YPythonServer &operator=(const YPythonServer &) = delete;

    // Serves the files below `root`; with `tls`, certificate and key are made
    // in `certDir`.
    bool startHttp(const QString &root, bool tls, const QString &certDir);
    // Serves `root` to the given user and to anonymous users, read-only.
    bool startFtp(const QString &root, const QString &user, const QString &password);
    void stop();

    quint16 port() const { return m_port; }
    QString errorString() const { return m_error; }

    // The Python interpreter of the system (Debian's packages live there).
    static QString python();

private:
    bool start(const QString &script, const QStringList &arguments);

    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

#endif
