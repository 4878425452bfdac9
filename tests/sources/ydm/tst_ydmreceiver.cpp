/*
 * Drives YDMReceiver over real loopback TCP. Tests start it listening, dialling remote servers, or
 * both, and either connect QTcpSocket peers to it or accept its outgoing connections on a
 * QTcpServer. They then write frames built by YDMTestFrames and wait with QTRY macros for what a
 * Recorder collected from the receiver's signals. Keep-alive answers are read back from the peer,
 * and the receiver's own sockets and server are reached through findChild to check buffers,
 * pending bytes, addresses and TCP options. Other tests cover summed-up error lines, connection
 * bounds, restarts, and slots that close, restart or delete the receiver while it works.
 */
#include "YDMReceiver.h"
#include "YDMSocket.h"
#include "YDMTestFrames.h"
#include "YDebugCategories.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

using namespace YDMTestFrames;

namespace {

using Pair = QPair<short, short>;

// Everything a receiver reports, in arrival order.
struct Recorder
{
    // These connections have no context object, so they last until the receiver is destroyed.
    explicit Recorder(YDMReceiver *receiver)
    {
        QObject::connect(receiver, &YDMReceiver::output,
                         [this](short output, short value) { outputs << Pair(output, value); });
        QObject::connect(receiver, &YDMReceiver::error, [this](const QString &message) { errors << message; });
        // Sockets are stored as their describe() text at the moment of the signal, so later checks
        // do not depend on the socket object.
        QObject::connect(receiver, &YDMReceiver::socketConnected,
                         [this](const YDMSocket *socket) { connected << socket->describe(); });
        QObject::connect(receiver, &YDMReceiver::socketDisconnected,
                         [this](const YDMSocket *socket) { disconnected << socket->describe(); });
    }

    QList<Pair> outputs;
    QStringList errors;
    QStringList connected;
    QStringList disconnected;
};

// The debug lines of the program's categories while it lives.
class DebugLines
{
public:
    // Clears the shared lines before installing the handler, so each instance starts empty. The
    // destructor puts back the handler this one replaced.
    DebugLines()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(handler);
    }
    ~DebugLines() { qInstallMessageHandler(m_previous); }

    // Static because a message handler is a plain function with no object to write into.
    static QStringList s_lines;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Keeps only debug messages whose category starts with "yemradisplay.", formatted as
        // "category: message" the way the expected lists write them.
        if (type == QtDebugMsg && QByteArray(context.category).startsWith("yemradisplay."))
            s_lines << QStringLiteral("%1: %2").arg(QLatin1String(context.category), message);
    }

    QtMessageHandler m_previous = nullptr;
};

QStringList DebugLines::s_lines;

// A port on which nobody listens (right now).
quint16 freePort()
{
    // Port 0 lets the system pick a port. The probe closes when it goes out of scope, so the
    // returned port is free only until something else takes it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

std::unique_ptr<QTcpSocket> connectPeer(quint16 port)
{
    // Waits up to five seconds. The result is not checked, so a failed connection shows up in the
    // test's later comparisons.
    auto peer = std::make_unique<QTcpSocket>();
    peer->connectToHost(QHostAddress::LocalHost, port);
    peer->waitForConnected(5000);
    return peer;
}

} // namespace

class TestYDMReceiver : public QObject
{
    Q_OBJECT

private slots:
    void keepAliveIsAnswered();
    void debugLinesFollowTheRules_data();
    void debugLinesFollowTheRules();
    void twoPeersAtOnce();
    void largeBurstArrivesWhole();
    void unreadAnswersStayBounded();
    void floodStarvesNeitherPeersNorTheLoop();
    void malformedFramesAreSummedUpPerPeer();
    void oversizedFrameIsMalformedAtOnce();
    void connectionsBeyondTheBoundAreRefused();
    void peerLeavingAnswersUnreadIsDropped();
    void connectionBuffersAreBounded();
    void listenAddress_data();
    void listenAddress();
    void startTwiceKeepsAcceptedRecreatesRemote();
    void startWithoutListeningClosesAccepted();
    void remoteServerDownIsRetried();
    void hostNamesAreNotResolved();
    void reconnectStartsWithEmptyBuffer();
    void peerGoneLeavesAcceptedList();
    void silentDeathOfAPeerIsNoticed();
    void takenPortGivesOneError();
    void hostWithoutPortIsSkipped();
    void slotEndingTheReceiver_data();
    void slotEndingTheReceiver();
    void slotRestartingWhileStarting();
    void slotDeletingTheReceiverWhileClosing_data();
    void slotDeletingTheReceiverWhileClosing();
};

void TestYDMReceiver::keepAliveIsAnswered()
{
    YDMReceiver receiver;
    Recorder recorder(&receiver);
    // Listens on port 0 so the system picks the port; serverPort() gives the port actually bound.
    receiver.start(true, 0, false, {}, {});
    QVERIFY(receiver.serverPort() != 0);

    auto peer = connectPeer(receiver.serverPort());
    // Two keep-alives in one write; both answers must come back, in order, as one byte stream.
    peer->write(keepAlive(QByteArray::fromHex("01020304")) + keepAlive({}));
    const QByteArray expected = QByteArray::fromHex("abefcdab040000007f00000016000000"
                                                    "7e4fb6d2"
                                                    "abefcdab000000007f000000"
                                                    "7e4fb6d2");
    // Waits until exactly the expected length is available, so a partial answer cannot pass.
    QTRY_COMPARE(peer->bytesAvailable(), qint64(expected.size()));
    QCOMPARE(peer->readAll(), expected);
    QVERIFY(recorder.errors.isEmpty());
    QVERIFY(recorder.outputs.isEmpty());
}

