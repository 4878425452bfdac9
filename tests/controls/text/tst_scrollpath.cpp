/*
 * Checks the geometry and timing helpers behind scrolling text. YScrollPath places an item by
 * alignment and computes the start, end, length and progress of its pass across a view.
 * YScrollTiming turns a path, speed, widget size and performance factor into a time line's
 * duration, update interval and start time, and converts a screen rate into a frame period.
 * YPerformanceSettings reads the scrolling factor from settings and bounds it. Every test is table
 * driven with hand-worked numbers and needs no widget, so the test runs without a GUI.
 */
#include "YPerformanceSettings.h"
#include "YScrollPath.h"
#include "YTextConfig.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestScrollPath : public QObject
{
    Q_OBJECT

private slots:
    void aligned_data();
    void aligned();
    void path_data();
    void path();
    void timing_data();
    void timing();
    void refreshPeriod_data();
    void refreshPeriod();
    void performanceSetting_data();
    void performanceSetting();
};

void TestScrollPath::aligned_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QSize>("item");
    QTest::addColumn<QPoint>("expected");

    // Offsets are view minus item, halved for centring.
    const QSize small(40, 10);
    const QSize big(250, 75);
    // The view is 200 x 50.
    QTest::newRow("left top") << int(Qt::AlignLeft | Qt::AlignTop) << small << QPoint(0, 0);
    // Right bottom gives 200 - 40 = 160 and 50 - 10 = 40; centring halves these to 80 and 20.
    QTest::newRow("right bottom") << int(Qt::AlignRight | Qt::AlignBottom) << small << QPoint(160, 40);
    QTest::newRow("centre centre") << int(Qt::AlignHCenter | Qt::AlignVCenter) << small << QPoint(80, 20);
    // Justify places horizontally like left; with no flags at all, both axes centre.
    QTest::newRow("justify is left") << int(Qt::AlignJustify | Qt::AlignTop) << small << QPoint(0, 0);
    QTest::newRow("no flags centre") << 0 << small << QPoint(80, 20);
    // (200 - 41) / 2 = 79.5 and (50 - 11) / 2 = 19.5 are truncated to 79 and 19.
    QTest::newRow("odd remainder rounds toward zero")
        << int(Qt::AlignHCenter | Qt::AlignVCenter) << QSize(41, 11) << QPoint(79, 19);
    // An item larger than the view gets negative offsets: 200 - 250 = -50 and 50 - 75 = -25.
    // Centred, -25.5 and -12.5 truncate toward zero to -25 and -12, while left top stays at the
    // origin.
    QTest::newRow("larger item, right bottom") << int(Qt::AlignRight | Qt::AlignBottom) << big << QPoint(-50, -25);
    QTest::newRow("larger item, centred, toward zero")
        << int(Qt::AlignHCenter | Qt::AlignVCenter) << QSize(251, 75) << QPoint(-25, -12);
    QTest::newRow("larger item, left top") << int(Qt::AlignLeft | Qt::AlignTop) << big << QPoint(0, 0);
}

void TestScrollPath::aligned()
{
    QFETCH(int, alignment);
    QFETCH(QSize, item);
    QFETCH(QPoint, expected);
    QCOMPARE(YScrollPath::aligned(alignment, item, QSize(200, 50)), expected);
}

