#ifndef YDMRECEIVER_H
#define YDMRECEIVER_H

#include "YDMReportLimiter.h"
#include "YDMSocket.h"

#include <QList>
#include <QObject>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// The single entry point for YDM triggers: a listening server whose accepted
// connections and any number of connections to remote YDM servers all report
// through the signals of this object.
class YDMReceiver : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultRetryInterval = 10000;
    // Accepted connections at once; further ones are refused. A studio has a
    // handful of peers; the bound keeps what all of them can hold below
    // MaxBufferedBytes.
    static constexpr int MaxConnections = 512;
    static constexpr qint64 MaxBufferedBytes = MaxConnections * YDMSocket::MaxHeldBytes;

    explicit YDMReceiver(QObject *parent = nullptr);
    ~YDMReceiver() override;

    void start(bool listen, quint16 listenPort, bool connectRemote, const QStringList &remoteHosts,
               const QList<quint16> &remotePorts);
    void closeAll(bool abort, bool closeAccepted);

    // Milliseconds between two connection attempts of a remote connection;
    // taken by the connections that start() creates afterwards.
    void setRetryInterval(int msec) { m_retryInterval = msec; }
    int retryInterval() const { return m_retryInterval; }

    // The address literal the next start() listens on; empty (the default)
    // is every interface.
    void setListenAddress(const QString &address) { m_listenAddress = address; }
    QString listenAddress() const { return m_listenAddress; }

    // Accepted connections at once, MaxConnections unless set.
    void setMaxConnections(int count) { m_maxConnections = count; }

    // Milliseconds over which the troubles of one peer (broken packets,
    // refused connections, dropped connections) are summed up in one line.
    void setReportInterval(int msec) { m_limiter.setInterval(msec); }

    quint16 listenPort() const { return m_listenPort; }
    // The port the server really listens on (the system picks one for port 0);
    // 0 while not listening.
    quint16 serverPort() const;
    QList<YDMSocket *> acceptedSockets() const { return m_accepted; }
    QList<YDMSocket *> remoteSockets() const { return m_remote; }

signals:
    void socketConnected(const YDMSocket *socket);
    void socketDisconnected(const YDMSocket *socket);
    void error(const QString &strErrorMessage);
    void output(short nOutput, short nValue);

private slots:
    void slotSocketConnected(const YDMSocket *socket);
    void slotSocketDisconnected(const YDMSocket *socket);
    void slotSocketError(const YDMSocket *socket, const QString &strMessage);
    void slotSocketOutput(const YDMSocket *socket, short nOutput, short nValue);
    void slotSocketMalformed(const YDMSocket *socket, int count, const QString &firstMessage);
    void slotSocketOverwhelmed(const YDMSocket *socket);
    void slotNewClient();

private:
    friend class YDMSocket;

    bool closeSockets(QList<YDMSocket *> &sockets, bool abort);
    void refuse(QTcpSocket *socket);

    quint16 m_listenPort = 0;
    QTcpServer *m_server = nullptr;
    QList<YDMSocket *> m_accepted;
    QList<YDMSocket *> m_remote;
    int m_retryInterval = DefaultRetryInterval;
    QString m_listenAddress;
    int m_maxConnections = MaxConnections;
    YDMReportLimiter m_limiter;
    // Bumped by every closeAll(): a slot that restarts or closes the receiver
    // while it is being (re)configured ends the outer call.
    quint64 m_generation = 0;
};

#endif
