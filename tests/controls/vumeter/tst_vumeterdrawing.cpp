/*
 * Tests how the VU meter control draws its scale and bars by painting onto a recording paint
 * device and checking the text, line and rectangle records it keeps; one test paints onto a real
 * image instead. drawScale and drawBars always run computeGeometry first, then call the draw
 * method for the configured orientation through a QPainter on the recorder. labelsOf and
 * labelBoxes rebuild whole labels from text fragments by joining them until the decibel sign
 * closes one. Each test builds a configuration with calibrated and wraps it in a MeterFixture of a
 * chosen size; bar tests feed levels first by emitting the host's ydmTrigger with ids 3 and 4. The
 * checks cover label texts, which labels survive crowding, tick spacing, relief offsets, zone band
 * geometry and colours, bar splitting and clipping.
 */
#include "VUMeterFixture.h"
#include "YRecordingPaintDevice.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

using Record = YRecordingPaintDevice::Record;

// Qt Test class: each private slot is a test, and a slot with a _data twin runs once for each row
// that twin adds.
class TestVUMeterDrawing : public QObject
{
    Q_OBJECT

private slots:
    void labelTexts_data();
    void labelTexts();
    void minEndLabel_data();
    void minEndLabel();
    void defaultScene_data();
    void defaultScene();
    void graduationStopsAt96();
    void graduationSetting();
    void ticksNeverCrowd();
    void keptLabels_data();
    void keptLabels();
    void labelsNeverOverlap();
    void relief();
    void withoutLabels();
    void zoneBands_data();
    void zoneBands();
    void bars_data();
    void bars();
    void ledBars_data();
    void ledBars();
    void barsAreClipped();
};

namespace {

// The suffix every label must end with. labelsOf and labelBoxes use it to find where a label ends,
// and valueOf relies on it plus the space before it being the last two characters.
const QString db = QStringLiteral("\u33C8");

// What one drawScale call produced: the raw records, plus the labels rebuilt from them.
struct Scene
{
    // Every record the painter produced, in the order it was drawn.
    QList<Record> records;
    // The label texts in drawing order.
    QStringList labels;
};

// A label may arrive in pieces (one per font it needs); every label ends with the decibel sign.
QStringList labelsOf(const QList<Record> &records)
{
    // Labels are collected in the order their closing fragment was drawn.
    QStringList labels;
    // Fragments are joined here until one ends with the sign.
    QString pending;
    for (const Record &record : records) {
        // Lines and rectangles drawn between two fragments do not break a label; only text records
        // are joined.
        if (record.kind != Record::Text)
            continue;
        pending += record.text;
        // A fragment without the sign waits for the next one. A trailing run that never gets the
        // sign is dropped when the loop ends.
        if (pending.endsWith(db)) {
            labels << pending;
            pending.clear();
        }
    }
    return labels;
}

// With relief, pass 0 and then pass 1 are drawn with passes = 2. Without it, only pass 1 is drawn
// with passes = 1, so the single pass uses the same index as the last relief pass.
Scene drawScale(YVUMeterControl *meter, bool relief = false)
{
    // The draw methods work from the geometry this sets up, so it must come before any drawing.
    meter->computeGeometry();
    // The recording surface has the size of the widget's parent.
    YRecordingPaintDevice device(meter->parentWidget()->size());
    QPainter painter(&device);
    const bool horizontal = meter->stateConfig().vuMeter().orientation() == YVUMeterConfig::Horizontal;
    const int passes = relief ? 2 : 1;
    // Both values stop the loop at pass 2; only the start changes: 0 for relief, 1 for a plain
    // scale.
    for (int pass = 2 - passes; pass < 2; ++pass) {
        if (horizontal)
            meter->drawHorizontalScale(&painter, 0, pass, passes);
        else
            meter->drawVerticalScale(&painter, 0, pass, passes);
    }
    // The painter is ended before the records are read, so the painting is finished when they are
    // collected.
    painter.end();
    return {device.records(), labelsOf(device.records())};
}

// Same setup as drawScale, but draws the bars and returns only the rectangle records.
QList<Record> drawBars(YVUMeterControl *meter)
{
    meter->computeGeometry();
    YRecordingPaintDevice device(meter->parentWidget()->size());
    QPainter painter(&device);
    if (meter->stateConfig().vuMeter().orientation() == YVUMeterConfig::Horizontal)
        meter->drawHorizontalBars(&painter, nullptr);
    else
        meter->drawVerticalBars(&painter, nullptr);
    painter.end();
    // Only rectangle records are kept, so a test indexes bar parts directly.
    return device.records(Record::Rect);
}

// The outlines of the labels as drawn, one rectangle per label, in the given
// pen colour (a relief scale draws every label twice).
QList<QRectF> labelBoxes(const QList<Record> &records, const QColor &colour)
{
    // Each finished label adds one box. The boxes are in drawing order, like labelsOf.
    QList<QRectF> boxes;
    QString pending;
    QRectF box;
    for (const Record &record : records) {
        // Filtering by pen colour keeps the black and white relief passes apart, so a label is
        // never compared with its own offset copy.
        if (record.kind != Record::Text || record.pen.color() != colour)
            continue;
        pending += record.text;
        // Joining a null QRectF with another rectangle gives that rectangle, so the first fragment
        // starts the box and later fragments widen it.
        box |= record.mapped().boundingRect();
        if (pending.endsWith(db)) {
            boxes << box;
            pending.clear();
            // Reset to a null rectangle so the next label's box starts fresh.
            box = QRectF();
        }
    }
    return boxes;
}

// The decibel value of a graduation label ("-7.5 ㏈").
double valueOf(const QString &label)
{
    return label.left(label.size() - 2).toDouble();
}

// Positions along the axis of the graduation ticks, which cross the axis.
QList<double> tickPositions(const QList<Record> &records, bool horizontal)
{
    // Horizontal meters keep vertical lines (x1 == x2) and vertical meters keep horizontal ones.
    // Lines that run along the axis, such as a base line, are left out.
    QList<double> positions;
    for (const Record &record : records) {
        if (record.kind != Record::Line)
            continue;
        const QLineF &line = record.line;
        // Exact floating-point equality: only lines drawn perfectly across the axis count as
        // ticks.
        if (horizontal && line.x1() == line.x2())
            positions << line.x1();
        if (!horizontal && line.y1() == line.y2())
            positions << line.y1();
    }
    // Sorted and de-duplicated, so a tick drawn on both sides, or in several pieces at the same
    // position, counts once.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

// Starts from the fixture's meterConfig for the orientation and channel, then sets the display
// type and the min, zero and max levels the tests vary.
YVUMeterConfig calibrated(int orientation, int channel, int min, int zero, int max, int type)
{
    YVUMeterConfig meter = meterConfig(orientation, channel);
    meter.setType(type);
    meter.setMin(min);
    meter.setZero(zero);
    meter.setMax(max);
    return meter;
}

} // namespace

// Labels show at most one decimal and drop a trailing .0. For example, -2.96 rounds to -3.0 and
// prints as -3.
void TestVUMeterDrawing::labelTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("-12") << -12.0 << QString("-12 " + db);
    QTest::newRow("-1.5") << -1.5 << QString("-1.5 " + db);
    QTest::newRow("-6.0") << -6.0 << QString("-6 " + db);
    QTest::newRow("10") << 10.0 << QString("10 " + db);
    QTest::newRow("-100") << -100.0 << QString("-100 " + db);
    QTest::newRow("rounded") << -2.96 << QString("-3 " + db);
}