// A running display writes no line per trigger; the rules of
// QT_LOGGING_RULES turn the lines on.
void TestYDMReceiver::debugLinesFollowTheRules_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("shown");
    QTest::newRow("default") << QString() << false;
    QTest::newRow("ydm on") << QStringLiteral("yemradisplay.ydm.debug=true") << true;
    QTest::newRow("all on") << QStringLiteral("yemradisplay.*.debug=true") << true;
    // The later, more specific rule wins, so every category except the ydm one is on.
    QTest::newRow("others on") << QStringLiteral("yemradisplay.*.debug=true\nyemradisplay.ydm.debug=false") << false;
}

void TestYDMReceiver::debugLinesFollowTheRules()
{
    QFETCH(QString, rules);
    QFETCH(bool, shown);
    // Rules are set before DebugLines and the receiver exist, and reset at the end so later tests
    // run with the default rules.
    QLoggingCategory::setFilterRules(rules);
    DebugLines lines;
    {
        YDMReceiver receiver;
        Recorder recorder(&receiver);
        receiver.start(true, 0, false, {}, {});
        auto peer = connectPeer(receiver.serverPort());
        // Three outputs are written but only two output signals are expected: -3 gives a "Got
        // output" line and no signal or socket line.
        peer->write(output(5, 1) + output(-3, 300) + output(6, -2));
        QTRY_COMPARE(recorder.outputs.size(), 2);
        const QString socket = receiver.acceptedSockets().first()->describe();
        const QStringList expected = {
            QStringLiteral("yemradisplay.ydm: Got output 5 value 1"),
            QStringLiteral("yemradisplay.ydm: Socket \"%1\" got output 5 set to 1").arg(socket),
            QStringLiteral("yemradisplay.ydm: Got output -3 value 300"),
            QStringLiteral("yemradisplay.ydm: Got output 6 value -2"),
            QStringLiteral("yemradisplay.ydm: Socket \"%1\" got output 6 set to -2").arg(socket),
        };
        // Compared inside the block, before the receiver and its sockets are destroyed and could
        // add lines.
        QCOMPARE(DebugLines::s_lines, shown ? expected : QStringList());
    }
    QLoggingCategory::setFilterRules(QString());
}

void TestYDMReceiver::twoPeersAtOnce()
{
    YDMReceiver receiver;
    Recorder recorder(&receiver);
    receiver.start(true, 0, false, {}, {});

    auto first = connectPeer(receiver.serverPort());
    auto second = connectPeer(receiver.serverPort());
    QTRY_COMPARE(receiver.acceptedSockets().size(), 2);

    // A packet cut in two writes, one with a negative output, and a broken one.
    const QByteArray packet = output(1, 100);
    // Only two bytes are flushed first, so the first peer's packet reaches the receiver split.
    // Only the second peer's complete pair can be reported before the rest arrives.
    first->write(packet.left(2));
    first->flush();
    second->write(output(2, 200) + output(-3, 300) + frame(9, {}));
    // One output, not two, because output -3 gives no signal.
    QTRY_COMPARE(recorder.outputs.size(), 1);
    first->write(packet.mid(2));
    QTRY_COMPARE(recorder.outputs.size(), 2);

    QVERIFY(recorder.outputs.contains(Pair(1, 100)));
    QVERIFY(recorder.outputs.contains(Pair(2, 200)));
    // The second accepted socket must belong to the second peer: its description names that peer's
    // local port.
    const YDMSocket *fromSecond = receiver.acceptedSockets().at(1);
    QCOMPARE(fromSecond->describe(), QStringLiteral("127.0.0.1:%1 [Connected]").arg(second->localPort()));
    // Only the second peer's broken frame gives an error, prefixed with that socket's description.
    QCOMPARE(recorder.errors,
             QStringList{fromSecond->describe() + " error: Ignore unknown packet of type 9 and data size 0"});
}

// More bytes than the reader holds at once, and a keep-alive of the largest
// accepted size: nothing is lost, reordered or cut.
void TestYDMReceiver::largeBurstArrivesWhole()
{
    YDMReceiver receiver;
    Recorder recorder(&receiver);
    receiver.start(true, 0, false, {}, {});
    auto peer = connectPeer(receiver.serverPort());

    // i % 30000 keeps the output within short range, and i / 30000 makes the value 0 and then 1.
    // For example, i = 30001 gives the pair (1, 1).
    const int count = 60000;
    QByteArray burst;
    QList<Pair> expected;
    for (int i = 0; i < count; ++i) {
        burst += output(i % 30000, i / 30000);
        expected << Pair(i % 30000, i / 30000);
    }
    const QByteArray bigData(YDMFrameReader::MaxDataSize, 'k');
    peer->write(burst + keepAlive(bigData));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.outputs.size(), count, 20000);
    QCOMPARE(recorder.outputs, expected);

    // A keep-alive carrying MaxDataSize bytes is answered with MaxFrameSize bytes.
    const qint64 answerSize = YDMFrameReader::MaxFrameSize;
    QTRY_COMPARE_WITH_TIMEOUT(peer->bytesAvailable(), answerSize, 20000);
    const QByteArray answer = peer->readAll();
    QCOMPARE(answer.mid(8, 8), QByteArray::fromHex("7f00000016000000"));
    // The request's data from its fifth byte on appears in the answer starting at offset 16.
    QCOMPARE(answer.mid(16, bigData.size() - 4), bigData.mid(4));
    QCOMPARE(answer.right(4), tail());
    QVERIFY(recorder.errors.isEmpty());
}

