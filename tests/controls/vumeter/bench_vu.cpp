// Measures a 200 x 800 stereo LED meter shown on screen while levels arrive
// as YDM pairs at 50 per second per channel: the processor time per second
// and the median time from a pair to the painted bar, against the same meter
// shown and idle in the same run.
// Usage: bench_vu [seconds per phase, default 10]

#include "VUMeterFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

const int PairsPerSecond = 50;

// The meter under measure: it notes when each paint has been drawn.
class TimedMeter : public YVUMeterControl
{
public:
    using YVUMeterControl::YVUMeterControl;

    void paintState(QPainter *painter, QPaintEvent *event) override
    {
        YVUMeterControl::paintState(painter, event);
        if (pendingSince >= 0) {
            latencies.push_back((clock->nsecsElapsed() - pendingSince) / 1000.0);
            pendingSince = -1;
        }
        ++paints;
    }

    const QElapsedTimer *clock = nullptr;
    // When the oldest pair not yet painted arrived (ns), or -1.
    qint64 pendingSince = -1;
    std::vector<double> latencies;
    int paints = 0;
};

double processorSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// Runs the event loop for the given time and returns the processor time used per second.
double runFor(QApplication &app, int seconds)
{
    const double start = processorSeconds();
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    app.exec();
    return (processorSeconds() - start) / seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;

    YVUMeterConfig config = meterConfig(YVUMeterConfig::Vertical, YVUMeterConfig::Stereo, YVUMeterConfig::Led, true);
    YFakeStateHost host;
    host.resize(200, 800);
    YStateConfig state(QStringLiteral("VU"));
    state.setVUMeter(config);
    state.background().setColor(QColor(Qt::black));
    auto *meter = new TimedMeter(YBackgroundConfig(), state, &host);
    QElapsedTimer clock;
    clock.start();
    meter->clock = &clock;
    host.show();
    meter->setActive(true, true);
    app.processEvents();

    const double idle = runFor(app, seconds);
    const int idlePaints = meter->paints;

    // Both channels every 20 ms, sweeping the whole range.
    int tick = 0;
    QTimer feed;
    feed.setTimerType(Qt::PreciseTimer);
    QObject::connect(&feed, &QTimer::timeout, [&]() {
        const double phase = tick++ * 2 * M_PI / PairsPerSecond;
        const short left = short(-10000 + 10000 * (0.5 + 0.5 * std::sin(phase)));
        const short right = short(-10000 + 10000 * (0.5 + 0.5 * std::cos(phase * 0.7)));
        if (meter->pendingSince < 0)
            meter->pendingSince = clock.nsecsElapsed();
        emit host.ydmTrigger(short(config.ydmInput1()), left);
        emit host.ydmTrigger(short(config.ydmInput2()), right);
    });
    feed.start(1000 / PairsPerSecond);
    meter->paints = 0;
    const double busy = runFor(app, seconds);
    feed.stop();

    std::vector<double> latencies = meter->latencies;
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies.empty() ? 0 : latencies[latencies.size() / 2];
    const double p95 = latencies.empty() ? 0 : latencies[latencies.size() * 95 / 100];
    std::printf("bench_vu: 200 x 800 stereo LED meter, %d s per phase\n", seconds);
    std::printf("idle shown meter:   %.2f ms processor time per second (%d paints)\n", idle * 1000, idlePaints);
    std::printf("50 pairs/s/channel: %.2f ms processor time per second (%d pairs, %d paints)\n", busy * 1000, tick * 2,
                meter->paints);
    std::printf("pair to painted bar: median %.0f us, 95th percentile %.0f us\n", median, p95);
    if (idle > 0)
        std::printf("ratio busy/idle processor time: %.1f\n", busy / idle);
    else
        std::printf("ratio busy/idle processor time: idle used no measurable processor time\n");
    return 0;
}
