/*
 * Tests the painting done by YClockFace and the digit polygons from digitSegments, using only
 * configs and times, with no widget. paint draws a face onto a large recording device, and each
 * part's records are picked by the colour colouredClock gives it. Digit tests compare each digit's
 * segments with those of 8 and check the cell geometry. Analog tests cover hand angles and draw
 * order, the dial square, dots, hand styles, pens and brushes. LED tests cover lit seconds,
 * digits, the colon, ring positions and the placement and scale of digit boxes, with angles read
 * from each record's rotation() and positions from its transform.
 */
#include "ClockFaceFixture.h"
#include "YClockFace.h"

#include <QPainter>
#include <QTime>
#include <QtTest>

class TestClockFace : public QObject
{
    Q_OBJECT

private slots:
    void digitSegmentsOfEachDigit_data();
    void digitSegmentsOfEachDigit();
    void digitSegmentsContract();

    void analogHands_data();
    void analogHands();
    void analogSquare_data();
    void analogSquare();
    void analogHandStyles_data();
    void analogHandStyles();
    void analogPensAndBrushes();

    void ledFace_data();
    void ledFace();
    void ledRings_data();
    void ledRings();
    void ledDigitBoxes();

private:
    static QList<Record> paint(const YClockConfig &clock, const QRect &inner, const QTime &time);
};

// Analog types go to drawAnalog and every other type to drawLed; the 2000 x 2000 device is larger
// than every area tested.
QList<Record> TestClockFace::paint(const YClockConfig &clock, const QRect &inner, const QTime &time)
{
    YRecordingPaintDevice device(QSize(2000, 2000));
    QPainter painter(&device);
    if (clock.type() == YClockConfig::Analog)
        YClockFace::drawAnalog(&painter, inner, clock, time);
    else
        YClockFace::drawLed(&painter, inner, clock, time);
    painter.end();
    return device.records();
}

void TestClockFace::digitSegmentsOfEachDigit_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("segments");
    // Digit 8 lists every segment in the order a f b g e c d.
    QTest::newRow("0") << 0 << "afbecd";
    QTest::newRow("1") << 1 << "bc";
    QTest::newRow("2") << 2 << "abged";
    QTest::newRow("3") << 3 << "abgcd";
    QTest::newRow("4") << 4 << "fbgc";
    QTest::newRow("5") << 5 << "afgcd";
    QTest::newRow("6") << 6 << "afgecd";
    QTest::newRow("7") << 7 << "abc";
    QTest::newRow("8") << 8 << "afbgecd";
    QTest::newRow("9") << 9 << "afbgcd";
    // Values of 10 and above use their last digit: 13 gives the segments of 3, and 40 those of 0.
    QTest::newRow("13 is 3") << 13 << "abgcd";
    QTest::newRow("40 is 0") << 40 << "afbecd";
    // Negative values give no segments at all.
    QTest::newRow("-3 is nothing") << -3 << "";
    QTest::newRow("-10 is nothing") << -10 << "";
}

// Each segment must equal the segment of 8 named by its letter, found through order, so a digit's
// segments keep the relative order they have in 8.
void TestClockFace::digitSegmentsOfEachDigit()
{
    QFETCH(int, n);
    QFETCH(QString, segments);
    const QString order = "afbgecd";
    const QList<QPolygon *> eight = digitSegments(8);
    const QList<QPolygon *> digit = digitSegments(n);
    QCOMPARE(digit.size(), segments.size());
    for (int i = 0; i < digit.size(); ++i)
        QCOMPARE(*digit[i], *eight[order.indexOf(segments[i])]);
    // Each call returns newly allocated polygons that the caller deletes.
    qDeleteAll(eight);
    qDeleteAll(digit);
}