void TestVUMeterDrawing::labelTexts()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // dbLabel is static, so no widget is needed here.
    QCOMPARE(YVUMeterControl::dbLabel(value), text);
}

void TestVUMeterDrawing::minEndLabel_data()
{
    // Following that ratio, -39000 is 31.2 steps of 1.5, giving -46.8. From -48 dB down (-40000
    // and -50000) the expected min-end label is no longer a number.
    QTest::addColumn<int>("min");
    QTest::addColumn<QString>("text");

    // A linear input with half at -5000: 1250 levels per 1.5 dB.
    QTest::newRow("-12 dB") << -10000 << QString("-12 " + db);
    QTest::newRow("-1.5 dB") << -1250 << QString("-1.5 " + db);
    QTest::newRow("-46.8 dB") << -39000 << QString("-46.8 " + db);
    QTest::newRow("-48 dB") << -40000 << QString("-\u221E " + db);
    QTest::newRow("-60 dB") << -50000 << QString("-\u221E " + db);
}

void TestVUMeterDrawing::minEndLabel()
{
    QFETCH(int, min);
    QFETCH(QString, text);
    for (int orientation : {YVUMeterConfig::Horizontal, YVUMeterConfig::Vertical}) {
        const bool horizontal = orientation == YVUMeterConfig::Horizontal;
        // Only min varies. Zero and max are both 0, on a meter long enough along its axis to hold
        // the labels.
        MeterFixture fixture(calibrated(orientation, YVUMeterConfig::Left, min, 0, 0, YVUMeterConfig::Linear),
                             horizontal ? QSize(1200, 100) : QSize(200, 1200));
        const Scene scene = drawScale(fixture.widget);
        QVERIFY(!scene.labels.isEmpty());
        // The min-end label is drawn first in both orientations.
        QCOMPARE(scene.labels.first(), text);
    }
}

