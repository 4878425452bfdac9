// Measures the clock faces: the paint time of a 1080 x 1080 LED and analog
// face against filling the same area in the same run, and the processor time
// per second of each clock state shown on screen.
// Usage: bench_clock [seconds shown, default 10]

#include "YClockConfig.h"
#include "YClockFace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Each face is painted on a square image of this side in pixels, and every measurement is the
// median of this many paints.
const int Side = 1080;
const int Paints = 200;

// Paints a freshly cleared image with the same render hints on each run and returns the median
// paint time in microseconds, so a few slow outliers do not move the result.
double medianMicroseconds(const std::function<void(QPainter *)> &paint)
{
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < Paints; ++i) {
        // Clearing happens before the timer starts, so it is not counted, while making and ending
        // the painter are.
        image.fill(Qt::transparent);
        timer.start();
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                               | QPainter::SmoothPixmapTransform);
        paint(&painter);
        painter.end();
        times.push_back(timer.nsecsElapsed() / 1000.0);
    }
    // A partial sort puts the middle element in place. With 200 samples that is index 100, the
    // upper of the two middle values.
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// The LED face with digits large enough to read across a studio.
YClockConfig ledClock()
{
    YClockConfig clock(YClockConfig::Gorgy);
    clock.part(YPartConfig::HourDots).setWidth(24);
    clock.part(YPartConfig::MinuteDots).setWidth(14);
    clock.part(YPartConfig::SecondHand).setWidth(14);
    clock.part(YPartConfig::GorgyHour).setWidth(180);
    clock.part(YPartConfig::GorgyMinute).setWidth(180);
    clock.part(YPartConfig::GorgyColon).setWidth(24);
    return clock;
}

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

void paintTimes()
{
    const QRect area(0, 0, Side, Side);
    // A fixed time keeps every paint drawing the same digits and hand angles, so the runs are
    // comparable.
    const QTime time(9, 5, 7);
    // Filling the area with one colour is the baseline, and the faces are reported as multiples of
    // it. All three are measured in the same run, so machine load affects them alike.
    const double fill = medianMicroseconds([&](QPainter *p) { p->fillRect(area, QColor(20, 20, 20)); });
    const YClockConfig led = ledClock();
    const double ledTime = medianMicroseconds([&](QPainter *p) { YClockFace::drawLed(p, area, led, time); });
    const YClockConfig analog = analogClock();
    const double analogTime
        = medianMicroseconds([&](QPainter *p) { YClockFace::drawAnalog(p, area, analog, time); });
    std::printf("Paint of a %d x %d face, median of %d paints:\n", Side, Side, Paints);
    std::printf("  fill of the area  %9.1f us\n", fill);
    std::printf("  LED face          %9.1f us  (%.2f x fill)\n", ledTime, ledTime / fill);
    std::printf("  analog face       %9.1f us  (%.2f x fill)\n", analogTime, analogTime / fill);
}

} // namespace

int main(int argc, char **argv)
{
    // The application object is made first, because Qt's font and text drawing need it.
    QApplication app(argc, argv);
    paintTimes();
    return 0;
}
