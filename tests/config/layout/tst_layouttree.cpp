/*
 * Checks reading, writing and list handling for the layout tree: a display root holding boxes,
 * each box holding named states made of optional parts. The describe helpers flatten an object
 * into one line, and readOutcome returns either the read error or that line, so each data row
 * keeps an expected error or an expected result in a single column. Read tests start from objects
 * that already hold a stale state, widget or colour, so the expected text also shows that a read
 * replaces earlier content. Other tests check generated names, index bookkeeping and copying of
 * the state and widget lists, and that negative positions reach the log.
 */
#include "../values/LayoutXmlFixture.h"

#include "GLog.h"
#include "YDisplayConfig.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Produces "name left,top widthxheight default=name states=a|b|c", with states in index order so
// that duplicates and order both show; a box read from left="10" top="0x20" width="100"
// height="ff" gives "B 10,32 100x255 default= states=".
QString describe(const YWidgetConfig &box)
{
    QStringList states;
    for (int i = 0; i < box.stateCount(); ++i)
        states << box.state(i).name();
    // The closing two-argument arg() fills %6 and %7 in a single pass, so the text it inserts is
    // not scanned again for placeholders.
    return QStringLiteral("%1 %2,%3 %4x%5 default=%6 states=%7")
        .arg(box.name())
        .arg(box.left())
        .arg(box.top())
        .arg(box.width())
        .arg(box.height())
        .arg(box.defaultState(), states.join(QLatin1Char('|')));
}

// Gives "colour=#AARRGGBB font=name boxes=a|b"; HexArgb keeps the alpha visible, so the default
// transparent white shows as #00ffffff and an opaque blue as #ff0000ff, and "-" stands for a font
// that is not defined.
QString describe(const YDisplayConfig &display)
{
    QStringList boxes;
    for (int i = 0; i < display.widgetCount(); ++i)
        boxes << display.widget(i).name();
    return QStringLiteral("colour=%1 font=%2 boxes=%3")
        .arg(display.background().color().name(QColor::HexArgb))
        .arg(display.font().isDefined() ? display.font().name() : QStringLiteral("-"), boxes.join(QLatin1Char('|')));
}

// An empty string from readSnippet means success, and only then is the value described; otherwise
// the error text itself is the outcome, which is what the error rows of the data tables hold.
template<class Value> QString readOutcome(Value &value, const QString &snippet)
{
    const QString error = readSnippet(value, snippet);
    return error.isEmpty() ? describe(value) : error;
}

} // namespace

// Each private slot runs as a test, and a slot ending in _data fills the rows that QFETCH reads in
// the slot of the same name without that suffix.
class TstLayoutTree : public QObject
{
    Q_OBJECT

private slots:
    // The state is first given a trigger key and an analog clock, so the checks after the read
    // show that reading a state with only a name clears them: no parts, text type None, no trigger
    // key, ydm input -1, the default background and an undefined font.
    void bareStateIsATextState()
    {
        YStateConfig state(QStringLiteral("old"));
        state.trigger().setKey(QStringLiteral("F1"));
        state.clock().setType(YClockConfig::Analog);
        QCOMPARE(readSnippet(state, "<state name=\"Idle\"/>"), QString());
        QCOMPARE(state.name(), QString("Idle"));
        QVERIFY(!state.hasClock() && !state.hasTimer() && !state.hasVUMeter() && !state.hasVideo()
                && !state.hasBlinker() && !state.hasHole());
        QCOMPARE(state.text().type(), int(YTextConfig::None));
        QVERIFY(state.trigger().key().isEmpty());
        QCOMPARE(state.trigger().ydmInput(), -1);
        QCOMPARE(state.background(), YBackgroundConfig());
        QVERIFY(!state.font().isDefined());

        // Even this bare state writes a background child, the default white with alpha 0x0.
        const QString saved = saveSnippet(state);
        QCOMPARE(saved, QString("<state name=\"Idle\">\n    <background color=\"#ffffff\" alpha=\"0x0\"/>\n</state>"));
        YStateConfig reread;
        QCOMPARE(readSnippet(reread, saved), QString());
        // Reading that background back, with no border child, leaves the border colour invalid.
        QVERIFY(!reread.background().border().color().isValid());
    }