void TestVUMeterDrawing::defaultScene_data()
{
    // graduation is passed to setGraduation, and multiple is the step every graduation label value
    // must fall on.
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("graduation");
    QTest::addColumn<double>("multiple");

    // With room, any tenth may be labelled; the setting 0 allows halves only.
    QTest::newRow("horizontal left") << int(YVUMeterConfig::Horizontal) << int(YVUMeterConfig::Left) << QSize(1200, 100)
                                     << -1 << 0.1;
    QTest::newRow("horizontal stereo") << int(YVUMeterConfig::Horizontal) << int(YVUMeterConfig::Stereo)
                                       << QSize(2000, 120) << -1 << 0.1;
    QTest::newRow("vertical right") << int(YVUMeterConfig::Vertical) << int(YVUMeterConfig::Right) << QSize(200, 1000)
                                    << -1 << 0.1;
    QTest::newRow("vertical stereo") << int(YVUMeterConfig::Vertical) << int(YVUMeterConfig::Stereo) << QSize(200, 800)
                                     << -1 << 0.1;
    // The two graduation-0 rows expect only multiples of 0.5.
    QTest::newRow("vertical right, halves")
        << int(YVUMeterConfig::Vertical) << int(YVUMeterConfig::Right) << QSize(200, 1000) << 0 << 0.5;
    QTest::newRow("horizontal left, halves")
        << int(YVUMeterConfig::Horizontal) << int(YVUMeterConfig::Left) << QSize(3000, 100) << 0 << 0.5;
}

void TestVUMeterDrawing::defaultScene()
{
    QFETCH(int, orientation);
    QFETCH(int, channel);
    QFETCH(QSize, size);
    QFETCH(int, graduation);
    QFETCH(double, multiple);

    // min -10000, half -5000, zero 0, max 0 on a linear display.
    YVUMeterConfig config = calibrated(orientation, channel, -10000, 0, 0, YVUMeterConfig::Linear);
    config.setGraduation(graduation);
    MeterFixture fixture(config, size);
    const Scene scene = drawScale(fixture.widget);
    // More than the two end labels must be drawn.
    QVERIFY(scene.labels.size() > 3);
    // The min end comes first: -10000 is 8 steps of 1250, and 8 × 1.5 = 12.
    QCOMPARE(scene.labels.at(0), QString("-12 " + db));
    // No max-end label: the 0 dB label is the only one at the max end.
    QCOMPARE(scene.labels.at(1), QString("0 " + db));
    // A second "0" label would mean the graduation repeated the 0 dB label.
    QCOMPARE(scene.labels.count(QString("0 " + db)), 1);
    // Labels after the first two belong to the graduation.
    for (const QString &label : scene.labels.mid(2)) {
        QVERIFY2(!label.contains(QStringLiteral(".0")), qPrintable(label));
        const double value = valueOf(label);
        QVERIFY2(value > -12 && value < 0, qPrintable(label));
        // The value must be a whole number of steps within 1e-6. For example, -7.5 / 0.5 = -15
        // passes, but -7.3 / 0.5 = -14.6 fails.
        QVERIFY2(std::fabs(value / multiple - std::round(value / multiple)) < 1e-6, qPrintable(label));
    }
    // Whole decibels all have room on a meter this long, but for the ones
    // that would touch the min-end label or the 0 dB label at the max end.
    for (int value = -10; value <= -2; ++value)
        QVERIFY2(scene.labels.contains(YVUMeterControl::dbLabel(value)), qPrintable(QString::number(value)));
    // Labels in the label font, transparent behind them.
    for (const Record &record : scene.records) {
        // Every text record is checked, so no label may use another pen colour.
        if (record.kind == Record::Text)
            QCOMPARE(record.pen.color(), QColor(Qt::black));
    }
}

void TestVUMeterDrawing::graduationStopsAt96()
{
    // -120 dB at the min end on a linear display: the graduation ends at -96.
    MeterFixture fixture(
        calibrated(YVUMeterConfig::Horizontal, YVUMeterConfig::Left, -100000, 0, 0, YVUMeterConfig::Linear),
        QSize(4000, 100));
    const Scene scene = drawScale(fixture.widget);
    // -100000 is 80 steps of 1.5, so the min end is at -120 dB and its label is not a number.
    QCOMPARE(scene.labels.first(), QString("-\u221E " + db));
    // Starts at 0 and skips the two end labels with mid(2); the non-numeric min-end label would
    // otherwise read as 0 anyway.
    double lowest = 0;
    for (const QString &label : scene.labels.mid(2))
        lowest = qMin(lowest, valueOf(label));
    // The lowest graduation label lies within [-96, -90].
    QVERIFY(lowest >= -96);
    QVERIFY(lowest <= -90);
    // No tick left of the -96 dB position, besides the base line's end tick.
    const QRectF m = fixture.widget->meterRect();
    // Matches how a value is placed on a horizontal meter: scaleToRatio gives its fraction,
    // counted from the right end with 1 - ratio, then floored to a whole pixel from the left.
    const double at96 =
        m.left() + std::floor(m.width() * (1 - fixture.widget->stateConfig().vuMeter().scaleToRatio(-96)));
    const QList<double> ticks = tickPositions(scene.records, true);
    // The first tick is the base line's end tick at the meter's left edge. Every other tick must
    // lie at or right of the -96 dB position.
    QCOMPARE(ticks.first(), m.left());
    QVERIFY(ticks.at(1) >= at96);
}

