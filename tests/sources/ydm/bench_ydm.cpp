// Throughput of the YDM frame reader against memcpy, and the loopback latency
// and sustained rate of the receiver. Run by hand: bench_ydm
#include "YDMFrameReader.h"
#include "YDMReceiver.h"
#include "YDMTestFrames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace YDMTestFrames;

namespace {

constexpr int StreamPackets = 1000000;
constexpr int Rounds = 5;
constexpr int LatencyPackets = 10000;
constexpr int SustainedPackets = 200000;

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

    QEventLoop loop;
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);

    // Latency: one packet at a time, the next one sent when the previous
    // came out of the receiver.
    std::vector<qint64> latencies;
    latencies.reserve(LatencyPackets);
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
        if (latencies.size() == LatencyPackets)
            loop.quit();
        else
            send();
    });
    clock.start();
    send();
    loop.exec();
    QObject::disconnect(connection);

    std::sort(latencies.begin(), latencies.end());
    if (latencies.size() == size_t(LatencyPackets)) {
        std::printf("loopback latency over %d packets: median %.1f us, 99th percentile %.1f us\n", LatencyPackets,
                    latencies[latencies.size() / 2] / 1e3, latencies[latencies.size() * 99 / 100] / 1e3);
    } else {
        std::printf("loopback latency: only %zu of %d packets arrived\n", latencies.size(), LatencyPackets);
    }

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
    benchReader();
    benchLoopback();
    return 0;
}