    // Each row expects either the comma-joined names of the parts present after the read or the
    // full error text; single-line snippets report errors at line #2, and the newline in the last
    // row moves its error to line #3.
    void readsStates_data()
    {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing name") << "<state/>"
                                      << "Error at line #2: missing <state> required attribute \"name\"";
        // An empty name counts as missing and gives the same message.
        QTest::newRow("empty name") << "<state name=\"\"/>"
                                    << "Error at line #2: missing <state> required attribute \"name\"";
        // The hole element is accepted with an unknown attribute and a child element inside it.
        QTest::newRow("hole") << "<state name=\"s\"><hole what=\"ever\"><x/></hole></state>"
                              << "hole";
        QTest::newRow("blinker") << "<state name=\"s\"><Blinker/></state>"
                                 << "blinker";
        QTest::newRow("clock") << "<state name=\"s\"><clock type=\"digital\"/></state>"
                               << "clock";
        QTest::newRow("timer") << "<state name=\"s\"><timer type=\"countup\"/></state>"
                               << "timer";
        // A timer with no type reads without error but is not counted as present.
        QTest::newRow("timer without type") << "<state name=\"s\"><timer/></state>"
                                            << "";
        QTest::newRow("vumeter") << "<state name=\"s\"><vumeter type=\"linear\"/></state>"
                                 << "vumeter";
        QTest::newRow("video") << "<state name=\"s\"><video type=\"static\" url=\"v.mp4\"/></state>"
                               << "video";
        // The unknown element is skipped with its whole content, so the clock inside it is never
        // read: no error and no clock.
        QTest::newRow("unknown child skipped with its content")
            << "<state name=\"s\"><extra><clock type=\"bogus\"/></extra></state>"
            << "";
        QTest::newRow("failing child") << "<state name=\"s\">\n<vumeter style=\"x\"/></state>"
                                       << "Error at line #3: invalid <vumeter> attribute value: style=\"x\"";
    }
    // Part flags are tested in a fixed order and joined with commas; when the read fails the error
    // replaces the list, so failing rows check only the message.
    void readsStates()
    {
        QFETCH(QString, snippet);
        QFETCH(QString, expected);
        YStateConfig state;
        const QString error = readSnippet(state, snippet);
        QStringList kinds;
        if (state.hasHole())
            kinds << "hole";
        if (state.hasBlinker())
            kinds << "blinker";
        if (state.hasClock())
            kinds << "clock";
        if (state.hasTimer())
            kinds << "timer";
        if (state.hasVUMeter())
            kinds << "vumeter";
        if (state.hasVideo())
            kinds << "video";
        QCOMPARE(error.isEmpty() ? kinds.join(',') : error, expected);
    }

    // Repeated text and trigger elements read into the same part one after another: the second
    // text sets type File and clears the text content but leaves the red colour from the first,
    // and the second trigger sets key F9 while ydm input 4 and ydm value 2 from the first remain.
    void repeatedChildrenReadIntoTheSamePart()
    {
        YStateConfig state;
        QCOMPARE(readSnippet(state, "<state name=\"s\">"
                                    "<text type=\"static\" color=\"red\">first</text>"
                                    "<text type=\"file\" url=\"/t\"/>"
                                    "<trigger ydm_input=\"4\" ydm_value=\"2\"/><trigger key=\"F9\"/>"
                                    "</state>"),
                 QString());
        QCOMPARE(state.text().type(), int(YTextConfig::File));
        QCOMPARE(state.text().color(), QColor(Qt::red));
        QCOMPARE(state.text().text(), QString());
        QCOMPARE(state.trigger().key(), QString("F9"));
        QCOMPARE(state.trigger().ydmInput(), 4);
        QCOMPARE(state.trigger().ydmValue(), 2);
    }

