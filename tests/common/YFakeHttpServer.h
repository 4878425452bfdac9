#ifndef YFAKEHTTPSERVER_H
#define YFAKEHTTPSERVER_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// An HTTP/1.1 server on 127.0.0.1 and an ephemeral port that answers each
// request target ("/path?query") from a script. Unscripted targets get 404.
class YFakeHttpServer : public QTcpServer
{
    Q_OBJECT

public:
    struct Answer
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Never answer (the connection stays open and silent).
        bool hang = false;
        // Announce the whole body, send half of it and close the connection.
        bool truncate = false;
        // When set ("user:password"), requests without these Basic
        // credentials are answered 401 with a challenge.
        QByteArray basicAuth;
    };

    struct Request
    {
        QByteArray method;
        QByteArray target;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit YFakeHttpServer(QObject *parent = nullptr);

    bool start();
    // The URL of a target on this server ("/a?b" -> "http://127.0.0.1:port/a?b").
    QUrl url(const QString &target) const;

    void setAnswer(const QByteArray &target, const Answer &answer);
    static Answer answer(int status, const QByteArray &body = QByteArray(),
                         const QList<QPair<QByteArray, QByteArray>> &headers = {});
    static Answer redirect(const QByteArray &location, int status = 301);
    static Answer silence();

    // Every request received so far, in order of arrival.
    QList<Request> requests() const;
    QStringList targets() const;

private:
    void readRequests(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Request &request);

    QHash<QByteArray, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QList<Request> m_requests;
};

#endif