// A cell passed in keeps its position but gets the 180 x 300 size of the segment cell.
void TestClockFace::digitSegmentsContract()
{
    QRect cell(5, 6, 1, 1);
    const QList<QPolygon *> eight = digitSegments(8, &cell);
    QCOMPARE(cell, QRect(5, 6, 180, 300));
    // Segment a, the top bar, as a closed outline of five points.
    QCOMPARE(*eight[0], QPolygon({{16, 30}, {145, 30}, {128, 47}, {33, 47}, {16, 30}}));
    // Segment g, index 3 in afbgecd, is the middle bar centred on y 151.
    QCOMPARE(*eight[3], QPolygon({{17, 151}, {32, 141}, {129, 141}, {144, 151}, {129, 161}, {32, 161}, {17, 151}}));
    QRect unit;
    for (QPolygon *segment : eight) {
        // Every outline is closed: its first point is repeated at the end.
        QCOMPARE(segment->first(), segment->last());
        unit |= segment->boundingRect();
    }
    // Together the segments span x 12 to 149 and y 30 to 272 inside the 180 x 300 cell.
    QCOMPARE(unit, QRect(QPoint(12, 30), QPoint(149, 272)));

    // Every call hands out copies of its own: changing one leaves the next intact.
    eight[0]->translate(100, 100);
    const QList<QPolygon *> again = digitSegments(8);
    QCOMPARE(again[0]->first(), QPoint(16, 30));
    qDeleteAll(eight);
    qDeleteAll(again);
}

// Hour angle = (h mod 12 x 3600 + m x 60 + s) / 120, so 09:05:07 gives 32707 / 120; minute angle =
// 6 m + 0.1 s, which is 30.7; second angle = 6 s, which is 42.
void TestClockFace::analogHands_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<qreal>("hour");
    QTest::addColumn<qreal>("minute");
    QTest::addColumn<qreal>("second");
    QTest::newRow("03:00:00") << QTime(3, 0, 0) << 90.0 << 0.0 << 0.0;
    QTest::newRow("12:30:00") << QTime(12, 30, 0) << 15.0 << 180.0 << 0.0;
    QTest::newRow("00:01:00 moves the hour hand") << QTime(0, 1, 0) << 0.5 << 6.0 << 0.0;
    QTest::newRow("00:00:01 moves every hand") << QTime(0, 0, 1) << 1 / 120.0 << 0.1 << 6.0;
    QTest::newRow("09:05:07") << QTime(9, 5, 7) << 32707 / 120.0 << 30.7 << 42.0;
    QTest::newRow("23:59:59") << QTime(23, 59, 59) << 43199 / 120.0 << 359.9 << 354.0;
    QTest::newRow("milliseconds are ignored") << QTime(3, 0, 0, 999) << 90.0 << 0.0 << 0.0;
}

void TestClockFace::analogHands()
{
    QFETCH(QTime, time);
    QFETCH(qreal, hour);
    QFETCH(qreal, minute);
    QFETCH(qreal, second);
    // Each hand must be a single path record; firstOf gives its index so that the draw order can
    // be checked.
    const QList<Record> records = paint(colouredClock(YClockConfig::Analog), QRect(0, 0, 200, 200), time);
    const qreal expected[] = {hour, minute, second};
    const int hands[] = {YPartConfig::HourHand, YPartConfig::MinuteHand, YPartConfig::SecondHand};
    int last = -1;
    for (int i = 0; i < 3; ++i) {
        const QList<Record> hand = ofPart(records, hands[i]);
        QCOMPARE(hand.size(), 1);
        QCOMPARE(hand[0].kind, Record::Path);
        QVERIFY2(qAbs(hand[0].rotation() - expected[i]) < 1e-6, qPrintable(QString::number(hand[0].rotation())));
        // Hour, minute and second hand in this order, the central dot over them.
        QVERIFY(firstOf(records, hands[i]) > last);
        last = firstOf(records, hands[i]);
    }
    // The central dot is drawn after all three hands, so it covers their base.
    QVERIFY(firstOf(records, YPartConfig::CentralDot) > last);
}