    // Every part is set away from its default so that each child gets written; the expected order
    // of the direct children is fixed and differs from the order readsStates tests the flags in.
    void writesStateChildrenInOrder()
    {
        YStateConfig state(QStringLiteral("All"));
        state.trigger().setKey(QStringLiteral("F1"));
        state.font().setSize(9);
        state.text() = YTextConfig(YTextConfig::Static);
        state.clock().setType(YClockConfig::Digital);
        state.timer().setType(YTimerConfig::CountUp);
        state.vuMeter().setType(YVUMeterConfig::Linear);
        state.setBlinker(YBlinkerConfig(true));
        state.hole().setEnabled(true);
        state.video() = YVideoConfig(YVideoConfig::Static, YVideoConfig::Auto, false, 0);
        QStringList children;
        // Lines starting with exactly four spaces and "<" are direct children, since deeper lines
        // start with eight spaces; closing tags are skipped and the name ends at the first space,
        // slash or angle bracket.
        for (const QString &line : saveSnippet(state).split('\n')) {
            if (line.startsWith("    <") && !line.startsWith("    </"))
                children << line.mid(5).section(QRegularExpression("[ />]"), 0, 0);
        }
        QCOMPARE(children, QStringList({"trigger", "background", "font", "text", "clock", "timer", "vumeter", "blinker",
                                        "hole", "video"}));
    }

    // Geometry numbers made only of digits read as decimal, and those with a 0x prefix or hex
    // letters as hexadecimal: "0x20" gives 32, "ff" 255 and "abc" 10·256 + 11·16 + 12 = 2748.
    void readsBoxes_data()
    {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("expected");
        const QString states = "<state name=\"a\"/><state name=\"b\"/><state name=\"c\"/>";
        QTest::newRow("geometry") << "<box name=\"B\" left=\"10\" top=\"0x20\" width=\"100\" height=\"ff\"/>"
                                  << "B 10,32 100x255 default= states=";
        QTest::newRow("hexadecimal-looking left") << "<box name=\"B\" left=\"abc\" top=\"0\" width=\"0\" height=\"0\"/>"
                                                  << "B 2748,0 0x0 default= states=";
        // An absent or empty default becomes the name of the last state, c here, while a default
        // naming no state is kept as written.
        QTest::newRow("no default: the last state")
            << "<box name=\"B\" left=\"0\" top=\"0\" width=\"1\" height=\"1\">" + states + "</box>"
            << "B 0,0 1x1 default=c states=a|b|c";
        QTest::newRow("empty default: the last state")
            << "<box name=\"B\" left=\"0\" top=\"0\" width=\"1\" height=\"1\" default=\"\">" + states + "</box>"
            << "B 0,0 1x1 default=c states=a|b|c";
        QTest::newRow("default not checked")
            << "<box name=\"B\" left=\"0\" top=\"0\" width=\"1\" height=\"1\" default=\"zz\">" + states + "</box>"
            << "B 0,0 1x1 default=zz states=a|b|c";
        // Unlike addState, reading keeps states of the same name without renaming them, and the
        // default then resolves to the last one, also named a.
        QTest::newRow("states of one name all kept") << "<box name=\"B\" left=\"0\" top=\"0\" width=\"1\" "
                                                        "height=\"1\"><state name=\"a\"/><state name=\"a\"/></box>"
                                                     << "B 0,0 1x1 default=a states=a|a";
        QTest::newRow("missing name") << "<box left=\"0\" top=\"0\" width=\"1\" height=\"1\"/>"
                                      << "Error at line #2: missing <box> required attribute \"name\"";
        QTest::newRow("missing top") << "<box name=\"B\" left=\"0\" width=\"1\" height=\"1\"/>"
                                     << "Error at line #2: missing <box> required attribute \"top\"";
        QTest::newRow("bad left") << "<box name=\"B\" left=\"x\" top=\"0\" width=\"1\" height=\"1\"/>"
                                  << "Error at line #2: invalid <box> attribute value: left=\"x\"";
        QTest::newRow("negative width") << "<box name=\"B\" left=\"0\" top=\"0\" width=\"-1\" height=\"1\"/>"
                                        << "Error at line #2: invalid <box> attribute value: width=\"-1\"";
        // The rows keep the far edge, left + width − 1, within the int range: 2147483000 + 649 − 1
        // = 2147483648 is one above the maximum, so the width is rejected, while left 2147483647
        // with width 1 ends exactly at 2147483647 and passes.
        QTest::newRow("far edge beyond the int range")
            << "<box name=\"B\" left=\"2147483000\" top=\"0\" width=\"649\" height=\"2147483647\"/>"
            << "Error at line #2: invalid <box> attribute value: width=\"649\"";
        QTest::newRow("largest extent") << "<box name=\"B\" left=\"0\" top=\"1\" width=\"1\" height=\"2147483647\"/>"
                                        << "B 0,1 1x2147483647 default= states=";
        QTest::newRow("right edge at the int maximum")
            << "<box name=\"B\" left=\"2147483647\" top=\"0\" width=\"1\" height=\"0\"/>"
            << "B 2147483647,0 1x0 default= states=";
        QTest::newRow("bottom edge at the int maximum")
            << "<box name=\"B\" left=\"0\" top=\"2147483647\" width=\"0\" height=\"1\"/>"
            << "B 0,2147483647 0x1 default= states=";
        // A zero width puts the far edge at left − 1, which at the int minimum falls below the
        // range, so an empty size there is rejected although zero sizes pass elsewhere; the error
        // names the size, not the position.
        QTest::newRow("empty width at the int minimum")
            << "<box name=\"B\" left=\"-2147483648\" top=\"0\" width=\"0\" height=\"1\"/>"
            << "Error at line #2: invalid <box> attribute value: width=\"0\"";
        QTest::newRow("empty height at the int minimum")
            << "<box name=\"B\" left=\"0\" top=\"-2147483648\" width=\"1\" height=\"0\"/>"
            << "Error at line #2: invalid <box> attribute value: height=\"0\"";
        // From the int minimum the width 2147483647 passes, ending at −2147483648 + 2147483647 − 1
        // = −2.
        QTest::newRow("widest box from the int minimum")
            << "<box name=\"B\" left=\"-2147483648\" top=\"-2147483648\" width=\"2147483647\" height=\"1\"/>"
            << "B -2147483648,-2147483648 2147483647x1 default= states=";
        QTest::newRow("missing height") << "<box name=\"B\" left=\"0\" top=\"0\" width=\"1\"/>"
                                        << "Error at line #2: missing <box> required attribute \"height\"";
        // A failing state inside a box yields the state's own error.
        QTest::newRow("failing state") << "<box name=\"B\" left=\"0\" top=\"0\" width=\"1\" height=\"1\"><state/></box>"
                                       << "Error at line #2: missing <state> required attribute \"name\"";
    }
    // The box starts with the name old and a state named stale; no expected row shows either, so
    // reading a box replaces its name and its whole state list.
    void readsBoxes()
    {
        QFETCH(QString, snippet);
        QFETCH(QString, expected);
        YWidgetConfig box(QStringLiteral("old"));
        box.addState(QStringLiteral("stale"));
        QCOMPARE(readOutcome(box, snippet), expected);
    }

