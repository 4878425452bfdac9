/*
 * Starts a Python server as a child process. A small watcher prelude goes in front of the HTTP or
 * FTP script, the script binds port 0 and prints the chosen port, and start() reads that first
 * line to learn it. stop() closes the child's standard input, which makes the watcher end the
 * interpreter, and kills the process if that takes too long.
 */
#include "YPythonServer.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const int StartWaitMs = 10000;

// Reads standard input until end of file and then exits at once. It also imports sys, which both
// scripts use without importing it themselves.
const char *const stdinWatch = "import os, sys, threading\n"
                               "def _watch():\n"
                               "    sys.stdin.read()\n"
                               "    os._exit(0)\n"
                               "threading.Thread(target=_watch, daemon=True).start()\n";

// The arguments are root, certificate and key, and empty certificate and key strings make it serve
// plain HTTP. flush=True gets the port to the parent before serve_forever blocks.
const char *const httpScript =
    "import functools, http.server, ssl\n"
    "root, cert, key = sys.argv[1], sys.argv[2], sys.argv[3]\n"
    "class Quiet(http.server.SimpleHTTPRequestHandler):\n"
    "    def log_message(self, *args):\n"
    "        pass\n"
    "srv = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Quiet, directory=root))\n"
    "if cert:\n"
    "    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
    "    ctx.load_cert_chain(cert, key)\n"
    "    srv.socket = ctx.wrap_socket(srv.socket, server_side=True)\n"
    "print(srv.server_address[1], flush=True)\n"
    "srv.serve_forever()\n";

// The permissions 'elr' allow changing directory, listing and reading only, and the short
// failed-login delay keeps wrong-password tests quick.
const char *const ftpScript = "import logging\n"
                              "from pyftpdlib.authorizers import DummyAuthorizer\n"
                              "from pyftpdlib.handlers import FTPHandler\n"
                              "from pyftpdlib.servers import FTPServer\n"
                              "logging.getLogger('pyftpdlib').setLevel(logging.CRITICAL)\n"
                              "root, user, password = sys.argv[1], sys.argv[2], sys.argv[3]\n"
                              "auth = DummyAuthorizer()\n"
                              "auth.add_user(user, password, root, perm='elr')\n"
                              "auth.add_anonymous(root)\n"
                              "class Handler(FTPHandler):\n"
                              "    authorizer = auth\n"
                              "    auth_failed_timeout = 0.1\n"
                              "srv = FTPServer(('127.0.0.1', 0), Handler)\n"
                              "print(srv.address[1], flush=True)\n"
                              "srv.serve_forever()\n";

} // namespace

YPythonServer::~YPythonServer()
{
    stop();
}

QString YPythonServer::python()
{
    // The system interpreter is preferred over whatever python3 comes first on PATH.
    if (QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

bool YPythonServer::startHttp(const QString &root, bool tls, const QString &certDir)
{
    QString cert;
    QString key;
    if (tls) {
        cert = QDir(certDir).filePath(QStringLiteral("cert.pem"));
        key = QDir(certDir).filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        // Makes a self-signed P-256 key and certificate for CN=localhost, valid for two days and
        // with an unencrypted key.
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days",
                       "2", "-subj", "/CN=localhost", "-keyout", key, "-out", cert});
        if (!openssl.waitForFinished(StartWaitMs) || openssl.exitCode() != 0) {
            m_error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
            openssl.kill();
            openssl.waitForFinished(1000);
            return false;
        }
    }
    return start(QString::fromLatin1(httpScript), {root, cert, key});
}

bool YPythonServer::startFtp(const QString &root, const QString &user, const QString &password)
{
    return start(QString::fromLatin1(ftpScript), {root, user, password});
}

bool YPythonServer::start(const QString &script, const QStringList &arguments)
{
    // Standard error is thrown away, and only standard output is read.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(python(), QStringList{"-c", QString::fromLatin1(stdinWatch) + script} + arguments);
    if (!m_process.waitForStarted(StartWaitMs)) {
        m_error = m_process.errorString();
        return false;
    }
    QByteArray line;
    // Collects output until a full line arrives or a wait times out; for example "40321\n" gives
    // port 40321, while no number or 0 counts as a failure.
    while (!line.contains('\n') && m_process.waitForReadyRead(StartWaitMs))
        line += m_process.readAllStandardOutput();
    bool ok = false;
    m_port = quint16(line.trimmed().toUInt(&ok));
    if (!ok || m_port == 0) {
        m_error = QStringLiteral("the server did not start");
        stop();
        return false;
    }
    return true;
}

void YPythonServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Closing standard input lets the watcher thread end the interpreter, and a kill follows if it
    // is still running after three seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}
