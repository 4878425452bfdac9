#include "YDMSocket.h"

#include "YDebugCategories.h"
#include "YDMReceiver.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

YDMSocket::YDMSocket(YDMReceiver *receiver)
    : QObject(receiver)
    , m_retryInterval(receiver->retryInterval())
    , m_retryTimer(new QTimer(this))
    , m_moreTimer(new QTimer(this))
{
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &YDMSocket::slotRetry);
    // A zero timer fires once per turn of the event loop, after the input,
    // painting and other connections of that turn had their go.
    m_moreTimer->setSingleShot(true);
    m_moreTimer->setInterval(0);
    connect(m_moreTimer, &QTimer::timeout, this, &YDMSocket::slotReadSocket);
}

YDMSocket::YDMSocket(const QString &host, quint16 port, YDMReceiver *receiver)
    : YDMSocket(receiver)
{
    m_host = host;
    m_port = port;
    m_socket = new QTcpSocket(this);
    m_socket->setProxy(QNetworkProxy::NoProxy);
    m_socket->setReadBufferSize(ReadBufferSize);
    // Signals first: a connection attempt may fail before it returns.
    connectSignals(receiver);
    connectToPeer();
}

YDMSocket::YDMSocket(QTcpSocket *socket, YDMReceiver *receiver)
    : YDMSocket(receiver)
{
    m_accepted = true;
    m_host = socket->peerName();
    if (m_host.isEmpty())
        m_host = addressText(socket->peerAddress());
    m_port = socket->peerPort();
    m_socket = socket;
    m_socket->setParent(this);
    m_socket->setReadBufferSize(ReadBufferSize);
    probeWhenIdle();
    connectSignals(receiver);
}

YDMSocket::~YDMSocket()
{
    // A half-destroyed object must not answer its socket's last signals.
    if (m_socket)
        m_socket->disconnect(this);
    close(false);
}

void YDMSocket::connectSignals(YDMReceiver *receiver)
{
    connect(m_socket, &QTcpSocket::connected, this, &YDMSocket::slotConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &YDMSocket::slotDisconnected);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &YDMSocket::slotError);
    connect(m_socket, &QTcpSocket::readyRead, this, &YDMSocket::slotReadSocket);

    connect(this, &YDMSocket::connected, receiver, &YDMReceiver::slotSocketConnected);
    connect(this, &YDMSocket::disconnected, receiver, &YDMReceiver::slotSocketDisconnected);
    connect(this, &YDMSocket::error, receiver, &YDMReceiver::slotSocketError);
    connect(this, &YDMSocket::output, receiver, &YDMReceiver::slotSocketOutput);
    connect(this, &YDMSocket::malformed, receiver, &YDMReceiver::slotSocketMalformed);
    connect(this, &YDMSocket::overwhelmed, receiver, &YDMReceiver::slotSocketOverwhelmed);
}

void YDMSocket::connectToPeer()
{
    if (m_socket->state() != QAbstractSocket::UnconnectedState) {
        // Relays `disconnected`, whose slots may close or delete us.
        QPointer<YDMSocket> self(this);
        m_socket->abort();
        if (!self || !m_socket)
            return;
    }
    // Host names are not resolved: a name gives a null address and so an error.
    m_socket->connectToHost(QHostAddress(m_host), m_port, QIODevice::ReadWrite);
}

void YDMSocket::close(bool abort)
{
    if (QTcpSocket *socket = m_socket) {
        // Closing may happen inside one of the connection's own signals, and
        // a slot of the `disconnected` relayed below may delete the receiver
        // with us: the connection must outlive both until the event loop
        // takes it.
        socket->setParent(nullptr);
        socket->deleteLater();
        QPointer<YDMSocket> self(this);
        if (abort)
            socket->abort();
        else
            socket->disconnectFromHost();
        if (!self)
            return;
        socket->disconnect(this);
        m_socket = nullptr;
    }
    m_retryTimer->stop();
    m_moreTimer->stop();
    m_reader.clear();
}

QString YDMSocket::addressText(const QHostAddress &address)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : address.toString();
}

