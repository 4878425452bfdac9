/*
 * Qt Test cases for editing helpers: snapping a moved or resized rectangle to other targets and to
 * the screen borders, drag payload encoding, widget stack log lines, and the default state built
 * for each kind. Each name_data slot declares columns and rows, QtTest runs the slot of the same
 * name once per row, QFETCH reads the inputs and QTEST compares results against the named expected
 * column. All snapping rows share the Area size and, unless a row supplies its own list, the
 * single target B.
 */
#include "YConfigHandler.h"
#include "YDragData.h"
#include "YSnapping.h"
#include "YStateConfig.h"
#include "YStateDefaults.h"
#include "YWidgetStack.h"

#include <QTest>

// Registers the target list with Qt's meta-type system; without it addColumn and QFETCH cannot
// carry QList<YSnapping::Target> as a column.
Q_DECLARE_METATYPE(QList<YSnapping::Target>)

namespace {
// Screen size given to the snapping calls; the expected results treat x 0 and 1000 and y 0 and 800
// as the four borders.
const QSize Area(1000, 800);
// Shared target spanning x 100 to 200 and y 100 to 150; the expected values take right and bottom
// edges as x + width and y + height.
const YSnapping::Target B{QStringLiteral("B"), QRect(100, 100, 100, 50)};
}

// QTest picks up private slots as test functions.
class TstEditingHelpers : public QObject
{
    Q_OBJECT

private slots:
    void snapMove_data()
    {
        // Columns: the moving rect, the targets, the stick distance, the expected top-left,
        // whether any snap happened, and the expected log lines.
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QList<YSnapping::Target>>("others");
        QTest::addColumn<int>("stick");
        QTest::addColumn<QPoint>("expected");
        QTest::addColumn<bool>("matched");
        QTest::addColumn<QStringList>("log");
        const QList<YSnapping::Target> b{B};
        const QSize size(50, 40);
        // A's left edge 104 is 4 from B's left 100, within stick 5, so x snaps; y 120 is 20 from
        // B's top and stays.
        QTest::newRow("left to left") << QRect(QPoint(104, 120), size) << b << 5 << QPoint(100, 120) << true
                                      << QStringList{"Align left of \"A\" to left of \"B\" from 104 to 100"};
        // A distance equal to the stick still snaps, so the threshold is inclusive.
        QTest::newRow("left to left at s") << QRect(QPoint(105, 120), size) << b << 5 << QPoint(100, 120) << true
                                           << QStringList{"Align left of \"A\" to left of \"B\" from 105 to 100"};
        // 106 is 6 away, one past the stick, so nothing moves and no log is written.
        QTest::newRow("s + 1 away") << QRect(QPoint(106, 120), size) << b << 5 << QPoint(106, 120) << false
                                    << QStringList();
        QTest::newRow("left to right") << QRect(QPoint(203, 120), size) << b << 5 << QPoint(200, 120) << true
                                       << QStringList{"Align left of \"A\" to right of \"B\" from 203 to 200"};
        // A's right edge is 52 + 50 = 102, 2 from B's left 100, so the top-left moves to 50.
        QTest::newRow("right to left") << QRect(QPoint(52, 120), size) << b << 5 << QPoint(50, 120) << true
                                       << QStringList{"Align right of \"A\" to left of \"B\" from 52 to 50"};
        // Right edge 148 + 50 = 198 snaps to B's right 200, moving x to 150; the log reports
        // top-left x values, not edge values.
        QTest::newRow("right to right") << QRect(QPoint(148, 120), size) << b << 5 << QPoint(150, 120) << true
                                        << QStringList{"Align right of \"A\" to right of \"B\" from 148 to 150"};
        QTest::newRow("top to top") << QRect(QPoint(120, 103), size) << b << 5 << QPoint(120, 100) << true
                                    << QStringList{"Align top of \"A\" to top of \"B\" from 103 to 100"};
        // Bottom 62 + 40 = 102 snaps to B's top 100, so y becomes 60.
        QTest::newRow("bottom to top") << QRect(QPoint(120, 62), size) << b << 5 << QPoint(120, 60) << true
                                       << QStringList{"Align bottom of \"A\" to top of \"B\" from 62 to 60"};
        QTest::newRow("top to bottom") << QRect(QPoint(120, 152), size) << b << 5 << QPoint(120, 150) << true
                                       << QStringList{"Align top of \"A\" to bottom of \"B\" from 152 to 150"};
        // Bottom 108 + 40 = 148 snaps to B's bottom 150, giving y 110; this row expects a match
        // with no log line.
        QTest::newRow("bottom to bottom, no log")
            << QRect(QPoint(120, 108), size) << b << 5 << QPoint(120, 110) << true << QStringList();
        // Border rows keep A far from B; x 3 is within the stick of the left border 0.
        QTest::newRow("left border") << QRect(QPoint(3, 600), size) << b << 5 << QPoint(0, 600) << true
                                     << QStringList{"Align \"A\" to left screen border"};
        // 948 + 50 = 998 snaps to 1000, so x becomes 950; the lower border row works the same way,
        // with 758 + 40 = 798 going to 800.
        QTest::newRow("right border") << QRect(QPoint(948, 600), size) << b << 5 << QPoint(950, 600) << true
                                      << QStringList{"Align \"A\" to right screen border"};
        QTest::newRow("upper border") << QRect(QPoint(500, 4), size) << b << 5 << QPoint(500, 0) << true
                                      << QStringList{"Align \"A\" to upper screen border"};
        QTest::newRow("lower border") << QRect(QPoint(500, 758), size) << b << 5 << QPoint(500, 760) << true
                                      << QStringList{"Align \"A\" to lower screen border"};
        // A at x 4 is 4 from the left border and 4 from C's left edge 8; the tie goes to the
        // control, so x becomes 8.
        QTest::newRow("control beats border")
            << QRect(QPoint(4, 510), size) << QList<YSnapping::Target>{{"C", QRect(8, 500, 100, 50)}} << 5
            << QPoint(8, 510) << true << QStringList{"Align left of \"A\" to left of \"C\" from 4 to 8"};
        // A zero-distance alignment still counts as a match and is logged.
        QTest::newRow("already aligned") << QRect(QPoint(100, 120), size) << b << 5 << QPoint(100, 120) << true
                                         << QStringList{"Align left of \"A\" to left of \"B\" from 100 to 100"};
        // Stick 0 turns snapping off even for an edge already lying on B's edge.
        QTest::newRow("s = 0") << QRect(QPoint(100, 120), size) << b << 0 << QPoint(100, 120) << false << QStringList();
        // An out-of-range target earlier in the list is passed over, and B, which is in range,
        // still wins.
        QTest::newRow("far apart, first near control wins")
            << QRect(QPoint(104, 120), size) << QList<YSnapping::Target>{{"Far", QRect(600, 600, 10, 10)}, B} << 5
            << QPoint(100, 120) << true << QStringList{"Align left of \"A\" to left of \"B\" from 104 to 100"};
    }