// The face is the largest centred square in inner. The radius is half its side less twice the dial
// border width, less one pixel for a zero border, and less nothing without a dial: 100 - 2 = 98,
// 100 - 6 = 94, 100 - 1 = 99, or 100.
void TestClockFace::analogSquare_data()
{
    QTest::addColumn<QRect>("inner");
    QTest::addColumn<bool>("dial");
    QTest::addColumn<int>("dialBorder");
    QTest::addColumn<QRectF>("dialRect");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<qreal>("radius");
    QTest::newRow("wider than high, centred horizontally")
        << QRect(0, 0, 300, 200) << true << 1 << QRectF(50, 0, 200, 200) << QPointF(150, 100) << 98.0;
    QTest::newRow("higher than wide, centred vertically")
        << QRect(0, 0, 200, 300) << true << 1 << QRectF(0, 50, 200, 200) << QPointF(100, 150) << 98.0;
    // 101 - 100 leaves one spare pixel; half of it rounds down to 0, so the square stays at x 4
    // and its centre at 54.
    QTest::newRow("odd difference rounds toward the left")
        << QRect(4, 4, 101, 100) << true << 1 << QRectF(4, 4, 100, 100) << QPointF(54, 54) << 48.0;
    QTest::newRow("thick dial border insets twice its width")
        << QRect(0, 0, 200, 200) << true << 3 << QRectF(0, 0, 200, 200) << QPointF(100, 100) << 94.0;
    QTest::newRow("dial without border insets one pixel")
        << QRect(0, 0, 200, 200) << true << 0 << QRectF(0, 0, 200, 200) << QPointF(100, 100) << 99.0;
    QTest::newRow("no dial, the full square")
        << QRect(10, 20, 200, 200) << false << 1 << QRectF() << QPointF(110, 120) << 100.0;
}

void TestClockFace::analogSquare()
{
    QFETCH(QRect, inner);
    QFETCH(bool, dial);
    QFETCH(int, dialBorder);
    QFETCH(QRectF, dialRect);
    QFETCH(QPointF, centre);
    QFETCH(qreal, radius);
    YClockConfig clock = colouredClock(YClockConfig::Analog);
    clock.part(YPartConfig::Dial).setEnabled(dial);
    clock.part(YPartConfig::Dial).background().setBorder(YBorderConfig(Qt::black, dialBorder));
    // At 00:00:00 every hand is at angle 0.
    const QList<Record> records = paint(clock, inner, QTime(0, 0, 0));

    const QList<Record> dials = ofPart(records, YPartConfig::Dial);
    QCOMPARE(dials.size(), dial ? 1 : 0);
    if (dial) {
        QCOMPARE(dials[0].kind, Record::Ellipse);
        QCOMPARE(dials[0].rect, dialRect);
        QVERIFY(dials[0].transform.isIdentity());
    }

    // 12 hour dots every 30 degrees, 48 minute dots on the other multiples of 6.
    const YPartConfig &hourPart = clock.part(YPartConfig::HourDots);
    const QList<Record> hourDots = ofPart(records, YPartConfig::HourDots);
    QCOMPARE(hourDots.size(), 12);
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(hourDots[i].kind, Record::Rect);
        // An hour dot is a rect of the part's width and length, centred on x 0 and starting at
        // -radius, rotated about the face centre.
        QCOMPARE(hourDots[i].rect, QRectF(-hourPart.width() / 2.0, -radius, hourPart.width(), hourPart.length()));
        QCOMPARE(origin(hourDots[i]), centre);
        QVERIFY(qAbs(hourDots[i].rotation() - 30 * i) < 1e-6);
    }
    const QList<Record> minuteDots = ofPart(records, YPartConfig::MinuteDots);
    QCOMPARE(minuteDots.size(), 48);
    for (const Record &dot : minuteDots) {
        // Minute dots sit on whole multiples of 6 degrees, skipping the 12 hour positions: 60 - 12
        // = 48.
        const int angle = qRound(dot.rotation());
        QVERIFY(qAbs(dot.rotation() - angle) < 1e-6);
        QVERIFY(angle % 6 == 0 && angle % 30 != 0);
        QCOMPARE(dot.rect.top(), -radius);
    }

    // The hour hand is 50 % of the radius long; the central dot sits on the centre.
    const QList<Record> hour = ofPart(records, YPartConfig::HourHand);
    QCOMPARE(origin(hour[0]), centre);
    // With its origin on the centre and pointing up, the hour hand is 3 wide and half the radius
    // long, so y runs from -radius/2 to 0.
    QCOMPARE(hour[0].path.boundingRect(), QRectF(-1.5, -radius / 2, 3, radius / 2));
    const QList<Record> dot = ofPart(records, YPartConfig::CentralDot);
    QCOMPARE(dot[0].kind, Record::Ellipse);
    // The central dot maps to a 2 x 2 square centred on the face centre.
    QCOMPARE(dot[0].transform.map(dot[0].rect).boundingRect(), QRectF(centre - QPointF(1, 1), QSizeF(2, 2)));
}

