#include "YDMReceiver.h"

#include "YDebugCategories.h"
#include "YDMSocket.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

YDMReceiver::YDMReceiver(QObject *parent)
    : QObject(parent)
{
    connect(&m_limiter, &YDMReportLimiter::message, this, &YDMReceiver::error);
}

YDMReceiver::~YDMReceiver()
{
    // Nobody hears from an object that is going away.
    blockSignals(true);
    closeAll(false, true);
}

quint16 YDMReceiver::serverPort() const
{
    return m_server && m_server->isListening() ? m_server->serverPort() : 0;
}

void YDMReceiver::start(bool listen, quint16 listenPort, bool connectRemote, const QStringList &remoteHosts,
                        const QList<quint16> &remotePorts)
{
    const quint64 generation = m_generation + 1;
    QPointer<YDMReceiver> self(this);
    closeAll(true, !listen);
    // Aborting a connection relays its `disconnected`; a slot that closed,
    // started or deleted the receiver meanwhile has the last word.
    if (!self || m_generation != generation)
        return;
    m_listenPort = listenPort;

    QString listenError;
    if (listen) {
        m_server = new QTcpServer(this);
        m_server->setProxy(QNetworkProxy::NoProxy);
        // Host names are not resolved, as for remote servers: a name that
        // resolves differently tomorrow would open the port elsewhere.
        const QHostAddress address =
            m_listenAddress.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(m_listenAddress);
        if (address.isNull())
            listenError = tr("Cannot listen on \"%1\": not an IP address of this computer").arg(m_listenAddress);
        else if (!m_server->listen(address, listenPort))
            listenError = m_server->errorString();
        connect(m_server, &QTcpServer::newConnection, this, &YDMReceiver::slotNewClient);
    }

    if (connectRemote) {
        const int count = qMin(remoteHosts.size(), remotePorts.size());
        for (int i = 0; i < count; ++i) {
            auto *socket = new YDMSocket(remoteHosts.at(i), remotePorts.at(i), this);
            if (m_generation != generation) {
                // A slot closed or restarted us while this connection began.
                socket->close(true);
                socket->deleteLater();
                return;
            }
            m_remote.append(socket);
        }
    }

    // Reported last, so that a slot restarting the receiver finds it complete.
    if (!listenError.isEmpty())
        emit error(listenError);
}

void YDMReceiver::closeAll(bool abort, bool closeAccepted)
{
    const quint64 generation = ++m_generation;
    if (!closeSockets(m_remote, abort) || m_generation != generation)
        return;
    if (closeAccepted && (!closeSockets(m_accepted, abort) || m_generation != generation))
        return;
    if (QTcpServer *server = m_server) {
        m_server = nullptr;
        server->close();
        server->deleteLater();
    }
}

// Closes and deletes later every socket of the list. Closing relays the
// connection's `disconnected`; false when a slot of it closed, restarted or
// deleted the receiver meanwhile, which then has done the rest.
bool YDMReceiver::closeSockets(QList<YDMSocket *> &sockets, bool abort)
{
    const quint64 generation = m_generation;
    QPointer<YDMReceiver> self(this);
    while (!sockets.isEmpty()) {
        YDMSocket *socket = sockets.takeFirst();
        socket->deleteLater();
        socket->close(abort);
        if (!self || m_generation != generation)
            return false;
    }
    return true;
}

void YDMReceiver::slotSocketConnected(const YDMSocket *socket)
{
    emit socketConnected(socket);
}

void YDMReceiver::slotSocketDisconnected(const YDMSocket *socket)
{
    QPointer<YDMReceiver> self(this);
    emit socketDisconnected(socket);
    if (!self)
        return;
    // A peer that went away is not coming back on this connection.
    for (int i = 0; i < m_accepted.size(); ++i) {
        if (m_accepted.at(i) == socket) {
            YDMSocket *gone = m_accepted.takeAt(i);
            gone->deleteLater();
            gone->close(true);
            return;
        }
    }
}

void YDMReceiver::slotSocketError(const YDMSocket *socket, const QString &strMessage)
{
    emit error(tr("%1 error: %2").arg(socket->describe(), strMessage));
}

void YDMReceiver::slotSocketOutput(const YDMSocket *socket, short nOutput, short nValue)
{
    qCDebug(ydmLog) << "Socket" << socket->describe() << "got output" << nOutput << "set to" << nValue;
    emit output(nOutput, nValue);
}

void YDMReceiver::slotSocketMalformed(const YDMSocket *socket, int count, const QString &firstMessage)
{
    m_limiter.report(YDMReportLimiter::Malformed, socket->host(), count,
                     tr("%1 error: %2").arg(socket->describe(), firstMessage));
}

void YDMReceiver::slotSocketOverwhelmed(const YDMSocket *socket)
{
    const int index = m_accepted.indexOf(const_cast<YDMSocket *>(socket));
    if (index < 0)
        return;
    m_limiter.report(YDMReportLimiter::Dropped, socket->host(), 1,
                     tr("%1 dropped: it leaves the answers to its keep-alives unread").arg(socket->describe()));
    YDMSocket *gone = m_accepted.takeAt(index);
    gone->deleteLater();
    gone->close(true);
}

void YDMReceiver::slotNewClient()
{
    if (!m_server)
        return;
    QTcpSocket *socket = m_server->nextPendingConnection();
    if (!socket)
        return;
    if (m_accepted.size() >= m_maxConnections)
        refuse(socket);
    else
        m_accepted.append(new YDMSocket(socket, this));
}

void YDMReceiver::refuse(QTcpSocket *socket)
{
    const QString peer = YDMSocket::addressText(socket->peerAddress());
    socket->abort();
    socket->deleteLater();
    m_limiter.report(YDMReportLimiter::Refused, peer, 1,
                     tr("Connection from %1 refused: %2 connections are open").arg(peer).arg(m_accepted.size()));
}