void TestScrollPath::path_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QSize>("item");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<int>("distance");
    QTest::addColumn<double>("progress");

    const QSize view(200, 50);
    // Across the direction the item is centred, here y = (50 - 10) / 2 = 20. Along it the item
    // starts just outside one edge and ends just outside the other, so distance is view plus item,
    // 200 + 40 = 240. Progress is the travelled share of that distance.
    QTest::newRow("left: from the right edge until wholly out at the left")
        << int(YTextConfig::ScrollLeft) << 100 << QSize(40, 10) << view << QPointF(200, 20) << QPoint(200, 20)
        << QPoint(-40, 20) << 240 << 0.0;
    // From 200 to -400 is 600 of 1200 pixels, so progress is 0.5.
    QTest::newRow("left: a text wider than the view travels its whole width")
        << int(YTextConfig::ScrollLeft) << 100 << QSize(1000, 10) << view << QPointF(-400, 20) << QPoint(200, 20)
        << QPoint(-1000, 20) << 1200 << 0.5;
    // Scrolling right runs from -40 to 200, and x = 80 is 120 of 240 travelled. Only the
    // coordinate along the direction counts, so y = 0 in the position does not matter.
    QTest::newRow("right") << int(YTextConfig::ScrollRight) << 10 << QSize(40, 10) << view << QPointF(80, 0)
                           << QPoint(-40, 20) << QPoint(200, 20) << 240 << 0.5;
    // Up runs from y = 50 to -150, 200 pixels, and y = -100 is 150 travelled, giving 0.75. Down
    // runs from -10 to 50, 60 pixels, and y = 50 is the end.
    QTest::newRow("up") << int(YTextConfig::ScrollUp) << 10 << QSize(40, 150) << view << QPointF(0, -100)
                        << QPoint(80, 50) << QPoint(80, -150) << 200 << 0.75;
    QTest::newRow("down") << int(YTextConfig::ScrollDown) << 10 << QSize(40, 10) << view << QPointF(0, 50)
                          << QPoint(80, -10) << QPoint(80, 50) << 60 << 1.0;
    // Progress is clamped to 1 beyond the end.
    QTest::newRow("a position past the end counts as the end")
        << int(YTextConfig::ScrollLeft) << 100 << QSize(40, 10) << view << QPointF(-500, 20) << QPoint(200, 20)
        << QPoint(-40, 20) << 240 << 1.0;
    // Without speed or direction there is no pass: start and end are the aligned place (80, 20),
    // with distance 0 and progress 0 whatever the position.
    QTest::newRow("speed 0 stands at its aligned place")
        << int(YTextConfig::ScrollLeft) << 0 << QSize(40, 10) << view << QPointF(-10, 20) << QPoint(80, 20)
        << QPoint(80, 20) << 0 << 0.0;
    QTest::newRow("no direction") << int(YTextConfig::ScrollNone) << 100 << QSize(40, 10) << view << QPointF(3, 3)
                                  << QPoint(80, 20) << QPoint(80, 20) << 0 << 0.0;
    // A zero distance gives progress 0 rather than a division by zero.
    QTest::newRow("view and item of width 0 do not divide")
        << int(YTextConfig::ScrollLeft) << 100 << QSize(0, 10) << QSize(0, 50) << QPointF(5, 5) << QPoint(0, 20)
        << QPoint(0, 20) << 0 << 0.0;
    // A view of width 0 still leaves a 40-pixel pass, and x = -20 is half of it.
    QTest::newRow("view of width 0 scrolls the item past it")
        << int(YTextConfig::ScrollLeft) << 100 << QSize(40, 10) << QSize(0, 50) << QPointF(-20, 0) << QPoint(0, 20)
        << QPoint(-40, 20) << 40 << 0.5;
}

void TestScrollPath::path()
{
    QFETCH(int, direction);
    QFETCH(int, speed);
    QFETCH(QSize, item);
    QFETCH(QSize, view);
    QFETCH(QPointF, position);
    const YScrollPath p =
        YScrollPath::compute(Qt::AlignHCenter | Qt::AlignVCenter, direction, speed, item, view, position);
    QTEST(p.start, "start");
    QTEST(p.end, "end");
    QTEST(p.distance, "distance");
    QTEST(p.progress, "progress");
}

void TestScrollPath::timing_data()
{
    QTest::addColumn<int>("distance");
    QTest::addColumn<double>("progress");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("currentTime");
    QTest::addColumn<bool>("animated");

    // Duration is distance * 1000 / speed, so 1200 * 1000 / 100 = 12000 ms. The row names give the
    // interval as the larger of half the time per pixel (10 ms / 2 = 5 here) and an area part (41
    // here) that the factor divides; 41 / 2 becomes 21.
    QTest::newRow("1000x250 at 100 px/s: max(5, 41)")
        << 1200 << 0.0 << 100 << QSize(1000, 250) << 1.0 << 12000 << 41 << 0 << true;
    QTest::newRow("factor 2 halves the area part")
        << 1200 << 0.0 << 100 << QSize(1000, 250) << 2.0 << 12000 << 21 << 0 << true;
    // At 10 px/s a pixel takes 100 ms, so half of it, 50, exceeds the small widget's area part.
    QTest::newRow("slow text on a small widget: half its pixel time")
        << 300 << 0.0 << 10 << QSize(100, 20) << 1.0 << 30000 << 50 << 0 << true;
    // 5000 px/s would give a tenth of a millisecond, so the interval is raised to 1 ms; the
    // duration is 3000 * 1000 / 5000 = 600.
    QTest::newRow("fast: at least 1 ms") << 3000 << 0.0 << 5000 << QSize(10, 10) << 1.0 << 600 << 1 << 0 << true;
    // 240 * 1000 / 7 = 34285.7 rounds to 34286, and 1000 / 7 / 2 = 71.4 gives 71. The current time
    // 0.25 * 34286 = 8571.5 rounds to 8572, so the item keeps its place when the timing is
    // recomputed.
    QTest::newRow("position kept: progress times duration")
        << 240 << 0.25 << 7 << QSize(200, 50) << 1.0 << 34286 << 71 << 8572 << true;
    // 3920 * 1000 / 100 = 39200 ms, and progress 0.5 starts the line at 19600.
    QTest::newRow("ticker 1920x120") << 3920 << 0.5 << 100 << QSize(1920, 120) << 1.0 << 39200 << 37 << 19600 << true;
    // 1 * 1000 / 3000 is a third of a millisecond, giving duration 1 and no animation, with the
    // item at the start.
    QTest::newRow("duration under 1 ms places the item at the start")
        << 1 << 0.0 << 3000 << QSize(10, 10) << 1.0 << 1 << 1 << 0 << false;
    // Without speed or distance the duration is 1 ms, the interval 40 ms, and nothing animates.
    QTest::newRow("speed 0: 40 ms, not animated") << 240 << 0.5 << 0 << QSize(200, 50) << 1.0 << 1 << 40 << 0 << false;
    QTest::newRow("no distance") << 0 << 0.0 << 100 << QSize(200, 50) << 1.0 << 1 << 40 << 0 << false;
    // A factor of 0 would divide by zero and is read as 1. A tiny factor makes the area part
    // enormous, and the interval stops at INT_MAX instead of overflowing.
    QTest::newRow("factor 0 counts as 1") << 1200 << 0.0 << 100 << QSize(1000, 250) << 0.0 << 12000 << 41 << 0 << true;
    QTest::newRow("tiny factor: the longest interval")
        << 1200 << 0.0 << 100 << QSize(1000, 250) << 1e-300 << 12000 << INT_MAX << 0 << true;
}