// A remote server that sends keep-alives but never reads the answers must
// not make the answers pile up without bound: they wait until it catches up.
void TestYDMReceiver::unreadAnswersStayBounded()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    YDMReceiver receiver;
    Recorder recorder(&receiver);
    // Only the outgoing side is used: the receiver dials the local server, and the socket that
    // server accepts plays the remote peer.
    receiver.start(false, 0, true, {"127.0.0.1"}, {server.serverPort()});
    QTRY_VERIFY(server.hasPendingConnections());
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    // A 16-byte read buffer, a small kernel receive buffer and a peer that never reads make
    // answers back up in the receiver's socket.
    peer->setReadBufferSize(16);
    peer->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    QTRY_COMPARE(recorder.connected.size(), 1);
    // The receiver's QTcpSocket is a child of its YDMSocket, which lets the test watch
    // bytesToWrite().
    const auto *connection = receiver.remoteSockets().first()->findChild<QTcpSocket *>();
    QVERIFY(connection);

    const QByteArray ping = keepAlive(QByteArray(YDMFrameReader::MaxDataSize, 'p'));
    // 3000 keep-alives of the largest size ask for 3000 times MaxFrameSize bytes of answers, far
    // above the bound.
    const int count = 3000;
    for (int i = 0; i < count; ++i)
        peer->write(ping);
    peer->write(output(4, 44));
    // The output comes after every keep-alive in the stream, so it arrives only if reading goes on
    // while answers wait.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.outputs.size(), 1, 20000);
    // Unsent answers may exceed MaxUnsentAnswerBytes by at most one frame.
    QVERIFY2(connection->bytesToWrite() <= YDMSocket::MaxUnsentAnswerBytes + YDMFrameReader::MaxFrameSize,
             qPrintable(QString::number(connection->bytesToWrite())));
    QVERIFY(recorder.errors.isEmpty());
    // Unlike an accepted peer in the same situation, this remote connection is kept.
    QCOMPARE(receiver.remoteSockets().size(), 1);
}