void TestVUMeterDrawing::graduationSetting()
{
    YVUMeterConfig config =
        calibrated(YVUMeterConfig::Horizontal, YVUMeterConfig::Left, -40000, 0, 0, YVUMeterConfig::Linear);
    // A graduation of 6 allows only multiples of 6 as labels.
    config.setGraduation(6);
    MeterFixture fixture(config, QSize(3000, 100));
    const Scene scene = drawScale(fixture.widget);
    QStringList graduation = scene.labels.mid(2);
    // -40000 puts the min end at -48 dB, leaving -6 through -42 as room for multiples of 6 between
    // the ends.
    QVERIFY(graduation.size() >= 5);
    for (const QString &label : graduation)
        QVERIFY2(std::fmod(valueOf(label), 6) == 0, qPrintable(label));
    // Values between them still get ticks.
    QVERIFY(tickPositions(scene.records, true).size() > 3 * graduation.size());
}

void TestVUMeterDrawing::ticksNeverCrowd()
{
    for (int orientation : {YVUMeterConfig::Horizontal, YVUMeterConfig::Vertical}) {
        const bool horizontal = orientation == YVUMeterConfig::Horizontal;
        // Holds the previous length's tick count. 0 means no previous length yet.
        double lastGaps = 0;
        // Lengths shrink by a quarter with integer division: 1600, 1200, 900, 675, 506, 379, 284,
        // 213, 159, 119, 89, 66. The next value, 49, ends the loop.
        for (int length = 1600; length >= 60; length = length * 3 / 4) {
            MeterFixture fixture(
                calibrated(orientation, YVUMeterConfig::Left, -30000, 0, 0, YVUMeterConfig::Logarithmic),
                horizontal ? QSize(length, 100) : QSize(160, length));
            const Scene scene = drawScale(fixture.widget);
            const QList<double> ticks = tickPositions(scene.records, horizontal);
            QVERIFY(ticks.size() >= 2);
            // The end ticks aside, no two ticks lie within n + 1 = 2 pixels.
            for (int i = 2; i < ticks.size() - 1; ++i)
                QVERIFY2(ticks.at(i) - ticks.at(i - 1) >= 2,
                         qPrintable(QStringLiteral("%1 at %2").arg(length).arg(ticks.at(i))));
            // Shorter meters carry fewer ticks.
            if (lastGaps > 0)
                QVERIFY(ticks.size() <= lastGaps);
            lastGaps = ticks.size();
        }
    }
}

void TestVUMeterDrawing::keptLabels_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("zero");
    QTest::addColumn<QString>("labels");

    // The min end at -12 dB, on stereo meters. The ends and 0 dB always stay;
    // the graduation keeps what has room beside them, whole decibels first.
    const int h = YVUMeterConfig::Horizontal;
    const int v = YVUMeterConfig::Vertical;
    QTest::newRow("horizontal 830, the example") << h << QSize(830, 130) << 0 << QString("-12 0 -3 -6 -9");
    QTest::newRow("horizontal 400") << h << QSize(400, 100) << 0 << QString("-12 0 -3 -6 -9");
    QTest::newRow("horizontal 200") << h << QSize(200, 60) << 0 << QString("-12 0 -3 -6 -9");
    QTest::newRow("horizontal 600, 0 dB inside") << h << QSize(600, 100) << -2000 << QString("-16 0 -6 -9");
    QTest::newRow("vertical 400") << v << QSize(120, 400) << 0 << QString("-12 0 -1 -2 -3 -4 -5 -6 -7 -8 -9 -10 -11");
    // With 0 dB inside the scale, the value 4 appears second, before the "0" label.
    QTest::newRow("vertical 150, 0 dB inside") << v << QSize(100, 150) << -2000 << QString("-16 4 0 2 -3 -6 -9 -12");
}