void TestScrollPath::timing()
{
    QFETCH(int, distance);
    QFETCH(double, progress);
    QFETCH(int, speed);
    QFETCH(QSize, widget);
    QFETCH(double, factor);
    YScrollPath path;
    path.distance = distance;
    path.progress = progress;
    // Only distance and progress of the path feed the timing.
    const YScrollTiming t = YScrollTiming::compute(path, speed, widget, factor);
    QTEST(t.duration, "duration");
    QTEST(t.interval, "interval");
    QTEST(t.currentTime, "currentTime");
    QTEST(t.animated, "animated");
}

void TestScrollPath::refreshPeriod_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("period");

    // The period is 1000 / rate rounded up to whole milliseconds: 16.67 and 16.68 give 17, and
    // 6.94 gives 7. A rate of 0 or below is taken as 60 Hz, and the 0.2 ms of 5000 Hz is raised to
    // 1.
    QTest::newRow("60 Hz: 16.7 ms rounds up") << 60.0 << 17;
    QTest::newRow("59.94 Hz") << 59.94 << 17;
    QTest::newRow("50 Hz") << 50.0 << 20;
    QTest::newRow("144 Hz") << 144.0 << 7;
    QTest::newRow("unknown (0) counts as 60 Hz") << 0.0 << 17;
    QTest::newRow("negative counts as 60 Hz") << -1.0 << 17;
    QTest::newRow("beyond 1 kHz: 1 ms") << 5000.0 << 1;
}

void TestScrollPath::refreshPeriod()
{
    QFETCH(double, rate);
    QTEST(YScrollTiming::refreshPeriod(rate), "period");
}

void TestScrollPath::performanceSetting_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("expected");

    // Absent, zero, negative, unparsable and NaN values all fall back to 1; 1e-300 and 1e300 are
    // clamped to 0.1 and 10.
    QTest::newRow("absent") << QVariant() << 1.0;
    QTest::newRow("number") << QVariant(QStringLiteral("2.5")) << 2.5;
    QTest::newRow("zero") << QVariant(QStringLiteral("0")) << 1.0;
    QTest::newRow("negative") << QVariant(QStringLiteral("-3")) << 1.0;
    QTest::newRow("not a number") << QVariant(QStringLiteral("fast")) << 1.0;
    QTest::newRow("NaN") << QVariant(QStringLiteral("nan")) << 1.0;
    QTest::newRow("tiny: the setup's least") << QVariant(QStringLiteral("1e-300")) << 0.1;
    QTest::newRow("huge: the setup's most") << QVariant(QStringLiteral("1e300")) << 10.0;
}

void TestScrollPath::performanceSetting()
{
    QFETCH(QVariant, value);
    QTemporaryDir dir;
    // A fresh INI file per row in its own temporary directory keeps rows from seeing each other's
    // values.
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    // Rows with an invalid QVariant leave the key out entirely.
    if (value.isValid())
        settings.setValue(QStringLiteral("Performance/Scrolling"), value);
    // Set to 7 first, so a row expecting 1 proves that load reset the factor rather than keeping
    // the previous value.
    YPerformanceSettings::setScrollingFactor(7.0);
    YPerformanceSettings::load(settings);
    QTEST(YPerformanceSettings::scrollingFactor(), "expected");
}

QTEST_GUILESS_MAIN(TestScrollPath)
#include "tst_scrollpath.moc"