// One peer floods broken frames as fast as it can: the pairs of another peer
// still come through at once, the event loop keeps turning, and the flood
// comes out as a few lines with counts instead of a line per frame.
void TestYDMReceiver::floodStarvesNeitherPeersNorTheLoop()
{
    YDMReceiver receiver;
    // A short report interval makes the summary lines appear within the test's run.
    receiver.setReportInterval(300);
    Recorder recorder(&receiver);
    receiver.start(true, 0, false, {}, {});
    auto flooder = connectPeer(receiver.serverPort());
    auto normal = connectPeer(receiver.serverPort());
    QTRY_COMPARE(receiver.acceptedSockets().size(), 2);

    // Headers with the size -1, each one a broken frame.
    const QByteArray header = frameWithSize(125, {}, -1).left(8);
    QByteArray chunk;
    // 8192 headers per chunk, so each chunk holds 8192 broken frames.
    for (int i = 0; i < 8192; ++i)
        chunk += header;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer ticker;
    // Records the longest time between 5 ms timeouts; a long gap means the event loop was blocked.
    connect(&ticker, &QTimer::timeout, [&] {
        longestGap = qMax(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    ticker.start(5);
    QTimer feeder;
    connect(&feeder, &QTimer::timeout, [&] {
        // Writes only while fewer than four chunks wait to be sent, which keeps the flood going
        // without piling up in the test.
        if (flooder->bytesToWrite() < 4 * chunk.size())
            flooder->write(chunk);
    });
    // Interval 0 makes the feeder run on every turn of the event loop.
    feeder.start(0);

    QList<qint64> latencies;
    // Twenty times, an output from the normal peer must arrive during the flood. Latencies are
    // sorted, so last() is the worst one.
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(50);
        const int before = recorder.outputs.size();
        const qint64 sent = clock.elapsed();
        normal->write(output(7, short(i)));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.outputs.size() > before, 5000);
        latencies << clock.elapsed() - sent;
    }
    feeder.stop();
    std::sort(latencies.begin(), latencies.end());
    QVERIFY2(latencies.last() < 500, qPrintable(QString::number(latencies.last())));
    QVERIFY2(longestGap < 500, qPrintable(QString::number(longestGap)));

    // One whole line, then sums with counts; nothing from the normal peer.
    const QString flooderName = receiver.acceptedSockets().first()->describe();
    QTRY_VERIFY(recorder.errors.size() >= 2);
    // At most one whole line plus one summary per 300 ms elapsed, and one more for a partial
    // interval: after 3 s that is 1 + 10 + 1 = 12 lines.
    QVERIFY2(recorder.errors.size() <= 1 + int(clock.elapsed() / 300) + 1, qPrintable(recorder.errors.join('\n')));
    QCOMPARE(recorder.errors.first(), flooderName + " error: Received a wrong packet which data size is -1");
    const QRegularExpression sum(QStringLiteral("^(\\d+) malformed frames from 127.0.0.1 in the last 0.3 s$"));
    qint64 counted = 0;
    for (const QString &line : recorder.errors.mid(1)) {
        const QRegularExpressionMatch match = sum.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        counted += match.captured(1).toLongLong();
    }
    // More than 10000 frames in the sums shows the flood was counted, not left out of the count.
    QVERIFY2(counted > 10000, qPrintable(QString::number(counted)));
}

// Every peer has its own sums; a peer quiet for an interval is reported
// whole again.
void TestYDMReceiver::malformedFramesAreSummedUpPerPeer()
{
    YDMReceiver receiver;
    receiver.setReportInterval(200);
    Recorder recorder(&receiver);
    receiver.start(true, 0, false, {}, {});
    auto first = connectPeer(receiver.serverPort());
    QTRY_COMPARE(receiver.acceptedSockets().size(), 1);
    const QString name = receiver.acceptedSockets().first()->describe();

    QByteArray broken;
    // Five unknown-type frames: the first is reported whole and the rest are counted.
    for (int i = 0; i < 5; ++i)
        broken += frame(9, {});
    first->write(broken);
    QTRY_COMPARE(recorder.errors.size(), 1);
    // Five more frames plus an output: 4 counted from the first write and 5 from this one give the
    // 9 in the summary.
    first->write(broken + output(1, 1));
    QTRY_COMPARE(recorder.outputs.size(), 1);
    QTRY_COMPARE(recorder.errors.size(), 2);
    QCOMPARE(recorder.errors.at(0), name + " error: Ignore unknown packet of type 9 and data size 0");
    QCOMPARE(recorder.errors.at(1), QStringLiteral("9 malformed frames from 127.0.0.1 in the last 0.2 s"));

    // Quiet for a whole interval: the window closes and the next one is whole.
    QTest::qWait(500);
    QCOMPARE(recorder.errors.size(), 2);
    first->write(frame(9, {}));
    QTRY_COMPARE(recorder.errors.size(), 3);
    // The first error after a quiet interval is a whole line again, identical to the first one.
    QCOMPARE(recorder.errors.at(2), recorder.errors.at(0));
}

// The protocol carries one pair a frame: a declared size far above that is
// broken at once, without waiting for the bytes it announces.
void TestYDMReceiver::oversizedFrameIsMalformedAtOnce()
{
    YDMReceiver receiver;
    Recorder recorder(&receiver);
    receiver.start(true, 0, false, {}, {});
    auto peer = connectPeer(receiver.serverPort());
    QTRY_COMPARE(receiver.acceptedSockets().size(), 1);
    // The test means something only while MaxDataSize stays between 17 bytes and 64 KiB, so that 1
    // MiB is far above it.
    QVERIFY(YDMFrameReader::MaxDataSize >= 17 && YDMFrameReader::MaxDataSize <= 64 * 1024);

    // Only the 12 header bytes of a 1 MiB frame and then an output: the output must come out
    // although the announced bytes never arrive.
    peer->write(frameWithSize(125, {}, 1024 * 1024).left(12) + output(2, 5));
    QTRY_COMPARE(recorder.outputs, QList<Pair>{Pair(2, 5)});
    QCOMPARE(recorder.errors.size(), 1);
    QVERIFY(recorder.errors.first().endsWith("error: Received a wrong packet which data size is 1048576"));
}

// Connections beyond the bound are refused and logged once, summed up while
// they go on; the connections already open keep working.
void TestYDMReceiver::connectionsBeyondTheBoundAreRefused()
{
    YDMReceiver receiver;
    // Three connections are allowed, and five more are tried below.
    receiver.setMaxConnections(3);
    receiver.setReportInterval(300);
    Recorder recorder(&receiver);
    receiver.start(true, 0, false, {}, {});
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    for (int i = 0; i < 3; ++i)
        peers.push_back(connectPeer(receiver.serverPort()));
    QTRY_COMPARE(receiver.acceptedSockets().size(), 3);
    std::vector<std::unique_ptr<QTcpSocket>> extra;
    for (int i = 0; i < 5; ++i)
        extra.push_back(connectPeer(receiver.serverPort()));
    // The receiver closes refused peers, so their sockets end up unconnected.
    for (const auto &peer : extra)
        QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(receiver.acceptedSockets().size(), 3);
    // Five refusals give two lines: the first whole and the other four summed.
    QTRY_COMPARE(recorder.errors.size(), 2);
    QCOMPARE(recorder.errors.at(0), QStringLiteral("Connection from 127.0.0.1 refused: 3 connections are open"));
    QCOMPARE(recorder.errors.at(1), QStringLiteral("4 connections from 127.0.0.1 refused in the last 0.3 s"));

    peers.back()->write(output(3, 3));
    QTRY_COMPARE(recorder.outputs, QList<Pair>{Pair(3, 3)});
    // Dropping one peer frees a place, so a new connection is accepted again.
    peers.pop_back();
    QTRY_COMPARE(receiver.acceptedSockets().size(), 2);
    auto again = connectPeer(receiver.serverPort());
    QTRY_COMPARE(receiver.acceptedSockets().size(), 3);
}

// A peer that sends keep-alives and never reads the answers would make them
// pile up: it is disconnected, once, with a line that says why.
void TestYDMReceiver::peerLeavingAnswersUnreadIsDropped()
{
    YDMReceiver receiver;
    Recorder recorder(&receiver);
    receiver.start(true, 0, false, {}, {});
    auto peer = connectPeer(receiver.serverPort());
    // The same small-buffer setup as the remote case, so the answers to this accepted peer back
    // up.
    peer->setReadBufferSize(16);
    peer->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    QTRY_COMPARE(receiver.acceptedSockets().size(), 1);
    const QString name = receiver.acceptedSockets().first()->describe();

    const QByteArray ping = keepAlive(QByteArray(YDMFrameReader::MaxDataSize, 'p'));
    // Stops writing once the peer has been disconnected, after at most 3000 keep-alives.
    for (int i = 0; i < 3000 && peer->state() == QAbstractSocket::ConnectedState; ++i)
        peer->write(ping);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.acceptedSockets().size(), 0, 20000);
    // Exactly one line and one disconnection, however many answers piled up.
    QCOMPARE(recorder.errors, QStringList{name + " dropped: it leaves the answers to its keep-alives unread"});
    QCOMPARE(recorder.disconnected.size(), 1);
}

