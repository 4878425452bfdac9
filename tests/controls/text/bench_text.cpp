// Processor time of shown text, clock and timer states against an empty
// shown state in the same run, and the frame-time jitter of a ticker.
// Run under the offscreen platform: QT_QPA_PLATFORM=offscreen bench_text [seconds [only]]
// where only is one of empty, tick, ticker, clock, timer (for profiling one case).
// "tick" is the empty state with a bare 91 ms timer: the clock and the timer
// tick at that rate, so it is their floor.

#include "YDigitalClockControl.h"
#include "YFakeStateHost.h"
#include "YTextControl.h"
#include "YTimerControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QTimeLine>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

double processCpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

YStateConfig textState(const QString &text, int scroll, int speed)
{
    YStateConfig state(QStringLiteral("S"));
    state.text().setType(text.isNull() ? YTextConfig::None : YTextConfig::Static);
    state.text().setText(text);
    state.text().setScroll(scroll);
    state.text().setSpeed(speed);
    state.text().setColor(Qt::yellow);
    state.background().setColor(Qt::darkBlue);
    return state;
}

YFontConfig font(int size = 40)
{
    YFontConfig f;
    f.setName(QStringLiteral("DejaVu Sans"));
    f.setSize(size);
    return f;
}

// Shows the state made by make for the given time and returns the processor
// seconds used per second of wall time.
double measure(const std::function<YVirtualControl *()> &make, int seconds,
               const std::function<void(YVirtualControl *)> &started = {})
{
    YVirtualControl *state = make();
    state->setActive(true, true);
    if (started)
        started(state);
    // Settle the first layout and paint before measuring.
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();

    QElapsedTimer wall;
    wall.start();
    const double cpu0 = processCpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = processCpuSeconds() - cpu0;
    const double elapsed = wall.nsecsElapsed() / 1e9;
    state->setActive(false, false);
    delete state;
    QCoreApplication::processEvents();
    return cpu / elapsed;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    auto wanted = [&only](const char *name) { return only.isEmpty() || only == QLatin1String(name); };

    YFakeStateHost host;
    host.resize(1920, 120);
    host.show();
    const YBackgroundConfig background;

    QString ticker;
    while (ticker.size() < 2000)
        ticker += QStringLiteral("Breaking: the quick brown fox jumps over the lazy dog %1. ").arg(ticker.size());
    ticker.truncate(2000);

    const double empty = !wanted("empty") ? 0.0 : measure([&] {
        return new YTextControl(background, font(), textState(QString(), YTextConfig::ScrollNone, 0), &host);
    }, seconds);

    const double tick = !wanted("tick") ? 0.0 : measure([&] {
        return new YTextControl(background, font(), textState(QString(), YTextConfig::ScrollNone, 0), &host);
    }, seconds, [](YVirtualControl *state) {
        auto *timer = new QTimer(state);
        QObject::connect(timer, &QTimer::timeout, [] {});
        timer->start(91);
    });

    // A 2,000-character ticker at 40 pt is wider than a pixmap may be and
    // scrolls as a text item; at 12 pt it scrolls as a pre-rendered pixmap.
    struct Ticker
    {
        double cpu = 0.0;
        std::vector<double> intervals;
    };
    auto runTicker = [&](int size) {
        Ticker result;
        result.cpu = measure([&] {
            return new YTextControl(background, font(size), textState(ticker, YTextConfig::ScrollLeft, 100), &host);
        }, seconds, [&](YVirtualControl *state) {
            const bool pixmap =
                state->findChild<QGraphicsView *>()->items().first()->type() == QGraphicsPixmapItem::Type;
            std::printf("ticker at %2d pt    : %s\n", size, pixmap ? "pre-rendered pixmap" : "text item");
            auto *line = state->findChild<QTimeLine *>();
            auto *clock = new QElapsedTimer;
            clock->start();
            QObject::connect(line, &QTimeLine::valueChanged, state,
                             [clock, &result, last = qint64(-1)](qreal) mutable {
                                 const qint64 now = clock->nsecsElapsed();
                                 if (last >= 0)
                                     result.intervals.push_back((now - last) / 1e6);
                                 last = now;
                             });
            QObject::connect(state, &QObject::destroyed, [clock] { delete clock; });
        });
        return result;
    };
    const Ticker textTicker = wanted("ticker") ? runTicker(40) : Ticker();
    const Ticker pixmapTicker = wanted("ticker") ? runTicker(12) : Ticker();

    const double clock = !wanted("clock") ? 0.0 : measure([&] {
        YStateConfig state = textState(QStringLiteral("hh:mm:ss"), YTextConfig::ScrollNone, 0);
        state.clock().setType(YClockConfig::Digital);
        return new YDigitalClockControl(background, font(), state, &host);
    }, seconds);

    const double timer = !wanted("timer") ? 0.0 : measure([&] {
        YStateConfig state = textState(QStringLiteral("hh:mm:ss.z"), YTextConfig::ScrollNone, 0);
        state.timer().setType(YTimerConfig::CountUp);
        state.timer().text() = state.text();
        state.timer().data().setDefault(QStringLiteral("3600"));
        return new YTimerControl(background, font(), state, &host);
    }, seconds, [](YVirtualControl *state) { static_cast<YTimerControl *>(state)->startTimer(); });

    const double floor = std::max(empty, 1e-9);
    std::printf("shown for          : %d s each, 1920 x 120\n", seconds);
    std::printf("%-18s : %7.3f %% of a core (ratio to empty %8.1f)\n", "empty state", empty * 100, empty / floor);
    std::printf("%-18s : %7.3f %% of a core (ratio to empty %8.1f)\n", "bare 91 ms timer", tick * 100, tick / floor);
    std::printf("%-18s : %7.3f %% of a core (ratio to empty %8.1f)\n", "ticker 40 pt", textTicker.cpu * 100,
                textTicker.cpu / floor);
    std::printf("%-18s : %7.3f %% of a core (ratio to empty %8.1f)\n", "ticker 12 pt", pixmapTicker.cpu * 100,
                pixmapTicker.cpu / floor);
    const double tickFloor = std::max(tick, 1e-9);
    std::printf("%-18s : %7.3f %% of a core (ratio to empty %8.1f, to the bare timer %5.2f)\n", "clock hh:mm:ss",
                clock * 100, clock / floor, clock / tickFloor);
    std::printf("%-18s : %7.3f %% of a core (ratio to empty %8.1f, to the bare timer %5.2f)\n", "timer hh:mm:ss.z",
                timer * 100, timer / floor, timer / tickFloor);
    for (const Ticker *t : {&textTicker, &pixmapTicker}) {
        const double median = percentile(t->intervals, 0.5);
        const double p99 = percentile(t->intervals, 0.99);
        std::printf("%-18s : %zu updates, interval median %.2f ms, 99th percentile %.2f ms (%.2f x median)\n",
                    t == &textTicker ? "ticker 40 pt" : "ticker 12 pt", t->intervals.size(), median, p99,
                    median > 0 ? p99 / median : 0.0);
    }
    return 0;
}