void TestVUMeterDrawing::keptLabels()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(int, zero);
    QFETCH(QString, labels);

    MeterFixture fixture(calibrated(orientation, YVUMeterConfig::Stereo, -10000, zero, 0, YVUMeterConfig::Linear),
                         size);
    const Scene scene = drawScale(fixture.widget);
    // Joining with spaces and then removing every " " plus sign pair turns the labels into a list
    // like "-12 0 -3".
    QCOMPARE(scene.labels.join(QLatin1Char(' ')).remove(" " + db), labels);
}

// Wherever a label would touch its neighbour, one of them is left out: no
// two labels overlap, at any length, in either pass of a relief scale.
void TestVUMeterDrawing::labelsNeverOverlap()
{
    for (int orientation : {YVUMeterConfig::Horizontal, YVUMeterConfig::Vertical}) {
        const bool horizontal = orientation == YVUMeterConfig::Horizontal;
        for (int zero : {0, -2000, -10000}) {
            for (bool relief : {false, true}) {
                // Lengths shrink by an eighth with integer division, down to the last value that
                // is at least 60.
                for (int length = 2000; length >= 60; length = length * 7 / 8) {
                    YVUMeterConfig config =
                        calibrated(orientation, YVUMeterConfig::Stereo, -10000, zero, 0, YVUMeterConfig::Linear);
                    config.setRelief(relief);
                    MeterFixture fixture(config, horizontal ? QSize(length, 100) : QSize(120, length));
                    const Scene scene = drawScale(fixture.widget, relief);
                    const QString where = QStringLiteral("%1 %2, 0 dB at %3%4: %5")
                                              .arg(horizontal ? "horizontal" : "vertical")
                                              .arg(length)
                                              .arg(zero)
                                              .arg(relief ? ", relief" : "")
                                              .arg(scene.labels.join(", "));
                    // labelPointSize at 0 or below means no labels were drawn. Otherwise the 0 dB
                    // label must have survived the pruning.
                    if (fixture.widget->labelPointSize() > 0)
                        QVERIFY2(scene.labels.contains(QString("0 " + db)), qPrintable(where));
                    // Boxes are compared only within one colour, because the white pass is offset
                    // from the black one by a pixel and would overlap it.
                    for (const QColor &colour : {QColor(Qt::black), QColor(Qt::white)}) {
                        const QList<QRectF> boxes = labelBoxes(scene.records, colour);
                        // Each pair is checked once, with j < i. QRectF::intersects needs an
                        // overlapping area, so boxes that only share an edge pass.
                        for (int i = 0; i < boxes.size(); ++i) {
                            for (int j = 0; j < i; ++j)
                                QVERIFY2(!boxes.at(i).intersects(boxes.at(j)), qPrintable(where));
                        }
                    }
                }
            }
        }
    }
}

void TestVUMeterDrawing::relief()
{
    for (int orientation : {YVUMeterConfig::Horizontal, YVUMeterConfig::Vertical}) {
        const bool horizontal = orientation == YVUMeterConfig::Horizontal;
        MeterFixture fixture(calibrated(orientation, YVUMeterConfig::Stereo, -10000, -2000, 0, YVUMeterConfig::Linear),
                             horizontal ? QSize(900, 120) : QSize(200, 900));
        const Scene scene = drawScale(fixture.widget, true);
        QList<QLineF> white;
        QList<QLineF> black;
        QList<QPointF> whiteText;
        QList<QPointF> blackText;
        for (const Record &record : scene.records) {
            // Lines and text are split by pen colour into the white and black passes, keeping the
            // drawing order within each.
            if (record.kind == Record::Line)
                (record.pen.color() == Qt::white ? white : black) << record.line;
            if (record.kind == Record::Text)
                (record.pen.color() == Qt::white ? whiteText : blackText) << record.position;
        }
        QVERIFY(!black.isEmpty());
        // Both passes must draw the same number of lines, so that they can be paired by index
        // below.
        QCOMPARE(white.size(), black.size());
        // The white pass lies one pixel right of and below the black one.
        for (int i = 0; i < black.size(); ++i)
            QCOMPARE(white.at(i).translated(-1, -1), black.at(i));
        QVERIFY(!blackText.isEmpty());
        QCOMPARE(whiteText.size(), blackText.size());
        for (int i = 0; i < blackText.size(); ++i)
            QCOMPARE(whiteText.at(i) - QPointF(1, 1), blackText.at(i));
        // The zone bands go under the relief, once.
        QCOMPARE(scene.records.first().kind, Record::Rect);
        // A second draw without relief draws only pass 1. The relief scene must hold exactly twice
        // as many labels.
        QCOMPARE(scene.labels.size(), 2 * labelsOf(drawScale(fixture.widget).records).size());
    }
}