void TestClockFace::analogHandStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QPolygonF>("outline");
    // Width 10 and 50 % of a radius of 100.
    QTest::newRow("rectangle") << int(YPartConfig::Rectangle)
                               << QPolygonF({{-5, -50}, {5, -50}, {5, 0}, {-5, 0}, {-5, -50}});
    QTest::newRow("triangle") << int(YPartConfig::Triangle) << QPolygonF({{0, -50}, {-5, 0}, {5, 0}, {0, -50}});
    QTest::newRow("losange") << int(YPartConfig::Losange)
                             << QPolygonF({{0, 0}, {-5, -37.5}, {0, -50}, {5, -37.5}, {0, 0}});
    // 7 is not a style, so no minute hand record is expected.
    QTest::newRow("unknown style draws nothing") << 7 << QPolygonF();
}

void TestClockFace::analogHandStyles()
{
    QFETCH(int, style);
    QFETCH(QPolygonF, outline);
    YClockConfig clock = colouredClock(YClockConfig::Analog);
    // Without a dial the radius is the full 100 that the outlines assume.
    clock.part(YPartConfig::Dial).setEnabled(false);
    YPartConfig &hand = clock.part(YPartConfig::MinuteHand);
    hand.setStyle(style);
    hand.setWidth(10);
    hand.setLength(50);
    // At 00:15:00 the minute hand points at 90 degrees.
    const QList<Record> records = ofPart(paint(clock, QRect(0, 0, 200, 200), QTime(0, 15, 0)), YPartConfig::MinuteHand);
    if (outline.isEmpty()) {
        QVERIFY(records.isEmpty());
        return;
    }
    QCOMPARE(records.size(), 1);
    // The path must hold exactly one subpath matching the outline point for point.
    const QList<QPolygonF> polygons = records[0].path.toSubpathPolygons();
    QCOMPARE(polygons.size(), 1);
    QCOMPARE(polygons[0], outline);
    QVERIFY(qAbs(records[0].rotation() - 90) < 1e-6);
}

void TestClockFace::analogPensAndBrushes()
{
    YClockConfig clock(YClockConfig::Analog);
    // A hand with a fill and no border is outlined by a thin black cosmetic line.
    clock.part(YPartConfig::HourHand).background().setBorder(YBorderConfig());
    // A hand with only a border is drawn with a transparent fill.
    clock.part(YPartConfig::MinuteHand).background().setColor(QColor());
    clock.part(YPartConfig::MinuteHand).background().setBorder(YBorderConfig(QColor(1, 2, 3), 4));
    // A part without anything to paint is not drawn although it is enabled.
    clock.part(YPartConfig::HourDots).background().setColor(QColor());
    clock.part(YPartConfig::HourDots).background().setBorder(YBorderConfig());
    const QList<Record> records = paint(clock, QRect(0, 0, 200, 200), QTime(3, 0, 0));

    // The dial, 48 minute dots, 3 hands and the central dot; the 12 hour dots are absent since
    // they have neither fill nor border.
    QCOMPARE(records.size(), 1 + 48 + 3 + 1);
    const Record &dial = records[0];
    QCOMPARE(dial.pen, QPen(QColor(0, 0, 0), 1));
    QCOMPARE(dial.brush, QBrush(QColor(255, 255, 255)));
    // Indices follow draw order: dial 0, minute dots 1 to 48, then the hour hand at 49, minute at
    // 50 and second at 51.
    const Record &hour = records[49];
    QCOMPARE(hour.pen.widthF(), 0.0);
    QVERIFY(hour.pen.isCosmetic());
    QCOMPARE(hour.pen.color(), QColor(Qt::black));
    QCOMPARE(hour.brush, QBrush(QColor(0, 0, 255)));
    const Record &minute = records[50];
    QCOMPARE(minute.pen, QPen(QColor(1, 2, 3), 4));
    QCOMPARE(minute.brush.style(), Qt::SolidPattern);
    // Transparent fill: solid style with alpha 0.
    QCOMPARE(minute.brush.color().alpha(), 0);
    // The second hand has a border colour but width 0: a thin black line.
    const Record &second = records[51];
    QCOMPARE(second.pen, QPen(Qt::black, 0));
}