QString YDMSocket::stateName(QAbstractSocket::SocketState state)
{
    switch (state) {
    case QAbstractSocket::UnconnectedState:
        return QStringLiteral("Unconnected");
    case QAbstractSocket::HostLookupState:
        return QStringLiteral("LookingUp");
    case QAbstractSocket::ConnectingState:
        return QStringLiteral("Connecting");
    case QAbstractSocket::ConnectedState:
        return QStringLiteral("Connected");
    case QAbstractSocket::BoundState:
    case QAbstractSocket::ListeningState:
        return QStringLiteral("Listening");
    case QAbstractSocket::ClosingState:
        return QStringLiteral("Closing");
    }
    return QStringLiteral("Invalid");
}

QString YDMSocket::describe() const
{
    const QString state = m_socket ? stateName(m_socket->state()) : QStringLiteral("NULL");
    return QStringLiteral("%1:%2 [%3]").arg(m_host, QString::number(m_port), state);
}

// Without traffic, a peer that lost power or its network is never noticed:
// its connection would stay for ever and a remote server would never be
// dialled again. Idle connections are probed, so that such a death ends
// in an error like any other.
void YDMSocket::probeWhenIdle()
{
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
#ifdef TCP_KEEPIDLE
    const int descriptor = int(m_socket->socketDescriptor());
    const int idleSeconds = 60;
    const int intervalSeconds = 10;
    const int probes = 3;
    setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof(idleSeconds));
    setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPINTVL, &intervalSeconds, sizeof(intervalSeconds));
    setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof(probes));
#endif
}

void YDMSocket::slotConnected()
{
    probeWhenIdle();
    m_reader.clear();
    emit connected(this);
}

void YDMSocket::slotDisconnected()
{
    m_reader.clear();
    emit disconnected(this);
}

void YDMSocket::slotError(QAbstractSocket::SocketError socketError)
{
    if (!m_socket)
        return;
    QPointer<YDMSocket> self(this);
    // A peer that closes its connection is no error: `disconnected` says it.
    if (socketError != QAbstractSocket::RemoteHostClosedError)
        emit error(this, m_socket->errorString());
    // An accepted connection is never dialled again: the peer's port is an
    // ephemeral one and nobody listens there.
    if (self && m_socket && !m_accepted)
        m_retryTimer->start(m_retryInterval);
}

void YDMSocket::slotRetry()
{
    m_retryTimer->stop();
    if (m_socket)
        connectToPeer();
}

// Answers a keep-alive; false when the peer was found not to read them.
bool YDMSocket::answer(const QByteArray &answer)
{
    if (m_socket->bytesToWrite() > MaxUnsentAnswerBytes) {
        if (m_accepted) {
            emit overwhelmed(this);
            return false;
        }
        qCDebug(ydmLog) << "Keep-alive of" << describe() << "not answered: earlier answers still unsent";
        return true;
    }
    m_socket->write(answer);
    m_socket->flush();
    return true;
}

void YDMSocket::slotReadSocket()
{
    if (!m_socket)
        return;
    // A slot of ours may close this connection or delete the whole receiver;
    // then nothing more is read or delivered.
    QPointer<YDMSocket> self(this);
    QTcpSocket *const socket = m_socket;
    YDMFrameReader::Event event;
    qint64 bytes = 0;
    int packets = 0;
    int broken = 0;
    QString firstBroken;
    for (;;) {
        // Read only when the held bytes end before a packet does, so that
        // the reader moves as few bytes as it can.
        if (!m_reader.next(event)) {
            const qint64 got = bytes < BytesPerTurn ? m_reader.readFrom(socket, BytesPerTurn - bytes) : 0;
            bytes += got;
            if (got > 0)
                continue;
            break;
        }
        bool alive = true;
        switch (event.type) {
        case YDMFrameReader::Output:
            qCDebug(ydmLog) << "Got output" << event.output << "value" << event.value;
            if (event.output >= 0)
                emit output(this, event.output, event.value);
            break;
        case YDMFrameReader::KeepAlive:
            alive = answer(event.answer);
            break;
        case YDMFrameReader::Error:
            if (broken++ == 0)
                firstBroken = event.message();
            break;
        }
        if (!self || m_socket != socket || !alive)
            return;
        if (++packets == PacketsPerTurn)
            break;
    }
    // What is left waits for the next turn: the connection may have more than
    // it says with readyRead, which comes only for new bytes.
    if (packets == PacketsPerTurn || (bytes >= BytesPerTurn && socket->bytesAvailable() > 0))
        m_moreTimer->start();
    if (broken > 0)
        emit malformed(this, broken, firstBroken);
}
