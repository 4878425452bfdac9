/*
 * Tests the attribute parsers and YElementReader directly, against their own XML streams. Table
 * rows fix the integer grammar (octal after a leading zero, hex by prefix or by letter), unsigned
 * parsing, unsigned parsing into an int, colours, and four yes/no grammars side by side. Further
 * tests check that errors are raised on the QXmlStreamReader with the file's message text. They
 * also check that readChildren dispatches known children by case-insensitive name, skips unknown
 * ones whole, stops on the first failing handler, and fails when the document ends too soon.
 */
#include "YAttributeParsers.h"
#include "YElementReader.h"

#include <QLoggingCategory>
#include <QTest>

class TstElementReader : public QObject
{
    Q_OBJECT

private slots:
    // The debug lines of skipped nodes and invalid values are off by default; the tests read them.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("yemradisplay.layout.debug=true")); }

    void parsesSignedIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "12" << true << 12;
        QTest::newRow("negative") << "-12" << true << -12;
        // A leading zero selects octal, so "012" is 10 rather than 12.
        QTest::newRow("leading zero is octal") << "012" << true << 10;
        QTest::newRow("octal 010") << "010" << true << 8;
        QTest::newRow("prefixed hex") << "0x1A" << true << 26;
        // A letter without a prefix still selects hex: "1A" is 26.
        QTest::newRow("hex by letter") << "1A" << true << 26;
        // "1e5" is hex 0x1e5, which is 256 + 14*16 + 5 = 485, not an exponent.
        QTest::newRow("hex with exponent look") << "1e5" << true << 485;
        QTest::newRow("negative hex") << "-ff" << true << -255;
        QTest::newRow("negative prefixed hex") << "-0x10" << true << -16;
        // "09" fails as octal rather than falling back to decimal.
        QTest::newRow("bad octal") << "09" << false << 0;
        // Only a lower-case "0x" prefix is recognised.
        QTest::newRow("upper-case X") << "0X10" << false << 0;
        QTest::newRow("leading blank") << " 12" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("prefix alone") << "0x" << false << 0;
        // INT_MAX is accepted, and one more overflows and fails.
        QTest::newRow("INT_MAX") << "2147483647" << true << 2147483647;
        QTest::newRow("overflow") << "2147483648" << false << 0;
    }
    void parsesSignedIntegers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        // The flag starts opposite to the expected outcome, so the test proves the parser writes
        // it.
        bool parsed = !ok;
        const int result = parseIntAttribute(&parsed, text);
        QCOMPARE(parsed, ok);
        if (ok)
            QCOMPARE(result, value);
    }

    void parsesUnsignedIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<uint>("value");
        // fitsInt is the expected outcome of parseUIntAttributeAsInt, which fails beyond INT_MAX.
        QTest::addColumn<bool>("fitsInt");
        QTest::newRow("hex by letter") << "ff" << true << 255u << true;
        QTest::newRow("prefixed hex") << "0xff" << true << 255u << true;
        QTest::newRow("minus") << "-1" << false << 0u << false;
        // 4294967295 parses as a uint but is refused as an int.
        QTest::newRow("above INT_MAX") << "4294967295" << true << 4294967295u << false;
        QTest::newRow("overflow") << "4294967296" << false << 0u << false;
    }
    void parsesUnsignedIntegers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(uint, value);
        QFETCH(bool, fitsInt);
        bool parsed = !ok;
        const uint result = parseUIntAttribute(&parsed, text);
        QCOMPARE(parsed, ok);
        if (ok)
            QCOMPARE(result, value);
        const int field = parseUIntAttributeAsInt(&parsed, text);
        QCOMPARE(parsed, fitsInt);
        if (fitsInt)
            QCOMPARE(uint(field), value);
    }

    void parsesColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("six digits") << "#ff0000" << true << QColor(255, 0, 0);
        QTest::newRow("three digits") << "#0f0" << true << QColor(0, 255, 0);
        // The twelve-digit form (four hex digits per channel) is accepted.
        QTest::newRow("twelve digits") << "#ffff00000000" << true << QColor(255, 0, 0);
        // Colour names ignore case and blanks, so "Light Blue" gives 173, 216, 230.
        QTest::newRow("keyword any case, blanks") << "Light Blue" << true << QColor(173, 216, 230);
        QTest::newRow("transparent") << "Transparent" << true << QColor(0, 0, 0, 0);
        // The #AARRGGBB form is refused.
        QTest::newRow("alpha form refused") << "#80ff0000" << false << QColor();
        QTest::newRow("unknown name") << "reddish" << false << QColor();
        QTest::newRow("empty") << "" << false << QColor();
    }
    void parsesColours()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QColor, colour);
        bool parsed = !ok;
        const QColor result = parseColorAttribute(&parsed, text);
        QCOMPARE(parsed, ok);
        // The colour is compared even on failure, so a failed parse must return an invalid QColor.
        QCOMPARE(result, colour);
    }

    // One row per text: the outcome of each of the four yes/no grammars,
    // "e" for an error, "1" true, "0" false.
    void parsesYesNoGrammars_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("switched");
        QTest::addColumn<QString>("truth");
        QTest::newRow("YES") << "YES"
                             << "1"
                             << "e"
                             << "1"
                             << "1";
        // "On" is accepted by all three parsers, but isTruthWord returns false for it.
        QTest::newRow("On") << "On"
                            << "1"
                            << "1"
                            << "1"
                            << "0";
        QTest::newRow("true") << "true"
                              << "1"
                              << "e"
                              << "e"
                              << "1";
        // "No" is false for flag and switch and rejected by the enabled grammar.
        QTest::newRow("No") << "No"
                            << "0"
                            << "e"
                            << "0"
                            << "0";
        QTest::newRow("OFF") << "OFF"
                             << "0"
                             << "0"
                             << "0"
                             << "0";
        QTest::newRow("false") << "false"
                               << "0"
                               << "e"
                               << "e"
                               << "0";
        // "Enabled" is accepted by the enabled and switch parsers, but isTruthWord returns true
        // only for "enable".
        QTest::newRow("Enabled") << "Enabled"
                                 << "e"
                                 << "1"
                                 << "1"
                                 << "0";
        QTest::newRow("enable") << "enable"
                                << "e"
                                << "1"
                                << "1"
                                << "1";
        QTest::newRow("disabled") << "disabled"
                                  << "e"
                                  << "0"
                                  << "0"
                                  << "0";
        QTest::newRow("42") << "42"
                            << "1"
                            << "e"
                            << "1"
                            << "1";
        QTest::newRow("0") << "0"
                           << "0"
                           << "e"
                           << "0"
                           << "0";
        // "01" is true as a flag or switch, yet isTruthWord returns false for it, as it does for
        // "0x10".
        QTest::newRow("01") << "01"
                            << "1"
                            << "e"
                            << "1"
                            << "0";
        // Only the switch grammar accepts a negative number, reading it as false.
        QTest::newRow("-1") << "-1"
                            << "e"
                            << "e"
                            << "0"
                            << "0";
        // Only the switch grammar accepts hex, and it accepts either case of the prefix, unlike
        // parseIntAttribute.
        QTest::newRow("0x10") << "0x10"
                              << "e"
                              << "e"
                              << "1"
                              << "0";
        QTest::newRow("0X10") << "0X10"
                              << "e"
                              << "e"
                              << "1"
                              << "0";
        // Overflowing digits are true for flag and for isTruthWord, but an error for switch.
        QTest::newRow("overflowing digits") << "99999999999"
                                            << "1"
                                            << "e"
                                            << "e"
                                            << "1";
        // Twelve zeros are false for both flag and switch.
        QTest::newRow("overflowing zeros") << "000000000000"
                                           << "0"
                                           << "e"
                                           << "0"
                                           << "0";
        QTest::newRow("maybe") << "maybe"
                               << "e"
                               << "e"
                               << "e"
                               << "0";
    }
    void parsesYesNoGrammars()
    {
        QFETCH(QString, text);
        QFETCH(QString, flag);
        QFETCH(QString, enabled);
        QFETCH(QString, switched);
        QFETCH(QString, truth);
        // Maps each parser's result to "e" when it fails, or else to "1" or "0".
        const auto outcome = [&text](bool (*parser)(bool *, const QString &)) {
            bool ok = false;
            const bool value = parser(&ok, text);
            return ok ? QString::number(value) : QStringLiteral("e");
        };
        QCOMPARE(outcome(parseFlagAttribute), flag);
        QCOMPARE(outcome(parseEnabledAttribute), enabled);
        QCOMPARE(outcome(parseSwitchAttribute), switched);
        // isTruthWord has no failure flag, so it always yields 1 or 0.
        QCOMPARE(QString::number(isTruthWord(text)), truth);
    }

    void raisesErrorsWithTheFileMessages()
    {
        QXmlStreamReader xml(QStringLiteral("<a>\n<font name=\"\" size=\"x\"/></a>"));
        xml.readNextStartElement();
        xml.readNextStartElement();
        YElementReader element(xml, QStringLiteral("font"));
        QString name = QStringLiteral("kept");
        // An empty optional attribute succeeds and leaves the variable as it was.
        QVERIFY(element.readString(QStringLiteral("name"), &name));
        QCOMPARE(name, QStringLiteral("kept"));
        // As Required, an empty value counts as missing; the call returns false and sets the error
        // on the stream reader.
        QVERIFY(!element.readString(QStringLiteral("name"), &name, YElementReader::Required));
        QCOMPARE(xml.errorString(), QStringLiteral("Error at line #2: missing <font> required attribute \"name\""));

        QXmlStreamReader other(QStringLiteral("<font size=\"x\" weight=\"x\" style=\"HEAVY\"/>"));
        other.readNextStartElement();
        YElementReader font(other, QStringLiteral("font"));
        int weight = 50;
        // With IgnoreValue, the invalid "x" is not an error and weight keeps 50.
        QVERIFY(
            font.readUInt(QStringLiteral("weight"), &weight, YElementReader::Optional, YElementReader::IgnoreValue));
        QCOMPARE(weight, 50);
        int style = 0;
        // An unmatched keyword returns false, leaves style unchanged and quotes the value in lower
        // case.
        QVERIFY(!font.readKeyword(QStringLiteral("style"), {{"bold", 1}}, &style) && style == 0);
        QCOMPARE(other.errorString(),
                 QStringLiteral("Error at line #1: invalid <font> attribute value: style=\"heavy\""));
    }

    // Known children are read by their readers, unknown ones are passed over
    // with all their contents, and the loop ends on the element's own end tag.
    void dispatchesKnownChildrenAndSkipsOthers()
    {
        // <Later> is unknown, so its nested trigger with key "no" is skipped with it. <TRIGGER>
        // matches regardless of case, and <after/> lies beyond the end tag.
        QXmlStreamReader xml(
            QStringLiteral("<state><Later><text/><trigger key=\"no\"/></Later><TRIGGER key=\"F5\"><x/></TRIGGER>"
                           "<trigger key=\"F6\"/></state><after/>"));
        xml.readNextStartElement();
        // These debug lines come out only because initTestCase enabled the category.
        QTest::ignoreMessage(QtDebugMsg, "Skip unknown node <Later> in <state> at line 1");
        QTest::ignoreMessage(QtDebugMsg, "Skip unknown node <x> in <trigger> at line 1");
        YElementReader state(xml, QStringLiteral("state"));
        QStringList keys;
        // The handler records the key, then reads the trigger's own children with no handlers,
        // which skips <x>.
        QVERIFY(state.readChildren({{"trigger", [&] {
                                         keys << xml.attributes().value(QStringLiteral("key")).toString();
                                         return YElementReader(xml, QStringLiteral("trigger")).readChildren();
                                     }}}));
        QCOMPARE(keys, QStringList({"F5", "F6"}));
        // After the loop the reader rests on state's own end tag, not on <after/>.
        QVERIFY(xml.isEndElement());
        QCOMPARE(xml.name().toString(), QStringLiteral("state"));
    }

    void failsOnChildFailureAndOnPrematureEnd()
    {
        // The first handler fails, so the loop stops at once and the trigger handler never runs,
        // leaving calls at 1.
        QXmlStreamReader failing(QStringLiteral("<state><bad/><trigger/></state>"));
        failing.readNextStartElement();
        int calls = 0;
        QVERIFY(
            !YElementReader(failing, QStringLiteral("state"))
                 .readChildren(
                     {{"bad",
                       [&] {
                           ++calls;
                           // raiseMissing sets the error on the stream and returns false.
                           return YElementReader(failing, QStringLiteral("bad")).raiseMissing(QStringLiteral("name"));
                       }},
                      {"trigger", [&] {
                           ++calls;
                           return true;
                       }}}));
        QCOMPARE(calls, 1);

        // The document ends before </state>, so readChildren fails.
        QXmlStreamReader truncated(QStringLiteral("<state><trigger/>"));
        truncated.readNextStartElement();
        QVERIFY(!YElementReader(truncated, QStringLiteral("state")).readChildren());
    }
};

QTEST_GUILESS_MAIN(TstElementReader)
#include "tst_elementreader.moc"