// Lit second LEDs number second + 1, so 00:00:00 lights one and 23:59:59 all 60; the colon shows
// on odd seconds only.
void TestClockFace::ledFace_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QList<int>>("digits");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("colon");
    QTest::newRow("09:05:07") << QTime(9, 5, 7) << QList<int>{0, 9, 0, 5} << 8 << true;
    QTest::newRow("even second hides the colon") << QTime(9, 5, 6) << QList<int>{0, 9, 0, 5} << 7 << false;
    QTest::newRow("00:00:00") << QTime(0, 0, 0) << QList<int>{0, 0, 0, 0} << 1 << false;
    QTest::newRow("23:59:59") << QTime(23, 59, 59) << QList<int>{2, 3, 5, 9} << 60 << true;
    QTest::newRow("18:42:31") << QTime(18, 42, 31) << QList<int>{1, 8, 4, 2} << 32 << true;
}

void TestClockFace::ledFace()
{
    QFETCH(QTime, time);
    QFETCH(QList<int>, digits);
    QFETCH(int, seconds);
    QFETCH(bool, colon);
    YClockConfig clock = colouredClock(YClockConfig::Gorgy);
    clock.part(YPartConfig::GorgyHour).setWidth(60);
    clock.part(YPartConfig::GorgyMinute).setWidth(60);
    clock.part(YPartConfig::GorgyColon).setWidth(10);
    const QList<Record> records = paint(clock, QRect(0, 0, 400, 400), time);

    // The LED face has 60 minute LEDs, where the analog face has 48 minute dots.
    QCOMPARE(ofPart(records, YPartConfig::Dial).size(), 1);
    QCOMPARE(ofPart(records, YPartConfig::HourDots).size(), 12);
    QCOMPARE(ofPart(records, YPartConfig::MinuteDots).size(), 60);
    const QList<Record> lit = ofPart(records, YPartConfig::SecondHand);
    QCOMPARE(lit.size(), seconds);
    for (int i = 0; i < lit.size(); ++i) {
        QCOMPARE(lit[i].kind, Record::Ellipse);
        // Lit LED i sits at 6 i degrees, starting from the top.
        QVERIFY(qAbs(lit[i].rotation() - 6 * i) < 1e-6);
    }
    QCOMPARE(digitsOf(ofPart(records, YPartConfig::GorgyHour)) + digitsOf(ofPart(records, YPartConfig::GorgyMinute)),
             digits);
    for (const Record &segment : ofPart(records, YPartConfig::GorgyHour))
        QVERIFY(segment.oddEven);
    QCOMPARE(ofPart(records, YPartConfig::GorgyColon).size(), colon ? 2 : 0);
    // Analog parts are not part of this face.
    QVERIFY(ofPart(records, YPartConfig::HourHand).isEmpty());
    QVERIFY(ofPart(records, YPartConfig::CentralDot).isEmpty());
}

void TestClockFace::ledRings_data()
{
    QTest::addColumn<bool>("minutes");
    QTest::addColumn<int>("mw");
    QTest::addColumn<bool>("seconds");
    QTest::addColumn<int>("sw");
    QTest::addColumn<qreal>("minuteTop");
    QTest::addColumn<qreal>("secondTop");
    // A 400 x 400 face with a 10 pixel hour ring: the rings start 10 pixels in.
    QTest::newRow("minutes wider") << true << 8 << true << 4 << 10.0 << 12.0;
    QTest::newRow("seconds wider") << true << 4 << true << 8 << 12.0 << 10.0;
    QTest::newRow("equal") << true << 6 << true << 6 << 10.0 << 10.0;
    // A hidden ring leaves the other at 10 whatever its width; the -1 values are never read.
    QTest::newRow("minutes only") << true << 6 << false << 9 << 10.0 << -1.0;
    QTest::newRow("seconds only") << false << 6 << true << 9 << -1.0 << 10.0;
    QTest::newRow("neither") << false << 6 << false << 9 << -1.0 << -1.0;
}

