#ifndef YDMSOCKET_H
#define YDMSOCKET_H

#include "YDMFrameReader.h"

#include <QAbstractSocket>
#include <QObject>
#include <QString>

class QHostAddress;
class QTcpSocket;
class QTimer;
class YDMReceiver;

// One YDM connection: either one that we open to a remote YDM server (client
// side, reconnected after every error) or one that a peer opened to our
// listening server (accepted side). Output packets come out as `output`,
// keep-alives are answered, broken packets are counted through `malformed` and
// connection errors reported through `error`.
//
// A connection reads and parses a bounded amount per event-loop turn and goes
// on in the next turn, so one busy peer cannot starve the others or the
// painting; what it holds is bounded too (see the constants).
class YDMSocket : public QObject
{
    Q_OBJECT

public:
    // Bytes taken from the connection per event-loop turn: some hundred
    // packets, a fraction of a millisecond of parsing.
    static constexpr qint64 BytesPerTurn = 16 * 1024;
    // Packets handled per turn: each output may switch states on screen.
    static constexpr int PacketsPerTurn = 256;
    // What the connection itself buffers of a peer's unread bytes; beyond it
    // the peer waits (TCP flow control).
    static constexpr qint64 ReadBufferSize = 16 * 1024;
    // Answers to keep-alives that wait to be sent: an accepted peer that lets
    // more pile up is dropped (`overwhelmed`); towards a remote server the
    // keep-alives are left unanswered until it catches up.
    static constexpr qint64 MaxUnsentAnswerBytes = 4 * YDMFrameReader::MaxFrameSize;
    // All that one connection holds at most, besides the system's own buffers.
    static constexpr qint64 MaxHeldBytes =
        ReadBufferSize + YDMFrameReader::MaxFrameSize + MaxUnsentAnswerBytes + YDMFrameReader::MaxFrameSize;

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
    // A dual-stack listener sees IPv4 peers as "::ffff:a.b.c.d"; this shows
    // them as the IPv4 address they are.
    static QString addressText(const QHostAddress &address);

signals:
    void connected(const YDMSocket *me);
    void disconnected(const YDMSocket *me);
    void error(const YDMSocket *me, const QString &strErrorMessage);
    void output(const YDMSocket *me, short nOutput, short nValue);
    // `count` broken packets in one turn; `firstMessage` describes the first.
    void malformed(const YDMSocket *me, int count, const QString &firstMessage);
    // An accepted peer that does not read its answers; its connection must go.
    void overwhelmed(const YDMSocket *me);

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
    bool answer(const QByteArray &answer);

    QString m_host;
    quint16 m_port = 0;
    bool m_accepted = false;
    int m_retryInterval = 0;
    QTimer *m_retryTimer = nullptr;
    QTimer *m_moreTimer = nullptr; // goes on reading in the next turn
    QTcpSocket *m_socket = nullptr;
    YDMFrameReader m_reader;
};

#endif
