/*
 * Checks how clock parts, clocks, data durations, timers and VU meters are read from and written
 * to XML snippets, what defaults each holds, and which fields their equality compares. A part's
 * reading and writing depend on the clock kind it belongs to, so PartInClock pairs a part with a
 * clock type and offers a plain read/save pair for readSnippet and saveSnippet. The describe
 * helpers reduce each value to one line, and readOutcome returns that line or the read error, so a
 * data row holds its expected result or message in one column. Word values are matched without
 * regard to case and appear lowercased in error messages.
 */
#include "../values/LayoutXmlFixture.h"

#include "YClockConfig.h"
#include "YTimerConfig.h"
#include "YVUMeterConfig.h"

#include <QTest>

namespace {

// A part reads and writes itself for a given clock kind.
struct PartInClock
{
    // Receives what is read and supplies what is written.
    YPartConfig part;
    // Chooses which attributes apply: under the LED clock kind a second hand reads no style or
    // length.
    int clockType;
    bool read(QXmlStreamReader &reader) { return part.read(reader, clockType); }
    bool save(QXmlStreamWriter &writer) const { return part.save(writer, clockType); }
};

// Enable prints as 0 or 1 and the colour as #AARRGGBB, so transparent white shows as #00ffffff.
QString describe(const YPartConfig &part)
{
    return QStringLiteral("type=%1 style=%2 enable=%3 width=%4 length=%5 colour=%6")
        .arg(part.type())
        .arg(part.style())
        .arg(part.isEnabled())
        .arg(part.width())
        .arg(part.length())
        .arg(part.background().color().name(QColor::HexArgb));
}

// Url and filter go in through one two-argument arg(), so a % sign in either is not taken for a
// placeholder.
QString describe(const YDataConfig &data)
{
    return QStringLiteral("unit=%1 ms=%2 ydm=%3 auto=%4 url=%5 filter=%6")
        .arg(data.unit())
        .arg(data.defaultMs())
        .arg(data.ydmInput())
        .arg(data.autostart())
        .arg(data.url(), data.filter());
}

// Each single-argument arg() replaces the lowest-numbered placeholder left, so %1 and %10 stay
// distinct and the seventeen values fill %1 to %17 in order.
QString describe(const YVUMeterConfig &vu)
{
    return QStringLiteral("type=%1 input=%2 style=%3 led=%4 orient=%5 channel=%6 relief=%7 font=%8 grad=%9 "
                          "ydm=%10,%11 levels=%12,%13,%14,%15 mute=%16 overload=%17")
        .arg(vu.type())
        .arg(vu.input())
        .arg(vu.style())
        .arg(vu.ledSize())
        .arg(vu.orientation())
        .arg(vu.channel())
        .arg(vu.relief())
        .arg(vu.fontSize())
        .arg(vu.graduation())
        .arg(vu.ydmInput1())
        .arg(vu.ydmInput2())
        .arg(vu.min())
        .arg(vu.half())
        .arg(vu.zero())
        .arg(vu.max())
        .arg(vu.mute())
        .arg(vu.overload());
}

// Reads a value from a snippet: the description of the result, or the error.
template<class Value> QString readOutcome(Value &value, const QString &snippet)
{
    const QString error = readSnippet(value, snippet);
    return error.isEmpty() ? describe(value) : error;
}

} // namespace