void TestVUMeterDrawing::withoutLabels()
{
    for (int orientation : {YVUMeterConfig::Horizontal, YVUMeterConfig::Vertical}) {
        YVUMeterConfig config = calibrated(orientation, YVUMeterConfig::Left, -10000, -2000, 0, YVUMeterConfig::Linear);
        // Font size 0 should remove every label but leave the bands and ticks.
        config.setFontSize(0);
        MeterFixture fixture(config, QSize(600, 600));
        const Scene scene = drawScale(fixture.widget);
        QVERIFY(scene.labels.isEmpty());
        QVERIFY(!scene.records.isEmpty());
        int rects = 0;
        int lines = 0;
        for (const Record &record : scene.records) {
            QVERIFY(record.kind != Record::Text);
            rects += record.kind == Record::Rect;
            lines += record.kind == Record::Line;
        }
        // A Left meter with 0 dB at -2000 has one red and one yellow band on its near side only.
        QCOMPARE(rects, 2);
        QVERIFY(lines > 10);
    }
}

void TestVUMeterDrawing::zoneBands_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("channel");

    QTest::newRow("horizontal left") << int(YVUMeterConfig::Horizontal) << int(YVUMeterConfig::Left);
    QTest::newRow("horizontal right") << int(YVUMeterConfig::Horizontal) << int(YVUMeterConfig::Right);
    QTest::newRow("horizontal stereo") << int(YVUMeterConfig::Horizontal) << int(YVUMeterConfig::Stereo);
    QTest::newRow("vertical left") << int(YVUMeterConfig::Vertical) << int(YVUMeterConfig::Left);
    QTest::newRow("vertical right") << int(YVUMeterConfig::Vertical) << int(YVUMeterConfig::Right);
    QTest::newRow("vertical stereo") << int(YVUMeterConfig::Vertical) << int(YVUMeterConfig::Stereo);
}

void TestVUMeterDrawing::zoneBands()
{
    QFETCH(int, orientation);
    QFETCH(int, channel);

    const bool horizontal = orientation == YVUMeterConfig::Horizontal;
    // 0 dB at -2000 and -3 dB at -3000 with half at -5000 on a linear input.
    MeterFixture fixture(calibrated(orientation, channel, -10000, -2000, 0, YVUMeterConfig::Linear),
                         horizontal ? QSize(800, 120) : QSize(200, 800));
    const Scene scene = drawScale(fixture.widget);
    YVUMeterControl *meter = fixture.widget;
    const QRectF m = meter->meterRect();
    // zeroPosition is the 0 dB coordinate along the axis, and tickLength is the band thickness
    // across it.
    const double z = meter->zeroPosition();
    const double t = meter->tickLength();
    const double ratio = meter->stateConfig().vuMeter().scaleToRatio(-3.0);
    // The -3 dB position: measured from the left with 1 - ratio on a horizontal meter, and from
    // the top with ratio on a vertical one.
    const double yellow = horizontal ? m.left() + m.width() * (1 - ratio) : m.top() + m.height() * ratio;

    QList<QRectF> expected;
    // Left draws only the near side (top or left), Right only the far side (bottom or right), and
    // Stereo both.
    const bool nearSide = channel != YVUMeterConfig::Right;
    const bool farSide = channel != YVUMeterConfig::Left;
    // Vertical bands pass to before from, so the rectangle's top is the position higher on screen.
    const auto bands = [&](double from, double to) {
        if (horizontal) {
            if (nearSide)
                expected << QRectF(QPointF(from, m.top()), QPointF(to, m.top() + t));
            if (farSide)
                expected << QRectF(QPointF(from, m.bottom() - t), QPointF(to, m.bottom()));
        } else {
            if (nearSide)
                expected << QRectF(QPointF(m.left(), to), QPointF(m.left() + t, from));
            if (farSide)
                expected << QRectF(QPointF(m.right() - t, to), QPointF(m.right(), from));
        }
    };
    // Red from 0 dB to the max end comes first, then yellow from -3 dB to 0 dB. This order must
    // match the drawn order, since rectangles are compared by index.
    bands(z, horizontal ? m.right() : m.top());
    bands(yellow, z);

    const QList<Record> rects = [&] {
        QList<Record> found;
        for (const Record &record : scene.records) {
            if (record.kind == Record::Rect)
                found << record;
        }
        return found;
    }();
    QCOMPARE(rects.size(), expected.size());
    // The first half of the rectangles are red. For example, stereo draws 4, so indices 0 and 1
    // are red and 2 and 3 are yellow.
    const int perZone = expected.size() / 2;
    for (int i = 0; i < rects.size(); ++i) {
        const bool red = i < perZone;
        QCOMPARE(rects.at(i).rect, expected.at(i));
        QCOMPARE(rects.at(i).brush.color(), QColor(red ? Qt::red : Qt::yellow));
        QCOMPARE(rects.at(i).pen.color(), QColor(red ? Qt::darkRed : Qt::darkYellow));
        QCOMPARE(rects.at(i).pen.widthF(), 1.0);
    }
    // 0 dB is labelled and has its full tick.
    QVERIFY(scene.labels.contains(QString("0 " + db)));
    // A tick must sit exactly at the zero position, using the exact match tickPositions keeps.
    QVERIFY(tickPositions(scene.records, horizontal).contains(z));
}