    // Negative positions are accepted, since the read returns no error and the geometry keeps
    // them, but each one is expected as a line in the log.
    void negativePositionsAreLogged()
    {
        QTemporaryDir dir;
        // Back to the test's own folder before this one goes: the log's last line is written at exit.
        const auto restore = qScopeGuard([path = GLog::path()] { GLog::setPath(path); });
        // The log is pointed at the temporary folder and its settings are made before the read, so
        // that the warning lines end up in files the loop below reads back as UTF-8.
        QVERIFY(GLog::setPath(dir.path()));
        GLog::setDelayedWrite(false);
        GLog::setTextFormat(CLog::UTF8);
        GLog::setLevel(0xffffffffu);
        YWidgetConfig box;
        // The name holds "%1" so that the log check shows it written literally, and "-0x5" shows
        // that a minus sign before a 0x prefix reads as −5.
        QCOMPARE(readSnippet(box, "<box name=\"Edge %1\" left=\"-20\" top=\"-0x5\" width=\"4\" height=\"4\"/>"),
                 QString());
        QCOMPARE(box.geometry(), QRect(-20, -5, 4, 4));
        QString text;
        // Every file in the folder is read, as the test does not fix the log file's name.
        for (const QFileInfo &file : QDir(dir.path()).entryInfoList(QDir::Files)) {
            QFile log(file.filePath());
            QVERIFY(log.open(QIODevice::ReadOnly));
            text += QString::fromUtf8(log.readAll());
        }
        // On failure the whole log text is printed, to show what was written instead.
        QVERIFY2(
            text.contains(QRegularExpression("\\(5-2\\) .*Negative left position for widget \"Edge %1\" \\(-20\\)")),
            qPrintable(text));
        QVERIFY(text.contains(QRegularExpression("\\(5-2\\) .*Negative top position for widget \"Edge %1\" \\(-5\\)")));
    }