class TstLayoutValues : public QObject
{
    Q_OBJECT

private slots:
    // Rows list the defaults a part gets from its type number, with the border as "colour width";
    // for the coloured parts the border is the fill with each channel halved, #00ff00 giving
    // #007f00 since 255 / 2 rounds down to 127 = 0x7f. The dial and central dot have black
    // borders, and among enabled parts only the second hand has border width 0.
    void partDefaults_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("border");
        QTest::newRow("none") << 0 << "type=0 style=0 enable=0 width=0 length=0 colour=#00ffffff"
                              << "#00ffffff 0";
        QTest::newRow("dial") << 1 << "type=1 style=0 enable=1 width=1 length=1 colour=#ffffffff"
                              << "#ff000000 1";
        QTest::newRow("hour dots") << 2 << "type=2 style=0 enable=1 width=3 length=5 colour=#ff00ff00"
                                   << "#ff007f00 1";
        QTest::newRow("minute dots") << 3 << "type=3 style=0 enable=1 width=2 length=3 colour=#ff00ff00"
                                     << "#ff007f00 1";
        QTest::newRow("central dot") << 4 << "type=4 style=0 enable=1 width=2 length=1 colour=#ff101010"
                                     << "#ff000000 1";
        QTest::newRow("hour hand") << 5 << "type=5 style=0 enable=1 width=3 length=50 colour=#ff0000ff"
                                   << "#ff00007f 1";
        QTest::newRow("minute hand") << 6 << "type=6 style=0 enable=1 width=2 length=75 colour=#ff0000ff"
                                     << "#ff00007f 1";
        QTest::newRow("second hand") << 7 << "type=7 style=0 enable=1 width=1 length=85 colour=#ffff0000"
                                     << "#ff7f0000 0";
        QTest::newRow("gorgy hour") << 8 << "type=8 style=0 enable=1 width=3 length=0 colour=#ff00ff00"
                                    << "#ff007f00 1";
        QTest::newRow("gorgy minute") << 9 << "type=9 style=0 enable=1 width=3 length=0 colour=#ff00ff00"
                                      << "#ff007f00 1";
        QTest::newRow("gorgy colon") << 10 << "type=10 style=0 enable=1 width=3 length=0 colour=#ffffff00"
                                     << "#ff7f7f00 1";
        // Type 11 keeps the values of type 0 apart from the type number itself.
        QTest::newRow("unknown keeps slot-0 values")
            << 11 << "type=11 style=0 enable=0 width=0 length=0 colour=#00ffffff"
            << "#00ffffff 0";
    }
    void partDefaults()
    {
        QFETCH(int, type);
        QFETCH(QString, expected);
        QFETCH(QString, border);
        const YPartConfig part(type);
        QCOMPARE(describe(part), expected);
        const YBorderConfig &frame = part.background().border();
        QCOMPARE(QStringLiteral("%1 %2").arg(frame.color().name(QColor::HexArgb)).arg(frame.width()), border);
        // A new clock is expected to hold in each slot the default part of that type; row 11
        // checks slot 0 instead.
        QCOMPARE(YClockConfig().part(type == 11 ? 0 : type), YPartConfig(type == 11 ? 0 : type));
    }

    // Parts start from YPartConfig(), so the fill stays #00ffffff rather than a type's default
    // colour unless a background child sets it: reading the type does not bring in its defaults.
    void readsParts_data()
    {
        QTest::addColumn<int>("clockType");
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("expected");
        const int analog = YClockConfig::Analog;
        const int gorgy = YClockConfig::Gorgy;
        // A hand without length takes its width as length, 3 here; a % sign after width or length
        // is accepted and dropped from the stored number.
        QTest::newRow("hand without length takes the width")
            << analog << "<part type=\"Hour Hand\" width=\"3\" enable=\"yes\"/>"
            << "type=5 style=0 enable=1 width=3 length=3 colour=#00ffffff";
        QTest::newRow("percent length and width")
            << analog << "<part type=\"hour hand\" style=\"Triangle\" width=\"4%\" length=\"60%\" enable=\"1\"/>"
            << "type=5 style=1 enable=1 width=4 length=60 colour=#00ffffff";
        // The dial reads no width, so width and length stay 0, and off reads as disabled.
        QTest::newRow("dial ignores its width") << analog << "<part type=\"dial\" width=\"7\" enable=\"off\"/>"
                                                << "type=1 style=0 enable=0 width=0 length=0 colour=#00ffffff";
        // Under the LED clock kind the second hand ignores an invalid style and a length, taking
        // its width 2 as length; dots there do read a length, and an enable of 42 counts as true.
        QTest::newRow("LED second hand reads no style or length")
            << gorgy << "<part type=\"second hand\" style=\"bogus\" width=\"2\" length=\"90%\" enable=\"true\"/>"
            << "type=7 style=0 enable=1 width=2 length=2 colour=#00ffffff";
        QTest::newRow("LED dots read their length")
            << gorgy << "<part type=\"minute dots\" width=\"2\" length=\"6\" enable=\"42\"/>"
            << "type=3 style=0 enable=1 width=2 length=6 colour=#00ffffff";
        // The background child supplies the colour with full alpha, #102030 becoming #ff102030;
        // the unknown x child is skipped and the length falls back to the width 5.
        QTest::newRow("colour from the background child")
            << analog
            << "<part type=\"central dot\" width=\"5\" enable=\"no\"><background color=\"#102030\"/><x/></part>"
            << "type=4 style=0 enable=0 width=5 length=5 colour=#ff102030";
        QTest::newRow("missing type") << analog << "<part enable=\"yes\"/>"
                                      << "Error at line #2: missing <part> required attribute \"type\"";
        // The error quotes the lowercased value, wheel for Wheel.
        QTest::newRow("unknown type") << analog << "<part type=\"Wheel\" enable=\"yes\"/>"
                                      << "Error at line #2: invalid <part> attribute value: type=\"wheel\"";
        QTest::newRow("bad hand style") << analog << "<part type=\"minute hand\" style=\"round\" enable=\"yes\"/>"
                                        << "Error at line #2: invalid <part> attribute value: style=\"round\"";
        QTest::newRow("missing enable") << analog << "<part type=\"dial\"/>"
                                        << "Error at line #2: missing <part> required attribute \"enable\"";
        QTest::newRow("unknown enable word") << analog << "<part type=\"dial\" enable=\"Maybe\"/>"
                                             << "Error at line #2: invalid <part> attribute value: enable=\"maybe\"";
        // Hour dots need a width although the dial does not.
        QTest::newRow("missing width") << analog << "<part type=\"hour dots\" enable=\"yes\"/>"
                                       << "Error at line #2: missing <part> required attribute \"width\"";
        QTest::newRow("bad width") << analog << "<part type=\"gorgy hour\" width=\"x%\" enable=\"yes\"/>"
                                   << "Error at line #2: invalid <part> attribute value: width=\"x%\"";
        // A percent value with a minus sign is rejected.
        QTest::newRow("negative length") << analog
                                         << "<part type=\"hour hand\" width=\"2\" length=\"-5%\" enable=\"yes\"/>"
                                         << "Error at line #2: invalid <part> attribute value: length=\"-5%\"";
    }
    // The part is read through PartInClock with the row's clock type; on failure only the error is
    // compared.
    void readsParts()
    {
        QFETCH(int, clockType);
        QFETCH(QString, snippet);
        QFETCH(QString, expected);
        PartInClock reading{YPartConfig(), clockType};
        const QString error = readSnippet(reading, snippet);
        QCOMPARE(error.isEmpty() ? describe(reading.part) : error, expected);
    }

    // Only the opening line is compared: the dial writes type and enable, dots a plain width and
    // length, the central dot and LED second hand a width, and an analog hand adds a style and a
    // length with %. Enable is written as true, and a type outside the known ones writes an
    // element with no attributes.
    void writesParts_data()
    {
        QTest::addColumn<int>("clockType");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("firstLine");
        const int analog = YClockConfig::Analog;
        const int gorgy = YClockConfig::Gorgy;
        QTest::newRow("dial") << analog << 1 << "<part type=\"dial\" enable=\"true\">";
        QTest::newRow("dots") << gorgy << 2 << "<part type=\"hour dots\" width=\"3\" length=\"5\" enable=\"true\">";
        QTest::newRow("central dot") << analog << 4 << "<part type=\"central dot\" width=\"2\" enable=\"true\">";
        QTest::newRow("analog hand")
            << analog << 6
            << "<part type=\"minute hand\" style=\"rectangle\" width=\"2\" length=\"75%\" enable=\"true\">";
        QTest::newRow("LED second hand") << gorgy << 7 << "<part type=\"second hand\" width=\"1\" enable=\"true\">";
        QTest::newRow("gorgy colon") << gorgy << 10 << "<part type=\"gorgy colon\" width=\"3\" enable=\"true\">";
        QTest::newRow("unknown type") << analog << 12 << "<part/>";
    }
    void writesParts()
    {
        QFETCH(int, clockType);
        QFETCH(int, type);
        QFETCH(QString, firstLine);
        // section(…, 0, 0) keeps the text up to the first newline, which holds all the attributes
        // since children follow on later lines.
        QCOMPARE(saveSnippet(PartInClock{YPartConfig(type), clockType}).section(QLatin1Char('\n'), 0, 0), firstLine);
    }

    // Sizes are read unsigned: a negative one must not make the file unreadable.
    void negativePartSizesAreWrittenAsZero()
    {
        // The width −3 and length −40 are written as 0 and 0%, and reading that back gives width 0
        // with no error.
        PartInClock writing{YPartConfig(YPartConfig::HourHand, YPartConfig::Losange), YClockConfig::Analog};
        writing.part.setWidth(-3);
        writing.part.setLength(-40);
        const QString saved = saveSnippet(writing);
        QVERIFY(
            saved.startsWith("<part type=\"hour hand\" style=\"losange\" width=\"0\" length=\"0%\" enable=\"true\">"));
        PartInClock reading{YPartConfig(), YClockConfig::Analog};
        QCOMPARE(readSnippet(reading, saved), QString());
        QCOMPARE(reading.part.width(), 0);
    }

    // Equality compares only what a type uses: a dial ignores width and style but not enable, dots
    // ignore style but not length, hands compare style, and the colon ignores length but not
    // width; a dial and hour dots differ.
    void comparesParts()
    {
        YPartConfig dial(YPartConfig::Dial);
        YPartConfig otherDial = dial;
        otherDial.setWidth(9);
        otherDial.setStyle(YPartConfig::Triangle);
        QCOMPARE(dial, otherDial);
        otherDial.setEnabled(false);
        QVERIFY(dial != otherDial);

        YPartConfig dots(YPartConfig::HourDots);
        YPartConfig otherDots = dots;
        otherDots.setStyle(YPartConfig::Losange);
        QCOMPARE(dots, otherDots);
        otherDots.setLength(9);
        QVERIFY(dots != otherDots);

        YPartConfig hand(YPartConfig::HourHand);
        YPartConfig otherHand = hand;
        otherHand.setStyle(YPartConfig::Triangle);
        QVERIFY(hand != otherHand);

        YPartConfig colon(YPartConfig::GorgyColon);
        YPartConfig otherColon = colon;
        otherColon.setLength(9);
        QCOMPARE(colon, otherColon);
        otherColon.setWidth(9);
        QVERIFY(colon != otherColon);
        QVERIFY(YPartConfig(YPartConfig::Dial) != YPartConfig(YPartConfig::HourDots));
    }

    // Clock types read case-insensitively as analog 1, digital 2 and the LED kind 3. Only some
    // words turn the colon on (YES, 1, Enable), while on, 01 and an empty value read as off
    // without error. The offset file's element text is its path, kept even when enabled is absent,
    // and type none is refused.
    void readsClocks_data()
    {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no blinking colon element: off") << "<clock type=\"ANALOG\"/>"
                                                        << "type=1 colon=0 offset=0:";
        QTest::newRow("colon YES") << "<clock type=\"gorgy\"><blinking_colon enabled=\"YES\"/></clock>"
                                   << "type=3 colon=1 offset=0:";
        QTest::newRow("colon 1") << "<clock type=\"gorgy\"><blinking_colon enabled=\"1\"/></clock>"
                                 << "type=3 colon=1 offset=0:";
        QTest::newRow("colon Enable") << "<clock type=\"gorgy\"><blinking_colon enabled=\"Enable\"/></clock>"
                                      << "type=3 colon=1 offset=0:";
        QTest::newRow("colon on is not a truth word")
            << "<clock type=\"gorgy\"><blinking_colon enabled=\"on\"/></clock>"
            << "type=3 colon=0 offset=0:";
        QTest::newRow("colon 01") << "<clock type=\"gorgy\"><blinking_colon enabled=\"01\"/></clock>"
                                  << "type=3 colon=0 offset=0:";
        QTest::newRow("colon empty") << "<clock type=\"gorgy\"><blinking_colon enabled=\"\"/></clock>"
                                     << "type=3 colon=0 offset=0:";
        QTest::newRow("offset file without enabled")
            << "<clock type=\"digital\"><offset_file>/srv/offset.txt</offset_file></clock>"
            << "type=2 colon=0 offset=0:/srv/offset.txt";
        QTest::newRow("offset file enabled")
            << "<clock type=\"digital\"><offset_file enabled=\"yes\">http://h/o</offset_file></clock>"
            << "type=2 colon=0 offset=1:http://h/o";
        QTest::newRow("missing type") << "<clock/>"
                                      << "Error at line #2: missing <clock> required attribute \"type\"";
        QTest::newRow("type none") << "<clock type=\"None\"/>"
                                   << "Error at line #2: invalid <clock> attribute value: type=\"none\"";
        // The newline before the part moves its error to line #3.
        QTest::newRow("failing part") << "<clock type=\"analog\">\n<part type=\"dial\"/></clock>"
                                      << "Error at line #3: missing <part> required attribute \"enable\"";
    }
    // The clock starts as digital with an enabled offset file named stale; rows without
    // offset_file show 0 and an empty path, and rows without a colon element show 0 though a new
    // digital clock writes its colon as yes, so reading resets both.
    void readsClocks()
    {
        QFETCH(QString, snippet);
        QFETCH(QString, expected);
        YClockConfig clock(YClockConfig::Digital);
        clock.setOffsetFile(true, QStringLiteral("stale"));
        const QString error = readSnippet(clock, snippet);
        const QString outcome = QStringLiteral("type=%1 colon=%2 offset=%3:%4")
                                    .arg(clock.type())
                                    .arg(clock.blinkingColon())
                                    .arg(clock.offsetFileEnabled())
                                    .arg(clock.offsetFile());
        QCOMPARE(error.isEmpty() ? outcome : error, expected);
    }

    // Each part element lands in the slot of its own type, even a type the analog clock does not
    // write.
    void clockPartsGoToTheirSlots()
    {
        YClockConfig clock(YClockConfig::Analog);
        clock.part(YPartConfig::HourHand).setWidth(8);
        QCOMPARE(readSnippet(clock, "<clock type=\"analog\">"
                                    "<part type=\"gorgy hour\" width=\"6\" enable=\"no\"/>"
                                    "<part type=\"dial\" enable=\"no\"/></clock>"),
                 QString());
        QCOMPARE(clock.part(YPartConfig::GorgyHour).width(), 6);
        QVERIFY(!clock.part(YPartConfig::Dial).isEnabled());
        // Slots without a part element are back at their defaults.
        QCOMPARE(clock.part(YPartConfig::HourHand), YPartConfig(YPartConfig::HourHand));
        // A part the analog clock does not use is not written back.
        const QString saved = saveSnippet(clock);
        QVERIFY(!saved.contains("gorgy hour"));
        // An analog clock writes seven part elements.
        QCOMPARE(saved.count("<part "), 7);
    }

    // A clock of type None writes nothing at all. A digital one writes font and text, then
    // blinking_colon and offset_file, the colon defaulting to yes and an empty offset file written
    // without text.
    void writesClocks()
    {
        QCOMPARE(saveSnippet(YClockConfig(YClockConfig::None)), QString());

        YClockConfig digital(YClockConfig::Digital);
        digital.font().setSize(20);
        digital.text() = YTextConfig(YTextConfig::Static);
        digital.text().setText(QStringLiteral("hh:mm"));
        const QStringList lines = saveSnippet(digital).split('\n');
        QCOMPARE(lines.first(), QString("<clock type=\"digital\">"));
        QVERIFY(lines.at(1).startsWith("    <font "));
        QVERIFY(lines.at(2).startsWith("    <text type=\"static\""));
        QCOMPARE(lines.mid(3), QStringList({"    <blinking_colon enabled=\"yes\"/>",
                                            "    <offset_file enabled=\"no\"/>", "</clock>"}));

        // The LED kind writes no font, style or %, and skips the central dot and the hour and
        // minute hands; section('"', 1, 1) takes the first quoted value, the type, since it is the
        // first attribute.
        YClockConfig gorgy(YClockConfig::Gorgy);
        gorgy.setBlinkingColon(false);
        gorgy.setOffsetFile(false, QStringLiteral("/kept/even/when/off"));
        const QString saved = saveSnippet(gorgy);
        QVERIFY(!saved.contains("font") && !saved.contains("style=") && !saved.contains("%"));
        QStringList types;
        for (const QString &line : saved.split('\n')) {
            if (line.startsWith("    <part "))
                types << line.section('"', 1, 1);
        }
        QCOMPARE(types, QStringList({"dial", "hour dots", "minute dots", "second hand", "gorgy hour", "gorgy minute",
                                     "gorgy colon"}));
        // The path is written even while the offset file is off.
        QVERIFY(saved.endsWith("<blinking_colon enabled=\"no\"/>\n"
                               "    <offset_file enabled=\"no\">/kept/even/when/off</offset_file>\n</clock>"));

        YClockConfig reread;
        QCOMPARE(readSnippet(reread, saved), QString());
        QCOMPARE(reread, gorgy);
        // The paths are compared on their own because clock equality ignores the path while the
        // offset file is off, as comparesClocks shows.
        QCOMPARE(reread.offsetFile(), gorgy.offsetFile());
    }

    // Each clock kind compares only what it uses: the LED kind ignores the second hand's width but
    // not the colon, analog ignores colon and font but not the second hand, None ignores the colon
    // and compares the offset path only while it is on, and digital ignores the dial but compares
    // colon and text.
    void comparesClocks()
    {
        YClockConfig led(YClockConfig::Gorgy);
        YClockConfig otherLed = led;
        otherLed.part(YPartConfig::SecondHand).setWidth(9);
        QCOMPARE(led, otherLed);
        otherLed.setBlinkingColon(false);
        QVERIFY(led != otherLed);

        YClockConfig analog(YClockConfig::Analog);
        YClockConfig otherAnalog = analog;
        otherAnalog.setBlinkingColon(false);
        otherAnalog.font().setSize(30);
        QCOMPARE(analog, otherAnalog);
        otherAnalog.part(YPartConfig::SecondHand).setWidth(9);
        QVERIFY(analog != otherAnalog);

        YClockConfig none;
        YClockConfig otherNone;
        otherNone.setBlinkingColon(false);
        QCOMPARE(none, otherNone);
        otherNone.setOffsetFile(false, QStringLiteral("ignored while off"));
        QCOMPARE(none, otherNone);
        none.setOffsetFile(true, QStringLiteral("a"));
        otherNone.setOffsetFile(true, QStringLiteral("b"));
        QVERIFY(none != otherNone);

        YClockConfig digital(YClockConfig::Digital);
        YClockConfig otherDigital = digital;
        otherDigital.part(YPartConfig::Dial).setEnabled(false);
        QCOMPARE(digital, otherDigital);
        // A digital clock's colon blinks as it says.
        otherDigital.setBlinkingColon(!digital.blinkingColon());
        QVERIFY(digital != otherDigital);
        otherDigital.setBlinkingColon(digital.blinkingColon());
        otherDigital.text().setText(QStringLiteral("hh"));
        QVERIFY(digital != otherDigital);
        QVERIFY(YClockConfig(7) != YClockConfig(7));
    }

    // Each row reads into a YDataConfig built with HM, and "<data/>" gives unit 1 and 60000 ms.
    // The text is turned into milliseconds by unit: 01:30:00 in HMS is 1.5 × 3600000 = 5400000 and
    // 3 minutes is 180000; ydm_input takes a 0x prefix, 0x10 giving 16.
    void readsData_data()
    {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("expected");
        QTest::newRow("defaults") << "<data/>"
                                  << "unit=1 ms=60000 ydm=-1 auto=0 url= filter=";
        QTest::newRow("hms") << "<data unit=\"HMS\">01:30:00</data>"
                             << "unit=5 ms=5400000 ydm=-1 auto=0 url= filter=";
        QTest::newRow("everything") << "<data unit=\"minute\" url=\"/t.txt\" filter=\"(\\d+)\" ydm_input=\"0x10\" "
                                       "autostart=\"Enabled\">3</data>"
                                    << "unit=0 ms=180000 ydm=16 auto=1 url=/t.txt filter=(\\d+)";
        // Autostart takes Enabled and disabled as words and numbers by sign, 2 on and −1 off;
        // other words fail.
        QTest::newRow("autostart disable...") << "<data autostart=\"disabled\"/>"
                                              << "unit=1 ms=60000 ydm=-1 auto=0 url= filter=";
        QTest::newRow("autostart 2") << "<data autostart=\"2\"/>"
                                     << "unit=1 ms=60000 ydm=-1 auto=1 url= filter=";
        QTest::newRow("autostart -1") << "<data autostart=\"-1\"/>"
                                      << "unit=1 ms=60000 ydm=-1 auto=0 url= filter=";
        QTest::newRow("autostart word") << "<data autostart=\"Sometimes\"/>"
                                        << "Error at line #2: invalid <data> attribute value: autostart=\"sometimes\"";
        QTest::newRow("unit") << "<data unit=\"hour\"/>"
                              << "Error at line #2: invalid <data> attribute value: unit=\"hour\"";
        QTest::newRow("ydm input") << "<data ydm_input=\"x\"/>"
                                   << "Error at line #2: invalid <data> attribute value: ydm_input=\"x\"";
        // A leading blank makes the value invalid.
        QTest::newRow("leading blank") << "<data> 12</data>"
                                       << "Error at line #2: invalid <data> value:  12\"";
        // 71583 minutes is 71583 × 60000 = 4294980000 ms, above 4294967295, the largest 32-bit
        // unsigned value.
        QTest::newRow("too big") << "<data unit=\"minute\">71583</data>"
                                 << "Error at line #2: invalid <data> value: 71583\"";
    }
    void readsData()
    {
        QFETCH(QString, snippet);
        QFETCH(QString, expected);
        YDataConfig data(YDataConfig::HM);
        QCOMPARE(readOutcome(data, snippet), expected);
    }

    // The first value writes only its unit and text; the second shows the attribute order, ydm
    // input 0 being written, and XML escaping of &, < and >.
    void writesData()
    {
        YDataConfig data(YDataConfig::HMS);
        QVERIFY(data.setDefault(QStringLiteral("01:30:00")));
        QCOMPARE(saveSnippet(data), QString("<data unit=\"hms\">01:30:00</data>"));

        YDataConfig minutes(YDataConfig::MS);
        minutes.setDefault(QStringLiteral("75:00"));
        minutes.setYdmInput(0);
        minutes.setAutostart(true);
        minutes.setUrl(QStringLiteral("a&b"));
        minutes.setFilter(QStringLiteral("<x>"));
        QCOMPARE(saveSnippet(minutes), QString("<data unit=\"ms\" ydm_input=\"0\" autostart=\"yes\" url=\"a&amp;b\" "
                                               "filter=\"&lt;x&gt;\">75:00</data>"));
        YDataConfig reread;
        QCOMPARE(readSnippet(reread, saveSnippet(minutes)), QString());
        QCOMPARE(reread, minutes);

        // Switching 1500 ms to seconds writes 1, and reading that back gives 1000 ms, so the
        // remainder below one unit is lost.
        YDataConfig seconds(YDataConfig::Millisecond);
        seconds.setDefault(QStringLiteral("1500"));
        seconds.setUnit(YDataConfig::Second);
        QCOMPARE(saveSnippet(seconds), QString("<data unit=\"second\">1</data>"));
        QCOMPARE(readSnippet(seconds, saveSnippet(seconds)), QString());
        QCOMPARE(seconds.defaultMs(), 1000u);
    }

    // A timer without type reads as none (0) yet still reads its children, skipping unknown ones;
    // type words ignore case.
    void readsTimers_data()
    {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("error");
        QTest::newRow("no type: none with children")
            << "<timer><trigger key=\"F2\"/><data unit=\"second\">5</data><bogus/></timer>" << 0 << "";
        QTest::newRow("countdown") << "<timer type=\"CountDown\"/>" << 2 << "";
        QTest::newRow("countup") << "<timer type=\"countup\"/>" << 1 << "";
        QTest::newRow("explicit none") << "<timer type=\"none\"/>" << 0 << "";
        QTest::newRow("bad type") << "<timer type=\"sideways\"/>" << 0
                                  << "Error at line #2: invalid <timer> attribute value: type=\"sideways\"";
        // The type is taken before the bad data child fails, so the timer stays a countup after
        // the error.
        QTest::newRow("bad data") << "<timer type=\"countup\"><data>x</data></timer>" << 1
                                  << "Error at line #2: invalid <data> value: x\"";
    }
    void readsTimers()
    {
        QFETCH(QString, snippet);
        QFETCH(int, type);
        QFETCH(QString, error);
        YTimerConfig timer;
        QCOMPARE(readSnippet(timer, snippet), error);
        QCOMPARE(timer.type(), type);
    }

    // The timer starts as countup with ydm input 3; the snippet without type makes it none, its
    // data is read afresh so ydm input returns to −1 while 5 seconds gives 5000 ms, and a timer of
    // type none writes nothing.
    void timerChildrenAndWriting()
    {
        YTimerConfig timer(YTimerConfig::CountUp);
        timer.data().setYdmInput(3);
        QCOMPARE(readSnippet(timer, "<timer><trigger key=\"F2\"/><data unit=\"second\">5</data></timer>"), QString());
        QCOMPARE(timer.trigger().key(), QString("F2"));
        QCOMPARE(timer.data().defaultMs(), 5000u);
        QCOMPARE(timer.data().ydmInput(), -1);
        QCOMPARE(saveSnippet(timer), QString());

        // A countdown writes a background, then data whose default is 60 seconds.
        YTimerConfig countdown(5);
        QCOMPARE(saveSnippet(countdown).split('\n'),
                 QStringList({"<timer type=\"countdown\">", "    <background color=\"#ffffff\" alpha=\"0x0\"/>",
                              "    <data unit=\"second\">60</data>", "</timer>"}));
        countdown.setType(YTimerConfig::CountUp);
        QVERIFY(saveSnippet(countdown).startsWith("<timer type=\"countup\">"));
    }

    // Every row starts from a linear meter, yet with no attributes type reads 0 with the other
    // defaults, so a read resets the meter. The expected half matches (min + zero) / 2 truncated:
    // (0 + 65535) / 2 = 32767 by default and (0 − 5) / 2 = −2 when only zero is −5.
    void readsVUMeters_data()
    {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("expected");
        const QString defaults = "type=0 input=2 style=3 led=4 orient=1 channel=1 relief=1 font=-1 grad=-1 "
                                 "ydm=-1,-1 levels=0,32767,65535,65535 mute=0 overload=0";
        QTest::newRow("no attributes") << "<vumeter/>" << defaults;
        QTest::newRow("zero without half")
            << "<vumeter zero=\"-5\"/>" << QString(defaults).replace("0,32767,65535,65535", "0,-2,-5,65535");
        // Numbers that do not parse, and a negative led size, leave their defaults without error,
        // whereas unknown words fail.
        QTest::newRow("ignored numbers")
            << "<vumeter font_size=\"big\" led_size=\"-3\" graduation=\"?\" ydm_input1=\"x\" min=\"low\"/>" << defaults;
        QTest::newRow("everything")
            << "<vumeter type=\"Logarithmic\" input=\"logarithmic\" style=\"LED\" led_size=\"6\" "
               "orientation=\"horizontal\" channel=\"stereo\" relief=\"no\" font_size=\"12\" graduation=\"3\" "
               "ydm_input1=\"1\" ydm_input2=\"2\" min=\"-100\" max=\"100\" zero=\"50\" half=\"20\" mute=\"1\" "
               "overload=\"yes\"/>"
            << "type=1 input=1 style=2 led=6 orient=0 channel=2 relief=0 font=12 grad=3 ydm=1,2 "
               "levels=-100,20,50,100 mute=1 overload=1";
        QTest::newRow("bad style") << "<vumeter style=\"Needle\"/>"
                                   << "Error at line #2: invalid <vumeter> attribute value: style=\"needle\"";
        QTest::newRow("bad type") << "<vumeter type=\"cubic\"/>"
                                  << "Error at line #2: invalid <vumeter> attribute value: type=\"cubic\"";
        QTest::newRow("bad input") << "<vumeter input=\"none\"/>"
                                   << "Error at line #2: invalid <vumeter> attribute value: input=\"none\"";
        QTest::newRow("bad relief") << "<vumeter relief=\"perhaps\"/>"
                                    << "Error at line #2: invalid <vumeter> attribute value: relief=\"perhaps\"";
        QTest::newRow("bad overload") << "<vumeter overload=\"-1\"/>"
                                      << "Error at line #2: invalid <vumeter> attribute value: overload=\"-1\"";
    }
    void readsVUMeters()
    {
        QFETCH(QString, snippet);
        QFETCH(QString, expected);
        YVUMeterConfig vu(YVUMeterConfig::Linear, YVUMeterConfig::Linear);
        QCOMPARE(readOutcome(vu, snippet), expected);
    }

    // A meter with the default type writes nothing. Truth values are written as true and false
    // here, ydm_input1 left at −1 is not written while ydm_input2 is, and a black background is
    // written with alpha 0xff and a white border of width 0 as its child.
    void writesVUMeters()
    {
        QCOMPARE(saveSnippet(YVUMeterConfig()), QString());
        YVUMeterConfig vu(YVUMeterConfig::Logarithmic, YVUMeterConfig::Linear, YVUMeterConfig::Led, 7,
                          YVUMeterConfig::Horizontal, YVUMeterConfig::Stereo, false, 10, 2);
        vu.setYdmInput2(4);
        vu.setMute(true);
        vu.background().setColor(Qt::black);
        const QString saved = saveSnippet(vu);
        QCOMPARE(saved.split('\n'),
                 QStringList({"<vumeter type=\"logarithmic\" input=\"linear\" style=\"led\" led_size=\"7\" "
                              "orientation=\"horizontal\" channel=\"stereo\" relief=\"false\" font_size=\"10\" "
                              "graduation=\"2\" ydm_input2=\"4\" min=\"-10000\" max=\"0\" zero=\"0\" half=\"-5000\" "
                              "mute=\"true\" overload=\"false\">",
                              "    <background color=\"#000000\" alpha=\"0xff\">",
                              "        <border color=\"#ffffff\" width=\"0\"/>", "    </background>", "</vumeter>"}));
        YVUMeterConfig reread;
        QCOMPARE(readSnippet(reread, saved), QString());
        QCOMPARE(describe(reread), describe(vu));

        // With a style number outside the known ones and channel −1, style and channel are left
        // out, and led_size is left out with them.
        vu.setStyle(9);
        vu.setChannel(-1);
        const QString odd = saveSnippet(vu);
        QVERIFY(!odd.contains("style=") && !odd.contains("channel=") && !odd.contains("led_size"));
    }

    // Two meters of type None compare equal whatever their input, style or levels; a linear meter
    // compares overload and the background as well.
    void comparesVUMeters()
    {
        YVUMeterConfig none;
        YVUMeterConfig otherNone(YVUMeterConfig::None, YVUMeterConfig::Logarithmic, YVUMeterConfig::Analog);
        otherNone.setMax(99);
        QCOMPARE(none, otherNone);
        YVUMeterConfig linear(YVUMeterConfig::Linear);
        YVUMeterConfig otherLinear = linear;
        QCOMPARE(linear, otherLinear);
        otherLinear.setOverload(true);
        QVERIFY(linear != otherLinear);
        otherLinear = linear;
        otherLinear.background().setColor(Qt::red);
        QVERIFY(linear != otherLinear);
        QVERIFY(YVUMeterConfig(3) != YVUMeterConfig(3));
    }
};

// QTEST_MAIN builds the main function for this class, and the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstLayoutValues)
#include "tst_layoutvalues.moc"