    void snapMove()
    {
        QFETCH(QRect, rect);
        QFETCH(QList<YSnapping::Target>, others);
        QFETCH(int, stick);
        // "A" names the moving rect and appears in every log line.
        const YSnapping::Result result = YSnapping::snapMove(rect, "A", others, Area, stick);
        QTEST(result.point, "expected");
        QTEST(result.matched, "matched");
        QTEST(result.log, "log");
    }

    void snapResize_data()
    {
        // Resize rows give the rect before the drag, the pointer position, the stick, and the
        // expected offset for the dragged edge.
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("stick");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QStringList>("log");
        // The pointer sits 5 inside the left edge 205, which is 5 from B's right 200, so the
        // expected offset is -5 in x only.
        QTest::newRow("left edge to right of B") << QRect(205, 120, 50, 40) << QPoint(210, 130) << 5 << QPoint(-5, 0)
                                                 << QStringList{"Align \"A\" to right of \"B\" from 205 to 200"};
        QTest::newRow("s + 1 away") << QRect(206, 120, 50, 40) << QPoint(210, 130) << 5 << QPoint(0, 0)
                                    << QStringList();
        // Right edge 40 + 55 = 95 is 5 short of B's left 100, giving +5; the pointer is placed
        // near that right edge.
        QTest::newRow("right edge to left of B") << QRect(40, 120, 55, 40) << QPoint(90, 150) << 5 << QPoint(5, 0)
                                                 << QStringList{"Align \"A\" to left of \"B\" from 95 to 100"};
        QTest::newRow("top edge to bottom of B") << QRect(120, 153, 50, 40) << QPoint(130, 155) << 5 << QPoint(0, -3)
                                                 << QStringList{"Align \"A\" to bottom of \"B\" from 153 to 150"};
        // Bottom 40 + 57 = 97 moves to B's top 100, an offset of +3 in y.
        QTest::newRow("bottom edge to top of B") << QRect(120, 40, 50, 57) << QPoint(160, 90) << 5 << QPoint(0, 3)
                                                 << QStringList{"Align \"A\" to top of \"B\" from 97 to 100"};
        QTest::newRow("left border") << QRect(3, 600, 50, 40) << QPoint(5, 610) << 5 << QPoint(-3, 0)
                                     << QStringList{"Align \"A\" to left screen border"};
        // Bottom 700 + 98 = 798 is 2 above the lower border 800, so the offset is +2.
        QTest::newRow("lower border") << QRect(500, 700, 50, 98) << QPoint(540, 790) << 5 << QPoint(0, 2)
                                      << QStringList{"Align \"A\" to lower screen border"};
        // Stick 0 leaves the offset at zero and logs nothing.
        QTest::newRow("s = 0") << QRect(205, 120, 50, 40) << QPoint(210, 130) << 0 << QPoint(0, 0) << QStringList();
    }