    // A rectangle built from a bottom-right corner above and left of the top-left has a negative
    // size, 1 − 5 + 1 = −3 wide and 1 − 6 + 1 = −4 high, and is written with width and height 0;
    // the default attribute is written even when it is empty.
    void writesBoxes()
    {
        YWidgetConfig box(QStringLiteral("Bx"));
        box.setGeometry(QRect(QPoint(5, 6), QPoint(1, 1)));
        QCOMPARE(saveSnippet(box),
                 QString("<box name=\"Bx\" left=\"5\" top=\"6\" width=\"0\" height=\"0\" default=\"\">\n"
                         "    <background color=\"#ffffff\" alpha=\"0x0\"/>\n</box>"));
        YWidgetConfig reread;
        // That output reads back without error.
        QCOMPARE(readSnippet(reread, saveSnippet(box)), QString());

        box.setGeometry(QRect(-3, -4, 0, 7));
        box.font().setName(QStringLiteral("Sans"));
        box.addState(QString());
        box.addState(QString());
        const QStringList lines = saveSnippet(box).split('\n');
        QCOMPARE(lines.first(),
                 QString("<box name=\"Bx\" left=\"-3\" top=\"-4\" width=\"0\" height=\"7\" default=\"\">"));
        QVERIFY(lines.at(2).startsWith("    <font name=\"Sans\""));
        QCOMPARE(lines.at(3), QString("    <state name=\"New state\">"));
    }

    void stateListOperations()
    {
        YWidgetConfig box(QStringLiteral("B"));
        // An empty box reports default index 0 even though it has no states.
        QCOMPARE(box.defaultStateIndex(), 0);
        // Generated names run "New state", "New state #1", "New state #2"; the 50 states named
        // more become more, more #1 … more #49.
        QCOMPARE(box.addState(QString()).name(), QString("New state"));
        QCOMPARE(box.addState(QString()).name(), QString("New state #1"));
        YStateConfig &third = box.addState(QString());
        QCOMPARE(third.name(), QString("New state #2"));
        for (int i = 0; i < 50; ++i)
            box.addState(QStringLiteral("more"));
        // The reference taken before 50 more states were added still reaches state 2, so edits
        // through it show in the box.
        third.text().setText(QStringLiteral("still here"));
        QCOMPARE(box.state(2).text().text(), QString("still here"));
        QCOMPARE(box.stateByName(QStringLiteral("more #49")).name(), QString("more #49"));
        QCOMPARE(box.stateCount(), 53);
        // stateByName with an unknown name adds a state, so the count grows from 53 to 54.
        box.stateByName(QStringLiteral("fresh"));
        QCOMPARE(box.stateCount(), 54);

        // With an empty default name the index is that of the last state, 53.
        QCOMPARE(box.defaultStateIndex(), 53);
        QVERIFY(box.setDefaultState(1));
        QCOMPARE(box.defaultState(), QString("New state #1"));
        QCOMPARE(box.defaultStateIndex(), 1);
        QVERIFY(!box.setDefaultState(-1));
        QVERIFY(!box.setDefaultState(54));
        QVERIFY(!box.removeState(-1));
        QVERIFY(!box.removeState(54));
        // After state 1 is removed the default name still reads "New state #1" though no state has
        // it, and the index falls back to the last one, 52 of 53 states.
        QVERIFY(box.removeState(1));
        QCOMPARE(box.defaultState(), QString("New state #1"));
        QCOMPARE(box.defaultStateIndex(), 52);
        // The freed name is handed out again: "New state" exists, so the first free suffix, #1, is
        // used.
        QCOMPARE(box.addState(QString()).name(), QString("New state #1"));

        YStateConfig replacement(QStringLiteral("New state"));
        replacement.hole().setEnabled(true);
        // setState replaces the state with the same name in place and returns its index.
        QCOMPARE(box.setState(replacement), 0);
        QVERIFY(box.state(0).hasHole());
        // A copy holds its own states: turning the hole off in the copy leaves the original's on.
        YWidgetConfig copy = box;
        copy.state(0).hole().setEnabled(false);
        QVERIFY(box.state(0).hasHole());
    }

