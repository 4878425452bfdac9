// Throughput of the YDM frame reader against memcpy, the loopback latency
// and sustained rate of the receiver, the latency of a normal peer while
// another floods broken frames against the same without the flood, the log
// that flood writes, and the memory of many peers holding unfinished frames.
// Run by hand: bench_ydm
#include "GLog.h"
#include "YDMFrameReader.h"
#include "YDMReceiver.h"
#include "YDMTestFrames.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace YDMTestFrames;

namespace {

constexpr int StreamPackets = 1000000;
constexpr int Rounds = 5;
constexpr int LatencyPackets = 10000;
constexpr int SustainedPackets = 200000;
constexpr int FloodLatencyPackets = 2000;
constexpr int HoldingPeers = 300;

// A blocking loopback connection of plain sockets: its buffers are the
// kernel's, so it adds nothing to the process's resident memory.
int rawConnect(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool rawWrite(int fd, const QByteArray &bytes)
{
    for (qint64 at = 0; at < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (written <= 0)
            return false;
        at += written;
    }
    return true;
}

// Writes 8-byte headers with the size -1, each a broken frame, as fast as the
// receiver takes them, from a thread of its own.
class Flooder
{
public:
    explicit Flooder(quint16 port)
        : m_fd(rawConnect(port))
    {
        QByteArray chunk;
        const QByteArray header = frameWithSize(125, {}, -1).left(8);
        for (int i = 0; i < 8192; ++i)
            chunk += header;
        m_thread = std::thread([this, chunk] {
            while (!m_stop && rawWrite(m_fd, chunk))
                m_sent += chunk.size();
        });
    }
    ~Flooder()
    {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    qint64 sent() const { return m_sent; }

private:
    int m_fd;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
    std::thread m_thread;
};

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Median and 99th percentile of one pair at a time from a normal peer, the
// next sent when the previous came out of the receiver.
void pairLatency(YDMReceiver &receiver, const char *label, int count)
{
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, receiver.serverPort());
    if (!peer.waitForConnected(5000)) {
        std::printf("%s: cannot connect\n", label);
        return;
    }
    peer.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QEventLoop loop;
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    std::vector<qint64> latencies;
    QElapsedTimer clock;
    qint64 sentAt = 0;
    const QByteArray packet = output(1, 1);
    auto send = [&] {
        sentAt = clock.nsecsElapsed();
        peer.write(packet);
        peer.flush();
    };
    auto connection = QObject::connect(&receiver, &YDMReceiver::output, [&] {
        latencies.push_back(clock.nsecsElapsed() - sentAt);
        if (latencies.size() == size_t(count))
            loop.quit();
        else
            send();
    });
    clock.start();
    send();
    loop.exec();
    QObject::disconnect(connection);
    std::sort(latencies.begin(), latencies.end());
    if (latencies.size() != size_t(count)) {
        std::printf("%s: only %zu of %d pairs arrived\n", label, latencies.size(), count);
        return;
    }
    std::printf("%s: pair-to-signal latency over %d pairs: median %.3f ms, 99th percentile %.3f ms\n", label, count,
                latencies[latencies.size() / 2] / 1e6, latencies[latencies.size() * 99 / 100] / 1e6);
}

// The latency without and with a flooding peer, and the log the flood writes
// through the program's log, line at once (DelayedWrite=no).
void benchFlood()
{
    QTemporaryDir logFolder;
    GLog::setPath(logFolder.path());
    GLog::setDelayedWrite(false);
    GLog::setLevel(0xFFFFFFFFu);
    YDMReceiver receiver;
    QObject::connect(&receiver, &YDMReceiver::error,
                     [](const QString &text) { GLog::log(CLog::Network, CLog::Error, text); });
    receiver.start(true, 0, false, {}, {});

    pairLatency(receiver, "without flood", FloodLatencyPackets);

    auto logBytes = [&] {
        qint64 bytes = 0;
        for (const QFileInfo &file : QDir(logFolder.path()).entryInfoList(QDir::Files))
            bytes += file.size();
        return bytes;
    };
    const qint64 logBefore = logBytes();
    QElapsedTimer floodClock;
    floodClock.start();
    qint64 floodBytes = 0;
    {
        Flooder flooder(receiver.serverPort());
        pairLatency(receiver, "with flood   ", FloodLatencyPackets);
        // The log's sums come every few seconds: measure over several.
        QEventLoop loop;
        QTimer::singleShot(12000, &loop, &QEventLoop::quit);
        loop.exec();
        floodBytes = flooder.sent();
    }
    const double seconds = floodClock.nsecsElapsed() / 1e9;
    const qint64 logged = logBytes() - logBefore;
    std::printf("flood: %.1f MB of broken frames in %.1f s (%.2f MB/s); log grew %lld bytes, %.0f bytes/s\n",
                floodBytes / 1e6, seconds, floodBytes / 1e6 / seconds, logged, logged / seconds);
}

// Resident memory of peers that each hold an unfinished frame of the largest
// size, over the receiver idle.
void benchHoldingPeers()
{
    YDMReceiver receiver;
    receiver.start(true, 0, false, {}, {});
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    const qint64 idle = residentKiB();

    const QByteArray unfinished =
        frameWithSize(125, QByteArray(YDMFrameReader::MaxDataSize, 'u'), YDMFrameReader::MaxDataSize).chopped(4);
    std::vector<int> peers;
    for (int i = 0; i < HoldingPeers; ++i) {
        const int fd = rawConnect(receiver.serverPort());
        if (fd >= 0 && rawWrite(fd, unfinished))
            peers.push_back(fd);
        // Taken at once, as a running display would: the listen queue is short.
        QCoreApplication::processEvents();
    }
    QElapsedTimer waited;
    waited.start();
    while (receiver.acceptedSockets().size() < int(peers.size()) && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    const qint64 holding = residentKiB();
    std::printf("%d peers each holding an unfinished frame of %d bytes (%d accepted): resident %.1f MB idle, "
                "%.1f MB holding, %.1f MB more\n",
                HoldingPeers, unfinished.size(), receiver.acceptedSockets().size(), idle / 1024.0, holding / 1024.0,
                (holding - idle) / 1024.0);
    for (int fd : peers)
        ::close(fd);
}

// Best of a few rounds, in nanoseconds.
template<typename Work> qint64 bestTime(Work work)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed());
    }
    return best;
}