    void snapResize()
    {
        QFETCH(QRect, rect);
        QFETCH(QPoint, pointer);
        QFETCH(int, stick);
        // Here result.point is compared to the offset column, not to a new position.
        const YSnapping::Result result = YSnapping::snapResize(rect, pointer, "A", {B}, Area, stick);
        QTEST(result.point, "offset");
        QTEST(result.log, "log");
    }

    // Round-trips a drag payload through encode and decode and pins the exact byte layout.
    void dragData()
    {
        YDragData data;
        data.name = "Ab";
        data.hotSpot = QPoint(1, -2);
        data.size = QSize(3, 4);
        const QByteArray encoded = data.encode();
        // Any change to field order or field widths in encode changes this fixed byte string.
        QCOMPARE(encoded.toHex(), QByteArray("00000004004100620000000"
                                             "1fffffffe0000000300000004"));
        YDragData decoded;
        QVERIFY(decoded.decode(encoded));
        QCOMPARE(decoded.name, QString("Ab"));
        QCOMPARE(decoded.hotSpot, QPoint(1, -2));
        QCOMPARE(decoded.size, QSize(3, 4));
        // Dropping the last byte makes decode fail, and the next check shows that the size from
        // the earlier decode survives the failed call.
        QVERIFY(!decoded.decode(encoded.left(encoded.size() - 1)));
        QCOMPARE(decoded.size, QSize(3, 4));
    }

    void stackLog_data()
    {
        // Each row gives a label and the full expected 80-character header.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("header");
        const QString title = "_ Widget Stack %1 _";
        // With "before" the title is 23 characters, so 57 underscores pad it to 80: 29 on the left
        // and 28 on the right.
        QTest::newRow("before") << "before" << QString(29, '_') + title.arg("before") + QString(28, '_');
        // An empty label leaves a 17-character title, padded with 32 underscores on the left and
        // 31 on the right.
        QTest::newRow("empty") << "" << QString(32, '_') + title.arg("") + QString(31, '_');
        const QString exact(64, 'x');
        // 64 characters make the title 81 long, one too many, so the header is the title cut to 80
        // with no padding.
        QTest::newRow("81 long, cut") << exact << title.arg(exact).left(80);
        const QString longer(90, 'y');
        QTest::newRow("longer than the line") << longer << title.arg(longer).left(80);
    }

    void stackLog()
    {
        QFETCH(QString, label);
        // Two widget names give a header, one line per widget numbered from 1, and a footer.
        const QStringList lines = YWidgetStack::logLines(label, {"Low", "High"});
        QCOMPARE(lines.size(), 4);
        QTEST(lines.at(0), "header");
        QCOMPARE(lines.at(0).size(), 80);
        QCOMPARE(lines.at(1), QString("    1: widget \"Low\""));
        QCOMPARE(lines.at(2), QString("    2: widget \"High\""));
        // The footer repeats a single character 80 times to match the header width.
        QCOMPARE(lines.at(3), QString(80, QChar(0x00AF)));
    }