void TestClockFace::ledRings()
{
    QFETCH(bool, minutes);
    QFETCH(int, mw);
    QFETCH(bool, seconds);
    QFETCH(int, sw);
    QFETCH(qreal, minuteTop);
    QFETCH(qreal, secondTop);
    YClockConfig clock = colouredClock(YClockConfig::Gorgy);
    clock.part(YPartConfig::HourDots).setWidth(10);
    clock.part(YPartConfig::MinuteDots).setWidth(mw);
    clock.part(YPartConfig::MinuteDots).setEnabled(minutes);
    clock.part(YPartConfig::SecondHand).setWidth(sw);
    clock.part(YPartConfig::SecondHand).setEnabled(seconds);
    clock.part(YPartConfig::GorgyHour).setWidth(60);
    clock.part(YPartConfig::GorgyColon).setWidth(10);
    // At 00:00:00 exactly one second LED is lit, at the top.
    const QList<Record> records = paint(clock, QRect(0, 0, 400, 400), QTime(0, 0, 0));

    const QList<Record> hourLeds = ofPart(records, YPartConfig::HourDots);
    QCOMPARE(hourLeds.size(), 12);
    // Hour LED 0 is centred at the top, 200 - 10 / 2 = 195; LED 3 sits at the right edge.
    QCOMPARE(hourLeds[0].transform.mapRect(hourLeds[0].rect), QRectF(195, 0, 10, 10));
    QCOMPARE(hourLeds[3].transform.mapRect(hourLeds[3].rect), QRectF(390, 195, 10, 10));

    const QList<Record> minuteLeds = ofPart(records, YPartConfig::MinuteDots);
    QCOMPARE(minuteLeds.size(), minutes ? 60 : 0);
    if (minutes)
        QCOMPARE(minuteLeds[0].transform.mapRect(minuteLeds[0].rect), QRectF(200 - mw / 2.0, minuteTop, mw, mw));
    const QList<Record> secondLeds = ofPart(records, YPartConfig::SecondHand);
    QCOMPARE(secondLeds.size(), seconds ? 1 : 0);
    if (seconds)
        QCOMPARE(secondLeds[0].transform.mapRect(secondLeds[0].rect), QRectF(200 - sw / 2.0, secondTop, sw, sw));
}

void TestClockFace::ledDigitBoxes()
{
    YClockConfig clock = colouredClock(YClockConfig::Gorgy);
    clock.part(YPartConfig::GorgyHour).setWidth(60);
    clock.part(YPartConfig::GorgyMinute).setWidth(60);
    clock.part(YPartConfig::GorgyColon).setEnabled(false);

    // Without a colon the gap is 2 x (60 + 60) / 6 = 40 pixels.
    QList<Record> records = paint(clock, QRect(0, 0, 400, 400), QTime(12, 34, 56));
    const QList<Record> hours = ofPart(records, YPartConfig::GorgyHour);
    const QList<Record> minutes = ofPart(records, YPartConfig::GorgyMinute);
    // The gap runs from the right edge of the last hour digit to the origin of the first minute
    // digit.
    QCOMPARE(origin(minutes.first()).x() - (origin(hours.last()).x() + 60), 40.0);

    // All rings hidden: the digits use the whole square (here 300 x 300 at x 50).
    for (int type : {YPartConfig::HourDots, YPartConfig::MinuteDots, YPartConfig::SecondHand})
        clock.part(type).setEnabled(false);
    // The 300 x 300 square starts at x 50; with k = (90 + 60) / 6 = 25, the last hour digit ends
    // 25 pixels left of the centre 200 and so starts at 200 - 25 - 90 = 85.
    clock.part(YPartConfig::GorgyHour).setWidth(90);
    records = paint(clock, QRect(0, 0, 400, 300), QTime(12, 34, 57));
    const QList<Record> wide = ofPart(records, YPartConfig::GorgyHour);
    const qreal k = (90 + 60) / 6.0;
    QCOMPARE(origin(wide.last()).x(), 50 + 150 - k - 90);
    // Digits 150 high are centred vertically: 150 - 75 = 75.
    QCOMPARE(origin(wide.last()).y(), 150 - 75.0);
    // A digit width of 90 makes each digit 90 x 150 pixels.
    QCOMPARE(wide.last().transform.mapRect(QRectF(0, 0, 180, 300)).size(), QSizeF(90, 150));
    // Minute digits of width 60 are the 180 pixel cell scaled by 60 / 180.
    QCOMPARE(ofPart(records, YPartConfig::GorgyMinute).first().scale(), 60 / 180.0);
    QVERIFY(ofPart(records, YPartConfig::GorgyColon).isEmpty());
}

QTEST_MAIN(TestClockFace)
#include "tst_clockface.moc"