void benchReader()
{
    QByteArray stream;
    stream.reserve(StreamPackets * 33);
    for (int i = 0; i < StreamPackets; ++i)
        stream += output(i & 0x7FFF, i >> 15);

    qint64 outputs = 0;
    const qint64 readerTime = bestTime([&] {
        YDMFrameReader reader;
        YDMFrameReader::Event event;
        outputs = 0;
        for (qint64 at = 0; at < stream.size();) {
            at += reader.append(stream.constData() + at, stream.size() - at);
            while (reader.next(event))
                outputs += event.type == YDMFrameReader::Output;
        }
    });

    std::vector<char> copy(size_t(stream.size()));
    volatile char sink = 0;
    const qint64 memcpyTime = bestTime([&] {
        std::memcpy(copy.data(), stream.constData(), copy.size());
        sink = sink + copy[copy.size() / 2];
    });

    const double frames = StreamPackets;
    std::printf("frame reader: %lld outputs from %d packets (%lld bytes)\n", outputs, StreamPackets,
                qint64(stream.size()));
    std::printf("  reader  %8.1f Mframes/s (%.2f ms)\n", frames * 1e3 / readerTime, readerTime / 1e6);
    std::printf("  memcpy  %8.1f Mframes/s (%.2f ms)\n", frames * 1e3 / memcpyTime, memcpyTime / 1e6);
    std::printf("  reader / memcpy time ratio: %.2f\n", double(readerTime) / double(memcpyTime));
}

void benchLoopback()
{
    YDMReceiver receiver;
    receiver.start(true, 0, false, {}, {});
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, receiver.serverPort());
    if (!peer.waitForConnected(5000)) {
        std::printf("loopback: cannot connect\n");
        return;
    }
    peer.setSocketOption(QAbstractSocket::LowDelayOption, 1);

    pairLatency(receiver, "loopback", LatencyPackets);

    QEventLoop loop;
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    const QByteArray packet = output(1, 1);

    // Sustained rate: every packet written at once, counted as they come out.
    QByteArray burst;
    burst.reserve(SustainedPackets * packet.size());
    for (int i = 0; i < SustainedPackets; ++i)
        burst += output(i & 0x7FFF, 0);
    int received = 0;
    QObject::connect(&receiver, &YDMReceiver::output, [&] {
        if (++received == SustainedPackets)
            loop.quit();
    });
    QElapsedTimer sustained;
    sustained.start();
    peer.write(burst);
    loop.exec();
    const qint64 elapsed = sustained.nsecsElapsed();
    std::printf("sustained: %d of %d packets in %.1f ms, %.0f packets/s\n", received, SustainedPackets, elapsed / 1e6,
                received * 1e9 / elapsed);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // One debug line per packet would measure the terminal, not the receiver.
    // First, while the heap holds nothing freed that the peers could reuse.
    benchHoldingPeers();
    benchReader();
    benchLoopback();
    benchFlood();
    return 0;
}