// What one connection holds stays within its bounds whatever the peer sends:
// the connection's own buffer, and one frame in the reader.
void TestYDMReceiver::connectionBuffersAreBounded()
{
    YDMReceiver receiver;
    Recorder recorder(&receiver);
    receiver.start(true, 0, false, {}, {});
    auto peer = connectPeer(receiver.serverPort());
    QTRY_COMPARE(receiver.acceptedSockets().size(), 1);
    const auto *connection = receiver.acceptedSockets().first()->findChild<QTcpSocket *>();
    // The accepted socket's read buffer is fixed at ReadBufferSize, so Qt holds at most that much
    // from the kernel for it.
    QCOMPARE(connection->readBufferSize(), YDMSocket::ReadBufferSize);
    QVERIFY(YDMReceiver::MaxBufferedBytes <= 64 * 1024 * 1024);

    // An unfinished frame of the largest size, then a great deal more than
    // it: the frame is found broken and the rest resynchronised.
    peer->write(frameWithSize(125, {}, YDMFrameReader::MaxDataSize).left(12));
    // 4 MiB of filler after a header announcing MaxDataSize: that frame fails its tail check, and
    // the filler is skipped until the output is found.
    peer->write(QByteArray(4 * 1024 * 1024, 'x'));
    peer->write(output(8, 8));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.outputs, QList<Pair>{Pair(8, 8)}, 20000);
    QCOMPARE(recorder.errors.size(), 1);
    QVERIFY(recorder.errors.first().endsWith("Wrong tail magic number. Packet ignored"));
    // A closing peer is no error.
    peer->close();
    QTRY_COMPARE(recorder.disconnected.size(), 1);
    // Still one error: the close was reported only as a disconnection.
    QCOMPARE(recorder.errors.size(), 1);
}

void TestYDMReceiver::listenAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("listening");
    QTest::addColumn<QString>("error");
    // An empty address listens on every IPv4 interface. A host name is refused with an error
    // instead of being looked up.
    QTest::newRow("every interface") << QString() << QStringLiteral("0.0.0.0") << QString();
    QTest::newRow("loopback") << QStringLiteral("127.0.0.1") << QStringLiteral("127.0.0.1") << QString();
    QTest::newRow("a name") << QStringLiteral("localhost") << QString()
                            << QStringLiteral("Cannot listen on \"localhost\": not an IP address of this computer");
}

void TestYDMReceiver::listenAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, listening);
    QFETCH(QString, error);
    YDMReceiver receiver;
    Recorder recorder(&receiver);
    receiver.setListenAddress(address);
    receiver.start(true, 0, false, {}, {});
    QCOMPARE(recorder.errors, error.isEmpty() ? QStringList() : QStringList{error});
    // In the error row nothing listens, so serverPort() is 0.
    if (listening.isEmpty()) {
        QCOMPARE(receiver.serverPort(), quint16(0));
        return;
    }
    // The receiver's QTcpServer is its child, found here to read the bound address.
    const auto *server = receiver.findChild<QTcpServer *>();
    QVERIFY(server && server->isListening());
    if (listening == "0.0.0.0")
        QCOMPARE(server->serverAddress(), QHostAddress(QHostAddress::Any));
    else
        QCOMPARE(server->serverAddress(), QHostAddress(listening));
}