    void stateDefaults_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("sizes");
        // Digital font; analog hour dots length and width, minute dots length,
        // second hand width; LED hour, colon and hour dots widths; timer font
        // stopped and started.
        QTest::newRow("w = 160") << 160 << QList<int>{16, 8, 2, 4, 4, 20, 4, 5, 16, 16};
        // At width 30 several expected sizes are 0 while both timer fonts stay at 3, so the
        // defaults shrink with the width.
        QTest::newRow("w = 30") << 30 << QList<int>{3, 1, 0, 0, 0, 3, 0, 1, 3, 3};
    }

    void stateDefaults()
    {
        QFETCH(int, width);
        // Font size 33 is passed to every kind, but only the text kind keeps it; the digital and
        // timer font sizes in the rows follow the width.
        YFontConfig font;
        font.setSize(33);
        // Each call builds a new state named "S", so no kind sees settings left by another.
        const auto make = [&](int kind) {
            YStateConfig state("S");
            YStateDefaults::apply(state, kind, width, QColor(10, 20, 30), font);
            return state;
        };
        const YStateConfig digital = make(YStateDefaults::DigitalClock);
        const YStateConfig analog = make(YStateDefaults::AnalogClock);
        const YStateConfig led = make(YStateDefaults::LedClock);
        const YStateConfig timer = make(YStateDefaults::CountdownTimer);
        const QList<int> sizes{digital.font().size(),
                               analog.clock().part(YPartConfig::HourDots).length(),
                               analog.clock().part(YPartConfig::HourDots).width(),
                               analog.clock().part(YPartConfig::MinuteDots).length(),
                               analog.clock().part(YPartConfig::SecondHand).width(),
                               led.clock().part(YPartConfig::GorgyHour).width(),
                               led.clock().part(YPartConfig::GorgyColon).width(),
                               led.clock().part(YPartConfig::HourDots).width(),
                               timer.font().size(),
                               timer.timer().font().size()};
        QTEST(sizes, "sizes");

        // Beyond sizes, spot checks confirm each kind sets its own clock or timer type, colors,
        // formats and part styles.
        QCOMPARE(digital.clock().type(), int(YClockConfig::Digital));
        QCOMPARE(digital.text().color(), QColor(Qt::blue));
        QCOMPARE(digital.text().text(), QString("hh:mm:ss"));
        QCOMPARE(digital.text().alignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));
        QCOMPARE(analog.clock().part(YPartConfig::SecondHand).style(), int(YPartConfig::Losange));
        QCOMPARE(analog.clock().part(YPartConfig::CentralDot).background().border().width(), 0);
        QCOMPARE(led.clock().part(YPartConfig::MinuteDots).background().color(), QColor(0, 63, 0));
        QCOMPARE(timer.timer().type(), int(YTimerConfig::CountDown));
        QCOMPARE(timer.timer().background().color(), QColor(Qt::red));
        QCOMPARE(timer.text().text(), QString("hh:mm:ss.z"));
        QCOMPARE(timer.timer().data().defaultMs(), 10000u);
        const YStateConfig text = make(YStateDefaults::Text);
        // The text color 245, 235, 225 equals 255 minus each component of the passed color 10, 20,
        // 30.
        QCOMPARE(text.text().color(), QColor(245, 235, 225));
        QCOMPARE(text.font().size(), 33);
        QCOMPARE(text.text().separator(), QString(";"));
        // The Blinker, Hole, Video and VU meter kinds are built on the spot, each only to check
        // its own section.
        QVERIFY(make(YStateDefaults::Blinker).hasBlinker());
        QCOMPARE(make(YStateDefaults::Blinker).blinker().delay(), 1000);
        QVERIFY(make(YStateDefaults::Hole).hasHole());
        QCOMPARE(make(YStateDefaults::Video).video().type(), int(YVideoConfig::Static));
        QCOMPARE(make(YStateDefaults::VUMeter).vuMeter().channel(), int(YVUMeterConfig::Stereo));
        // kindOf maps a display name to its kind value and returns -1 for an unknown name such as
        // "Sundial".
        QCOMPARE(YStateDefaults::kindOf("Background hole"), int(YStateDefaults::Hole));
        QCOMPARE(YStateDefaults::kindNames().last(), QString("VU meter"));
        QCOMPARE(YStateDefaults::kindOf("Sundial"), -1);
    }
};

// QTEST_MAIN supplies main() and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstEditingHelpers)
#include "tst_editinghelpers.moc"
