/*
 * Runs a scripted HTTP/1.1 responder over Qt sockets. Each connection's bytes collect in a buffer
 * kept per socket, and every complete header block becomes a Request that is recorded and then
 * answered from the answer set for its target. Answers may hang, ask for Basic credentials, bring
 * their own headers or be cut short, and an unscripted target gets 404. Tests read back what
 * arrived through requests() and targets().
 */
#include "YFakeHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

YFakeHttpServer::YFakeHttpServer(QObject *parent)
    : QTcpServer(parent)
{
    // One newConnection signal can stand for several waiting sockets, so all of them are taken. A
    // socket's buffer is dropped and the socket deleted when it disconnects.
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequests(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_pending.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

bool YFakeHttpServer::start()
{
    // Port 0 lets the system pick a free port, and url() reads it back from serverPort().
    return listen(QHostAddress::LocalHost, 0);
}

QUrl YFakeHttpServer::url(const QString &target) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(target));
}

void YFakeHttpServer::setAnswer(const QByteArray &target, const Answer &answer)
{
    m_answers.insert(target, answer);
}

YFakeHttpServer::Answer YFakeHttpServer::answer(int status, const QByteArray &body,
                                                const QList<QPair<QByteArray, QByteArray>> &headers)
{
    Answer a;
    a.status = status;
    a.body = body;
    a.headers = headers;
    return a;
}

YFakeHttpServer::Answer YFakeHttpServer::redirect(const QByteArray &location, int status)
{
    return answer(status, "moved", {{"Location", location}});
}

YFakeHttpServer::Answer YFakeHttpServer::silence()
{
    Answer a;
    a.hang = true;
    return a;
}

QList<YFakeHttpServer::Request> YFakeHttpServer::requests() const
{
    return m_requests;
}

QStringList YFakeHttpServer::targets() const
{
    QStringList list;
    for (const Request &r : m_requests)
        list << QString::fromLatin1(r.method + ' ' + r.target);
    return list;
}

void YFakeHttpServer::readRequests(QTcpSocket *socket)
{
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    for (;;) {
        // This loops because one read may hold several pipelined requests; an incomplete header
        // block waits in the buffer for the next readyRead.
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Lines split on '\n' keep a trailing '\r', which trimmed() removes from the request line
        // and from header names and values.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.remove(0, end + 4);
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        Request request;
        request.method = first.value(0);
        request.target = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines.at(i).indexOf(':');
            if (colon > 0)
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                       lines.at(i).mid(colon + 1).trimmed());
        }
        m_requests.append(request);
        respond(socket, request);
        // A truncated answer has closed the connection, so requests still in the buffer are not
        // answered.
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
}

void YFakeHttpServer::respond(QTcpSocket *socket, const Request &request)
{
    Answer a;
    if (m_answers.contains(request.target))
        a = m_answers.value(request.target);
    else
        a = answer(404, "not here");
    // A hanging answer leaves the request recorded but writes nothing, and it is checked before
    // credentials.
    if (a.hang)
        return;
    // The expected header is "Basic " plus the base64 of basicAuth; for example "user:pw" must
    // arrive as "Basic dXNlcjpwdw==".
    if (!a.basicAuth.isEmpty() && request.headers.value("authorization") != "Basic " + a.basicAuth.toBase64()) {
        a = answer(401, "who are you", {{"WWW-Authenticate", "Basic realm=\"test\""}});
    }

    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " Scripted\r\n";
    bool ownLength = false;
    for (const auto &header : a.headers) {
        head += header.first + ": " + header.second + "\r\n";
        // A scripted Content-Length header, in any letter case, replaces the computed one, so a
        // test can announce a length that differs from the body.
        ownLength = ownLength || header.first.toLower() == "content-length";
    }
    if (!ownLength)
        head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    head += "\r\n";
    socket->write(head);
    if (a.trickleMs > 0 && request.method != "HEAD") {
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<int>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = a.body] {
            if (*sent >= body.size()) {
                timer->stop();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(a.trickleMs);
        return;
    }
    // HEAD gets the headers, including the full body's length, but no body. Truncation sends the
    // first half: a 10-byte body is announced as 10 and only 5 bytes are written before the close.
    if (request.method != "HEAD")
        socket->write(a.truncate ? a.body.left(a.body.size() / 2) : a.body);
    if (a.truncate) {
        socket->flush();
        socket->disconnectFromHost();
    }
}