void TestYDMReceiver::startTwiceKeepsAcceptedRecreatesRemote()
{
    QTcpServer remoteServer;
    QVERIFY(remoteServer.listen(QHostAddress::LocalHost, 0));

    YDMReceiver receiver;
    Recorder recorder(&receiver);
    // Listens and dials the local server at the same time.
    receiver.start(true, 0, true, {"127.0.0.1"}, {remoteServer.serverPort()});
    QTRY_VERIFY(remoteServer.hasPendingConnections());
    std::unique_ptr<QTcpSocket> firstRemote(remoteServer.nextPendingConnection());
    QTRY_COMPARE(recorder.connected.size(), 1);

    auto peer = connectPeer(receiver.serverPort());
    QTRY_COMPARE(receiver.acceptedSockets().size(), 1);
    const QPointer<YDMSocket> accepted = receiver.acceptedSockets().first();
    const QPointer<YDMSocket> oldRemote = receiver.remoteSockets().first();

    // Starting again on the same port keeps the accepted YDMSocket object, but drops and redials
    // the remote connection.
    receiver.start(true, receiver.serverPort(), true, {"127.0.0.1"}, {remoteServer.serverPort()});
    QCOMPARE(receiver.acceptedSockets(), QList<YDMSocket *>{accepted.data()});
    QCOMPARE(receiver.remoteSockets().size(), 1);
    // The old remote YDMSocket is deleted, and the server sees its side of that connection close.
    QTRY_VERIFY(oldRemote.isNull());
    QTRY_COMPARE(firstRemote->state(), QAbstractSocket::UnconnectedState);
    QTRY_VERIFY(remoteServer.hasPendingConnections());
    std::unique_ptr<QTcpSocket> secondRemote(remoteServer.nextPendingConnection());

    // Both the kept accepted connection and the new remote one still deliver outputs, with no
    // error from the restart.
    peer->write(output(7, 70));
    secondRemote->write(output(8, 80));
    QTRY_COMPARE(recorder.outputs.size(), 2);
    QVERIFY(recorder.outputs.contains(Pair(7, 70)));
    QVERIFY(recorder.outputs.contains(Pair(8, 80)));
    QVERIFY(!accepted.isNull());
    QCOMPARE(recorder.errors, QStringList{});
}

void TestYDMReceiver::startWithoutListeningClosesAccepted()
{
    YDMReceiver receiver;
    receiver.start(true, 0, false, {}, {});
    auto peer = connectPeer(receiver.serverPort());
    QTRY_COMPARE(receiver.acceptedSockets().size(), 1);

    // Stores 4711 as the listen port without listening: serverPort() is 0 while listenPort() is
    // 4711, and the accepted peer is closed.
    receiver.start(false, 4711, false, {}, {});
    QCOMPARE(receiver.acceptedSockets().size(), 0);
    QCOMPARE(receiver.remoteSockets().size(), 0);
    QCOMPARE(receiver.serverPort(), quint16(0));
    QCOMPARE(receiver.listenPort(), quint16(4711));
    QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
}

void TestYDMReceiver::remoteServerDownIsRetried()
{
    // Nothing listens on the port yet, so every dial is refused; with a 50 ms retry interval the
    // errors come quickly.
    const quint16 port = freePort();
    YDMReceiver receiver;
    receiver.setRetryInterval(50);
    Recorder recorder(&receiver);
    receiver.start(false, 0, true, {"127.0.0.1"}, {port});

    QTRY_VERIFY(recorder.errors.size() >= 3);
    QCOMPARE(recorder.errors.first(), QStringLiteral("127.0.0.1:%1 [Unconnected] error: Connection refused").arg(port));

    QTcpServer server;
    // Once a server listens on that port, the next retry connects.
    QVERIFY(server.listen(QHostAddress::LocalHost, port));
    QTRY_COMPARE(recorder.connected.size(), 1);
    QCOMPARE(recorder.connected.first(), QStringLiteral("127.0.0.1:%1 [Connected]").arg(port));
    QTRY_VERIFY(server.hasPendingConnections());
    std::unique_ptr<QTcpSocket> serverSide(server.nextPendingConnection());
    serverSide->write(output(3, 33));
    QTRY_COMPARE(recorder.outputs, QList<Pair>{Pair(3, 33)});

    // The server closes the connection: no error, a disconnection; then it
    // is dialled again.
    const int errorsBefore = recorder.errors.size();
    serverSide->close();
    QTRY_COMPARE(recorder.disconnected.size(), 1);
    QCOMPARE(recorder.errors.size(), errorsBefore);
    QTRY_COMPARE(recorder.connected.size(), 2);
}

void TestYDMReceiver::hostNamesAreNotResolved()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    YDMReceiver receiver;
    receiver.setRetryInterval(50);
    Recorder recorder(&receiver);
    // "localhost" names the listening address, yet each attempt fails with an error naming it, and
    // no connection ever reaches the server.
    receiver.start(false, 0, true, {"localhost"}, {server.serverPort()});

    QTRY_VERIFY(recorder.errors.size() >= 2);
    QVERIFY(recorder.errors.first().startsWith(QStringLiteral("localhost:%1 [").arg(server.serverPort())));
    QVERIFY(recorder.connected.isEmpty());
    QVERIFY(!server.hasPendingConnections());
}

