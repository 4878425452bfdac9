// Measures the clock faces: the paint time of a 1080 x 1080 LED and analog
// face against filling the same area in the same run, and the processor time
// per second of each clock state shown on screen.
// Usage: bench_clock [seconds shown, default 10]

#include "YAnalogClockControl.h"
#include "YClockConfig.h"
#include "YClockFace.h"
#include "YFakeStateHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// Side in pixels of the painted square and of the host window, used by both measurements.
const int Side = 1080;
// Paints per measurement; with 200 samples the median below is element 100 of the sorted times.
const int Paints = 200;

// Runs paint Paints times on one reused image and returns the median wall time in microseconds, so
// a few slow runs from scheduling or first-use caches do not move the result.
double medianMicroseconds(const std::function<void(QPainter *)> &paint)
{
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < Paints; ++i) {
        // The image is cleared before the timer starts, so only painter setup, the paint and end()
        // are measured.
        image.fill(Qt::transparent);
        timer.start();
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        paint(&painter);
        painter.end();
        // Read after end(), so any drawing the painter still held is finished inside the timed
        // span.
        times.push_back(timer.nsecsElapsed() / 1000.0);
    }
    // nth_element places only the middle element where a full sort would, which is all a median
    // needs; for 200 times that is index 100, the upper of the two middle values.
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// The LED face with digits large enough to read across a studio.
YClockConfig ledClock()
{
    // Part sizes for a 1080 pixel face; a digit width of 180 equals the width of the digit segment
    // cell, so digits are drawn at scale 1.
    YClockConfig clock(YClockConfig::Gorgy);
    clock.part(YPartConfig::HourDots).setWidth(24);
    clock.part(YPartConfig::MinuteDots).setWidth(14);
    clock.part(YPartConfig::SecondHand).setWidth(14);
    clock.part(YPartConfig::GorgyHour).setWidth(180);
    clock.part(YPartConfig::GorgyMinute).setWidth(180);
    clock.part(YPartConfig::GorgyColon).setWidth(24);
    return clock;
}

// The analog face with dots and hands enlarged for the same 1080 pixel side; only the dots get
// lengths.
YClockConfig analogClock()
{
    YClockConfig clock(YClockConfig::Analog);
    clock.part(YPartConfig::HourDots).setWidth(16);
    clock.part(YPartConfig::HourDots).setLength(60);
    clock.part(YPartConfig::MinuteDots).setWidth(8);
    clock.part(YPartConfig::MinuteDots).setLength(24);
    clock.part(YPartConfig::CentralDot).setWidth(30);
    clock.part(YPartConfig::HourHand).setWidth(30);
    clock.part(YPartConfig::MinuteHand).setWidth(20);
    clock.part(YPartConfig::SecondHand).setWidth(6);
    return clock;
}

// Processor time used by all threads of this process, in seconds; time spent waiting does not
// count.
double cpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Wraps a clock in a state named Clock with a dark background, the form the control is built from.
YStateConfig clockState(const YClockConfig &clock)
{
    YStateConfig state(QStringLiteral("Clock"));
    state.setClock(clock);
    state.background().setColor(QColor(10, 10, 40));
    return state;
}

// Processor time per second of the event loop while the host shows the state
// (or nothing, for the floor).
double cpuPerSecond(YFakeStateHost *host, const YClockConfig *clock, int seconds)
{
    // With no clock the loop runs without a control, giving the floor the two clocks are compared
    // against.
    YAnalogClockControl *control = nullptr;
    if (clock) {
        control = new YAnalogClockControl(YBackgroundConfig(), clockState(*clock), host);
        control->setActive(true, true);
    }
    // A 300 ms run of the loop before measuring lets the window and the new control's first paints
    // fall outside the measured interval.
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    const double start = cpuSeconds();
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    // Only the measured loop is counted; the control is deleted afterwards so the next call starts
    // from the empty host.
    const double used = cpuSeconds() - start;
    delete control;
    // Divides by seconds, which main keeps at 1 or more.
    return used / seconds;
}

void shownClocks(int seconds)
{
    YFakeStateHost host;
    host.resize(Side, Side);
    host.show();
    const YClockConfig led = ledClock();
    const YClockConfig analog = analogClock();
    // The three runs use one shown host in turn: empty, LED, then analog.
    const double floor = cpuPerSecond(&host, nullptr, seconds);
    const double ledCpu = cpuPerSecond(&host, &led, seconds);
    const double analogCpu = cpuPerSecond(&host, &analog, seconds);
    std::printf("Processor time per second, %d x %d state shown for %d s:\n", Side, Side, seconds);
    std::printf("  empty control     %9.2f ms/s\n", floor * 1000);
    std::printf("  LED clock         %9.2f ms/s  (%.2f %% of one core)\n", ledCpu * 1000, ledCpu * 100);
    std::printf("  analog clock      %9.2f ms/s  (%.2f %% of one core)\n", analogCpu * 1000, analogCpu * 100);
}

void paintTimes()
{
    const QRect area(0, 0, Side, Side);
    // An odd second, so the LED face draws its colon and lights 8 second LEDs.
    const QTime time(9, 5, 7);
    // A plain fill of the same area is the baseline that every face time is divided by.
    const double fill = medianMicroseconds([&](QPainter *p) { p->fillRect(area, QColor(20, 20, 20)); });
    const YClockConfig led = ledClock();
    const double ledTime = medianMicroseconds([&](QPainter *p) { YClockFace::drawLed(p, area, led, time); });
    const YClockConfig analog = analogClock();
    const double analogTime = medianMicroseconds([&](QPainter *p) { YClockFace::drawAnalog(p, area, analog, time); });
    std::printf("Paint of a %d x %d face, median of %d paints:\n", Side, Side, Paints);
    std::printf("  fill of the area  %9.1f us\n", fill);
    std::printf("  LED face          %9.1f us  (%.2f x fill)\n", ledTime, ledTime / fill);
    std::printf("  analog face       %9.1f us  (%.2f x fill)\n", analogTime, analogTime / fill);

    // The whole state as its paint event draws it: background, then the face.
    YFakeStateHost host;
    // Sized but never shown: paintState draws straight into the benchmark's image.
    host.resize(Side, Side);
    for (const YClockConfig &clock : {led, analog}) {
        YAnalogClockControl control(YBackgroundConfig(), clockState(clock), &host);
        control.setActive(true, true);
        // Times the state's full paint, background and face, to compare with the bare face times
        // above.
        const double state = medianMicroseconds([&](QPainter *p) { control.paintState(p, nullptr); });
        std::printf("  %s state      %9.1f us  (%.2f x fill)\n",
                    clock.type() == YClockConfig::Gorgy ? "LED   " : "analog", state, state / fill);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number; max raises that, and any value below 1, to 1
    // second.
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    paintTimes();
    shownClocks(seconds);
    return 0;
}