void TestVUMeterDrawing::bars_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("relief");

    QTest::newRow("horizontal left") << int(YVUMeterConfig::Horizontal) << int(YVUMeterConfig::Left)
                                     << int(YVUMeterConfig::Block) << true;
    QTest::newRow("horizontal stereo") << int(YVUMeterConfig::Horizontal) << int(YVUMeterConfig::Stereo)
                                       << int(YVUMeterConfig::Analog) << false;
    QTest::newRow("vertical right") << int(YVUMeterConfig::Vertical) << int(YVUMeterConfig::Right)
                                    << int(YVUMeterConfig::Digital) << true;
    QTest::newRow("vertical stereo") << int(YVUMeterConfig::Vertical) << int(YVUMeterConfig::Stereo)
                                     << int(YVUMeterConfig::Block) << false;
}

void TestVUMeterDrawing::bars()
{
    QFETCH(int, orientation);
    QFETCH(int, channel);
    QFETCH(int, style);
    QFETCH(bool, relief);

    const bool horizontal = orientation == YVUMeterConfig::Horizontal;
    YVUMeterConfig config = calibrated(orientation, channel, -10000, -2000, 0, YVUMeterConfig::Linear);
    config.setStyle(style);
    config.setRelief(relief);
    MeterFixture fixture(config, horizontal ? QSize(800, 120) : QSize(200, 800));
    YVUMeterControl *meter = fixture.widget;
    const bool stereo = channel == YVUMeterConfig::Stereo;

    // At max: red from the max end to 0 dB, yellow to -3 dB, green to the min end.
    emit fixture.host.ydmTrigger(3, 0);
    emit fixture.host.ydmTrigger(4, 0);
    QList<Record> rects = drawBars(meter);
    // Three parts per bar (red, yellow, green): 3 for one channel, 6 for stereo.
    QCOMPARE(rects.size(), stereo ? 6 : 3);
    const double z = meter->zeroPosition();
    const double ratio = meter->stateConfig().vuMeter().scaleToRatio(-3.0);
    for (int bar = 0; bar < (stereo ? 2 : 1); ++bar) {
        const QRectF b = bar == 0 ? meter->barRect1() : meter->barRect2();
        const QRectF b1 = meter->barRect1();
        // Computed from barRect1 even for the second bar, so both bars are expected to share the
        // same extent along the axis.
        const double yellow = horizontal ? b1.left() + b1.width() * (1 - ratio) : b1.top() + b1.height() * ratio;
        const auto part = [&](double from, double to) {
            // The corners are given in either order here; the comparison below normalizes both
            // rectangles.
            return horizontal ? QRectF(QPointF(to, b.top()), QPointF(from, b.bottom()))
                              : QRectF(QPointF(b.left(), from), QPointF(b.right(), to));
        };
        const QList<QRectF> expected{part(horizontal ? b.right() : b.top(), z), part(z, yellow),
                                     part(yellow, horizontal ? b.left() : b.bottom())};
        const QList<QColor> brushes{Qt::red, Qt::yellow, Qt::green};
        const QList<QColor> pens{Qt::darkRed, Qt::darkYellow, Qt::darkGreen};
        for (int zone = 0; zone < 3; ++zone) {
            // Rectangles come bar by bar, with red, yellow and green inside each bar. Stereo bar 1
            // therefore starts at index 3.
            const Record &record = rects.at(3 * bar + zone);
            QCOMPARE(record.rect.normalized(), expected.at(zone).normalized());
            QCOMPARE(record.brush.color(), brushes.at(zone));
            QCOMPARE(record.pen.color(), pens.at(zone));
            // An explicit pen width: 1 for the relief, else a cosmetic one-pixel line.
            QCOMPARE(record.pen.widthF(), relief ? 1.0 : 0.0);
        }
    }

    // At min nothing is lit: an empty green rectangle at the min end.
    emit fixture.host.ydmTrigger(3, -10000);
    emit fixture.host.ydmTrigger(4, -10000);
    rects = drawBars(meter);
    QCOMPARE(rects.size(), stereo ? 2 : 1);
    for (const Record &record : rects) {
        QCOMPARE(record.brush.color(), QColor(Qt::green));
        // The green rectangle has zero length along the axis and is anchored at the min end:
        // barRect1's left when horizontal, its bottom when vertical.
        QVERIFY(horizontal ? record.rect.width() == 0 : record.rect.height() == 0);
        QCOMPARE(horizontal ? record.rect.left() : record.rect.bottom(),
                 horizontal ? meter->barRect1().left() : meter->barRect1().bottom());
    }
}