// Bytes of a connection that died must not prefix the next connection's.
void TestYDMReceiver::reconnectStartsWithEmptyBuffer()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    YDMReceiver receiver;
    receiver.setRetryInterval(20);
    Recorder recorder(&receiver);
    receiver.start(false, 0, true, {"127.0.0.1"}, {server.serverPort()});

    QTRY_VERIFY(server.hasPendingConnections());
    std::unique_ptr<QTcpSocket> first(server.nextPendingConnection());
    // 20 bytes of a packet arrive, and then the connection closes. If the reader kept them, the
    // second connection's output would join that partial packet.
    first->write(output(1, 1).left(20));
    first->flush();
    // Gives the receiver time to read the partial bytes before the close.
    QTest::qWait(50);
    first->close();
    QTRY_VERIFY(server.hasPendingConnections());
    std::unique_ptr<QTcpSocket> second(server.nextPendingConnection());
    QTRY_COMPARE(recorder.connected.size(), 2);
    second->write(output(2, 2));
    QTRY_COMPARE(recorder.outputs, QList<Pair>{Pair(2, 2)});
    QVERIFY(recorder.errors.isEmpty()); // the server closing is no error
}

void TestYDMReceiver::peerGoneLeavesAcceptedList()
{
    YDMReceiver receiver;
    // A short retry interval would make any redial towards the peer show up within the 100 ms wait
    // below.
    receiver.setRetryInterval(20);
    Recorder recorder(&receiver);
    receiver.start(true, 0, false, {}, {});
    auto peer = connectPeer(receiver.serverPort());
    QTRY_COMPARE(receiver.acceptedSockets().size(), 1);
    const QPointer<YDMSocket> accepted = receiver.acceptedSockets().first();

    peer->close();
    QTRY_COMPARE(recorder.disconnected.size(), 1);
    QCOMPARE(receiver.acceptedSockets().size(), 0);
    QTRY_VERIFY(accepted.isNull());
    QTest::qWait(100);
    QVERIFY(recorder.errors.isEmpty()); // a closing peer is no error, and no retry towards its port
    QVERIFY(recorder.connected.isEmpty());
}

// A peer that loses power sends no FIN: without probes its accepted
// connection would stay for ever, and a remote server would never be
// dialled again.
void TestYDMReceiver::silentDeathOfAPeerIsNoticed()
{
    QTcpServer remoteServer;
    QVERIFY(remoteServer.listen(QHostAddress::LocalHost, 0));
    YDMReceiver receiver;
    Recorder recorder(&receiver);
    receiver.start(true, 0, true, {"127.0.0.1"}, {remoteServer.serverPort()});
    QTRY_COMPARE(recorder.connected.size(), 1);
    auto peer = connectPeer(receiver.serverPort());
    QTRY_COMPARE(receiver.acceptedSockets().size(), 1);

    // Checks both an accepted connection and a dialled one for TCP keep-alive.
    for (const YDMSocket *socket : {receiver.acceptedSockets().first(), receiver.remoteSockets().first()}) {
        auto *connection = socket->findChild<QTcpSocket *>();
        QVERIFY(connection);
        QCOMPARE(connection->socketOption(QAbstractSocket::KeepAliveOption).toInt(), 1);
#ifdef TCP_KEEPIDLE
        // Where TCP_KEEPIDLE exists, the idle time before the first probe must be between 1 and 60
        // seconds.
        int idle = 0;
        socklen_t length = sizeof(idle);
        QCOMPARE(getsockopt(int(connection->socketDescriptor()), IPPROTO_TCP, TCP_KEEPIDLE, &idle, &length), 0);
        QVERIFY2(idle > 0 && idle <= 60, qPrintable(QString::number(idle)));
#endif
    }
}

void TestYDMReceiver::takenPortGivesOneError()
{
    QTcpServer other;
    // Another server holds a port on every interface, and the receiver is asked to listen on that
    // same port.
    QVERIFY(other.listen(QHostAddress::Any, 0));
    YDMReceiver receiver;
    Recorder recorder(&receiver);
    receiver.start(true, other.serverPort(), false, {}, {});
    // Exactly one error, and nothing listens.
    QCOMPARE(recorder.errors, QStringList{QStringLiteral("The bound address is already in use")});
    QCOMPARE(receiver.serverPort(), quint16(0));

    // A peer connecting to that port reaches the other server, and the receiver neither reports
    // nor accepts anything.
    auto peer = connectPeer(other.serverPort());
    QTest::qWait(100);
    QCOMPARE(recorder.errors.size(), 1);
    QVERIFY(receiver.acceptedSockets().isEmpty());
}

void TestYDMReceiver::hostWithoutPortIsSkipped()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    YDMReceiver receiver;
    // Two hosts but only one port: only the host that has a port gets a remote socket.
    receiver.start(false, 0, true, {"127.0.0.1", "127.0.0.2"}, {server.serverPort()});
    QCOMPARE(receiver.remoteSockets().size(), 1);
    QCOMPARE(receiver.remoteSockets().first()->host(), QStringLiteral("127.0.0.1"));

    // With the remote flag off no remote socket is made, even though hosts and ports are given.
    receiver.start(false, 0, false, {"127.0.0.1"}, {server.serverPort()});
    QVERIFY(receiver.remoteSockets().isEmpty());
}

void TestYDMReceiver::slotEndingTheReceiver_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("closeAll aborting") << 0;
    QTest::newRow("closeAll gracefully") << 1;
    QTest::newRow("start again") << 2;
    QTest::newRow("delete the receiver") << 3;
}