    // The application name is matched without regard to case, checked before the version, and an
    // empty one counts as missing; the version must read exactly 1.0, so 1.00 fails as text. Boxes
    // keep file order and duplicate names, a later background replaces an earlier one, and an
    // unknown element is ignored.
    void readsRoots_data()
    {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("expected");
        const QString box = "<box name=\"%1\" left=\"0\" top=\"0\" width=\"1\" height=\"1\"/>";
        QTest::newRow("any case of application") << "<yemra application=\"YEMRADISPLAY\" version=\"1.0\"/>"
                                                 << "colour=#00ffffff font=- boxes=";
        QTest::newRow("boxes of one name in file order")
            << "<yemra application=\"yemradisplay\" version=\"1.0\">" + box.arg("b") + box.arg("a") + box.arg("b")
                   + "</yemra>"
            << "colour=#00ffffff font=- boxes=b|a|b";
        QTest::newRow("last background wins")
            << "<yemra application=\"YemraDisplay\" version=\"1.0\"><background color=\"red\"/>"
               "<font name=\"Serif\"/><background color=\"blue\"/><unknown/></yemra>"
            << "colour=#ff0000ff font=Serif boxes=";
        QTest::newRow("missing application before the version")
            << "<yemra version=\"2.0\"/>"
            << "Error at line #2: missing <yemra> required attribute \"application\"";
        QTest::newRow("empty application") << "<yemra application=\"\" version=\"1.0\"/>"
                                           << "Error at line #2: missing <yemra> required attribute \"application\"";
        // The error quotes the expected application name after the rejected value.
        QTest::newRow("other application")
            << "<yemra application=\"Other\" version=\"1.0\"/>"
            << "Error at line #2: invalid <yemra> attribute value: application=\"Other\" (should be \"YemraDisplay\")";
        QTest::newRow("missing version") << "<yemra application=\"YemraDisplay\"/>"
                                         << "Error at line #2: missing <yemra> required attribute \"version\"";
        QTest::newRow("version 1.00") << "<yemra application=\"YemraDisplay\" version=\"1.00\"/>"
                                      << "Error at line #2: cannot read <yemra> version 1.00";
        QTest::newRow("version 2.0") << "<yemra application=\"YemraDisplay\" version=\"2.0\"/>"
                                     << "Error at line #2: cannot read <yemra> version 2.0";
        QTest::newRow("failing box") << "<yemra application=\"YemraDisplay\" version=\"1.0\"><box name=\"b\"/></yemra>"
                                     << "Error at line #2: missing <box> required attribute \"left\"";
    }
    // The display starts with a stale widget and a green background; the expected rows show
    // neither, so a read resets both.
    void readsRoots()
    {
        QFETCH(QString, snippet);
        QFETCH(QString, expected);
        YDisplayConfig display;
        display.addWidget(QRect(), QStringLiteral("stale"));
        display.background().setColor(Qt::green);
        QCOMPARE(readOutcome(display, snippet), expected);
    }