void TestVUMeterDrawing::ledBars_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("ledSize");
    QTest::addColumn<int>("level");

    QTest::newRow("vertical at max") << int(YVUMeterConfig::Vertical) << 6 << 0;
    // The ledSize values vary the segment size that ledSegment derives.
    QTest::newRow("vertical halfway") << int(YVUMeterConfig::Vertical) << 2 << -4321;
    QTest::newRow("horizontal at max") << int(YVUMeterConfig::Horizontal) << 30 << 0;
    QTest::newRow("horizontal halfway") << int(YVUMeterConfig::Horizontal) << 7 << -4321;
}

void TestVUMeterDrawing::ledBars()
{
    QFETCH(int, orientation);
    QFETCH(int, ledSize);
    QFETCH(int, level);

    const bool horizontal = orientation == YVUMeterConfig::Horizontal;
    YVUMeterConfig config = calibrated(orientation, YVUMeterConfig::Stereo, -10000, -2000, 0, YVUMeterConfig::Linear);
    config.setStyle(YVUMeterConfig::Led);
    config.setLedSize(ledSize);
    MeterFixture fixture(config, horizontal ? QSize(800, 120) : QSize(200, 800));
    emit fixture.host.ydmTrigger(3, short(level));
    emit fixture.host.ydmTrigger(4, short(level));
    const QList<Record> rects = drawBars(fixture.widget);
    // At least one lit part per stereo bar.
    QVERIFY(rects.size() >= 2);
    // The grid step the LED parts must line up with. Lit part ends must be whole multiples of it.
    const int step = YVUMeterControl::ledSegment(ledSize);
    for (int i = 0; i < rects.size(); ++i) {
        const Record &record = rects.at(i);
        // The first half of the rectangles belong to the first bar, the rest to the second.
        const QRectF bar = i < rects.size() / 2 ? fixture.widget->barRect1() : fixture.widget->barRect2();
        // Every lit part ends on the segment grid counted from the min end.
        const double end = horizontal ? record.rect.right() - bar.left() : record.rect.top() - bar.top() + 1;
        QVERIFY2(std::fmod(end, step) == 0, qPrintable(QString::number(end)));
        // LED parts are filled with a texture brush instead of a zone colour and get a cosmetic
        // dark green outline.
        QCOMPARE(record.brush.style(), Qt::TexturePattern);
        QCOMPARE(record.pen.color(), QColor(Qt::darkGreen));
        QCOMPARE(record.pen.widthF(), 0.0);
    }
}

void TestVUMeterDrawing::barsAreClipped()
{
    // A level above max on a linear display lies beyond the bar's max end;
    // nothing of it reaches the border.
    for (int orientation : {YVUMeterConfig::Horizontal, YVUMeterConfig::Vertical}) {
        const bool horizontal = orientation == YVUMeterConfig::Horizontal;
        YVUMeterConfig config = calibrated(orientation, YVUMeterConfig::Left, -10000, -2000, 0, YVUMeterConfig::Linear);
        // Setting Linear again leaves the type unchanged from what calibrated already set.
        config.setType(YVUMeterConfig::Linear);
        const QSize size = horizontal ? QSize(400, 100) : QSize(100, 400);
        MeterFixture fixture(config, size, 10);
        fixture.widget->resize(size);
        fixture.widget->setActive(true, true);
        // 5000 is above max (0), so the computed level lies past the bar's max end.
        emit fixture.host.ydmTrigger(3, 5000);
        // The white fill gives a known background, so a red pixel can only come from the bar.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        fixture.widget->paintState(&painter, nullptr);
        painter.end();
        const QRectF bar = fixture.widget->barRect1();
        // Inside the bar near its max end it is red; in the border beyond it is not.
        const QPoint inside = horizontal ? QPoint(int(bar.right()) - 2, int(bar.center().y()))
                                         : QPoint(int(bar.center().x()), int(bar.top()) + 2);
        const QPoint beyond = horizontal ? QPoint(int(bar.right()) + 4, int(bar.center().y()))
                                         : QPoint(int(bar.center().x()), int(bar.top()) - 4);
        QCOMPARE(QColor(image.pixel(inside)), QColor(Qt::red));
        QVERIFY(QColor(image.pixel(beyond)) != QColor(Qt::red));
    }
}

// QTEST_MAIN supplies main(), which runs every test slot. The .moc include that follows is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestVUMeterDrawing)
#include "tst_vumeterdrawing.moc"