// A slot may close, restart or delete the receiver on its first output: the
// rest of the read is dropped and nothing crashes.
void TestYDMReceiver::slotEndingTheReceiver()
{
    QFETCH(int, action);
    // Allocated on the heap and watched through QPointer, because action 3 deletes it inside the
    // slot.
    QPointer<YDMReceiver> receiver = new YDMReceiver;
    Recorder recorder(receiver);
    receiver->start(true, 0, false, {}, {});
    const quint16 port = receiver->serverPort();
    // The receiver is the context, so this connection goes away with it. Actions 0 and 1 pass true
    // and false as closeAll's first argument, matching the aborting and graceful rows.
    connect(receiver, &YDMReceiver::output, receiver, [&receiver, action] {
        if (action == 3)
            delete receiver.data();
        else if (action == 2)
            receiver->start(false, 0, false, {}, {});
        else
            receiver->closeAll(action == 0, true);
    });

    auto peer = connectPeer(port);
    QTRY_COMPARE(receiver->acceptedSockets().size(), 1);
    const QPointer<YDMSocket> accepted = receiver->acceptedSockets().first();
    // Two outputs, a broken frame and a keep-alive in one write. After the first output ends the
    // receiver, the rest must give no output, no error and no answer.
    peer->write(output(1, 1) + output(2, 2) + frame(9, {}) + keepAlive({}));
    QTRY_COMPARE(recorder.outputs.size(), 1);
    QTRY_VERIFY(accepted.isNull());
    QTest::qWait(50);
    QCOMPARE(recorder.outputs, QList<Pair>{Pair(1, 1)});
    QVERIFY(recorder.errors.isEmpty());
    QCOMPARE(peer->bytesAvailable(), qint64(0));
    QCOMPARE(receiver.isNull(), action == 3);
    if (receiver)
        QVERIFY(receiver->acceptedSockets().isEmpty());
    // When action 3 already deleted the receiver, the QPointer is null and this delete does
    // nothing.
    delete receiver.data();
}

// Starting aborts the remote connections, and a slot of their `disconnected`
// may start the receiver itself: the outer start then leaves that start's
// server and connections as they are instead of adding its own.
void TestYDMReceiver::slotRestartingWhileStarting()
{
    QTcpServer remoteServer;
    QVERIFY(remoteServer.listen(QHostAddress::LocalHost, 0));
    const QStringList hosts{"127.0.0.1"};
    const QList<quint16> ports{remoteServer.serverPort()};
    YDMReceiver receiver;
    Recorder recorder(&receiver);
    receiver.start(false, 0, true, hosts, ports);
    QTRY_COMPARE(recorder.connected.size(), 1);

    bool restarted = false;
    // Only the first disconnection restarts the receiver, so the inner start cannot recurse
    // through its own disconnections.
    connect(&receiver, &YDMReceiver::socketDisconnected, &receiver, [&] {
        if (!restarted) {
            restarted = true;
            receiver.start(true, 0, true, hosts, ports);
        }
    });
    // This outer start aborts the remote connection, whose disconnection runs the slot and a
    // nested start.
    receiver.start(true, 0, true, hosts, ports);
    QVERIFY(restarted);
    QCOMPARE(receiver.remoteSockets().size(), 1);
    int listening = 0;
    // Counting the listening servers among the children shows the outer start added no second
    // server.
    for (const QTcpServer *server : receiver.findChildren<QTcpServer *>())
        listening += server->isListening() ? 1 : 0;
    QCOMPARE(listening, 1);
    QVERIFY(receiver.serverPort() != 0);
    QVERIFY(recorder.errors.isEmpty());
}

void TestYDMReceiver::slotDeletingTheReceiverWhileClosing_data()
{
    QTest::addColumn<bool>("restart");
    QTest::newRow("closeAll") << false;
    QTest::newRow("start") << true;
}

// Closing relays the `disconnected` of every connection; a slot may delete
// the receiver right there, and the close must not touch it afterwards.
void TestYDMReceiver::slotDeletingTheReceiverWhileClosing()
{
    QFETCH(bool, restart);
    QTcpServer remoteServer;
    QVERIFY(remoteServer.listen(QHostAddress::LocalHost, 0));
    // Two connections to the same server, so closing relays two disconnections, and the first one
    // deletes the receiver.
    const QStringList hosts{"127.0.0.1", "127.0.0.1"};
    const QList<quint16> ports{remoteServer.serverPort(), remoteServer.serverPort()};
    QPointer<YDMReceiver> receiver = new YDMReceiver;
    int connected = 0;
    connect(receiver, &YDMReceiver::socketConnected, this, [&connected] { ++connected; });
    receiver->start(true, 0, true, hosts, ports);
    QTRY_COMPARE(connected, 2);

    connect(receiver, &YDMReceiver::socketDisconnected, this, [&receiver] { delete receiver.data(); });
    if (restart)
        receiver->start(true, 0, true, hosts, ports);
    else
        receiver->closeAll(true, true);
    // The receiver is gone, and reaching this line shows the close went on without using it.
    QVERIFY(receiver.isNull());
}

QTEST_GUILESS_MAIN(TestYDMReceiver)
#include "tst_ydmreceiver.moc"
