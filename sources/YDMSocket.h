#ifndef YDMSOCKET_H
#define YDMSOCKET_H

#include "YDMFrameReader.h"

#include <QAbstractSocket>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;
class YDMReceiver;

// One YDM connection: either one that we open to a remote YDM server (client
// side, reconnected after every error) or one that a peer opened to our
// listening server (accepted side). Output packets come out as `output`,
// keep-alives are answered, everything broken is reported through `error`.
class YDMSocket : public QObject
{
    Q_OBJECT

public:
    // Keep-alives are left unanswered while more answer bytes than this
    // wait to be sent.
    static constexpr qint64 MaxUnsentAnswerBytes = 2 * YDMFrameReader::MaxFrameSize;

    // Client side: connects at once to the address literal `host`.
    YDMSocket(const QString &host, quint16 port, YDMReceiver *receiver);
    // Accepted side: takes over a connection accepted by the receiver's server.
    YDMSocket(QTcpSocket *socket, YDMReceiver *receiver);
    ~YDMSocket() override;

    QString describe() const;
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    bool isAccepted() const { return m_accepted; }
    int retryInterval() const { return m_retryInterval; }

    // Ends the connection for good: the receiver calls this before deleting
    // the object later. Nothing is read or retried afterwards.
    void close(bool abort);

    static QString stateName(QAbstractSocket::SocketState state);

signals:
    void connected(const YDMSocket *me);
    void disconnected(const YDMSocket *me);
    void error(const YDMSocket *me, const QString &strErrorMessage);
    void output(const YDMSocket *me, short nOutput, short nValue);

private slots:
    void slotConnected();
    void slotDisconnected();
    void slotError(QAbstractSocket::SocketError socketError);
    void slotRetry();
    void slotReadSocket();

private:
    YDMSocket(YDMReceiver *receiver);
    void connectSignals(YDMReceiver *receiver);
    void connectToPeer();
    void probeWhenIdle();

    QString m_host;
    quint16 m_port = 0;
    bool m_accepted = false;
    int m_retryInterval = 0;
    QTimer *m_retryTimer = nullptr;
    QTcpSocket *m_socket = nullptr;
    YDMFrameReader m_reader;
};

#endif