    // Generated widget names add a space and a number, New widget 1, unlike the # suffix of state
    // names; removing index 1 frees New widget 1, which the next unnamed widget gets again.
    void widgetListOperations()
    {
        YDisplayConfig display;
        QCOMPARE(display.indexOfWidget(QStringLiteral("x")), -1);
        QCOMPARE(display.addWidget(QRect(1, 2, 3, 4)).name(), QString("New widget"));
        QCOMPARE(display.addWidget(QRect()).name(), QString("New widget 1"));
        QCOMPARE(display.addWidget(QRect()).name(), QString("New widget 2"));
        QVERIFY(display.removeWidget(1));
        QCOMPARE(display.addWidget(QRect()).name(), QString("New widget 1"));
        QCOMPARE(display.widget(0).geometry(), QRect(1, 2, 3, 4));

        // Adding Clock when Clock and Clock 1 exist yields Clock 2; the reference clock2 survives
        // 40 more additions, and resizing it shows through the display's lookup.
        display.addWidget(QRect(), QStringLiteral("Clock"));
        display.addWidget(QRect(), QStringLiteral("Clock 1"));
        YWidgetConfig &clock2 = display.addWidget(QRect(), QStringLiteral("Clock"));
        QCOMPARE(clock2.name(), QString("Clock 2"));
        for (int i = 0; i < 40; ++i)
            display.addWidget(QRect());
        clock2.resize(QSize(7, 8));
        QCOMPARE(display.widget(display.indexOfWidget(QStringLiteral("Clock 2"))).size(), QSize(7, 8));

        // After the removal and re-adding, Clock sits at index 3, so setWidget with that name
        // replaces it there; a name not yet present is appended and gets the old count as its
        // index.
        const int count = display.widgetCount();
        YWidgetConfig replacement(QStringLiteral("Clock"));
        replacement.move(QPoint(9, 9));
        QCOMPARE(display.setWidget(replacement), 3);
        QCOMPARE(display.widget(3).pos(), QPoint(9, 9));
        QCOMPARE(display.setWidget(YWidgetConfig(QStringLiteral("Brand new"))), count);
        // widgetByName adds a widget for an unknown name on the first call and finds it on the
        // second, so the count rises by one only.
        display.widgetByName(QStringLiteral("Another"));
        QCOMPARE(display.widgetCount(), count + 2);
        display.widgetByName(QStringLiteral("Another"));
        QCOMPARE(display.widgetCount(), count + 2);
        QVERIFY(!display.removeWidget(-1));
        QVERIFY(!display.removeWidget(display.widgetCount()));

        // Assignment copies the widgets: moving or clearing in the copy leaves the original
        // untouched.
        YDisplayConfig copy;
        copy = display;
        copy.widget(3).move(QPoint(0, 0));
        QCOMPARE(display.widget(3).pos(), QPoint(9, 9));
        copy.clear();
        QCOMPARE(copy.widgetCount(), 0);
        QCOMPARE(display.widgetCount(), count + 2);
    }

    // A background read from "transparent" is written back as that word with no alpha attribute;
    // the root writes its application and version attributes, then background, font and the boxes
    // in index order.
    void writesRoots()
    {
        YDisplayConfig display;
        YBackgroundConfig transparent;
        QCOMPARE(readSnippet(transparent, "<background color=\"transparent\"/>"), QString());
        display.setBackground(transparent);
        display.font().setName(QStringLiteral("Sans"));
        display.addWidget(QRect(1, 2, 3, 4), QStringLiteral("A"));
        display.addWidget(QRect(), QStringLiteral("B"));
        const QStringList lines = saveSnippet(display).split('\n');
        QCOMPARE(lines.at(0), QString("<yemra application=\"YemraDisplay\" version=\"1.0\">"));
        QCOMPARE(lines.at(1), QString("    <background color=\"transparent\"/>"));
        QVERIFY(lines.at(2).startsWith("    <font name=\"Sans\""));
        // B's line is searched for rather than indexed, since A's child lines come before it; an
        // empty QRect is written with zero width and height.
        QCOMPARE(lines.at(3),
                 QString("    <box name=\"A\" left=\"1\" top=\"2\" width=\"3\" height=\"4\" default=\"\">"));
        QVERIFY(lines.contains("    <box name=\"B\" left=\"0\" top=\"0\" width=\"0\" height=\"0\" default=\"\">"));
    }
};

// QTEST_MAIN builds the main function that runs this class, and the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstLayoutTree)
#include "tst_layouttree.moc"
