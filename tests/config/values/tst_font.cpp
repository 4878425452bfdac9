/*
 * Tests YFontConfig against the application font that init sets before every test. An unread value
 * stays undefined but reports that font's family and point size. Reading a <font> element marks
 * the value defined and takes each attribute. Table rows check the accepted spellings of numbers
 * and flags, and the error text for each rejected value; every accepted row is then saved and read
 * back to an equal value. A save of a defined font writes name and size when non-empty and
 * non-zero, and writes weight, stretch and flags only when they differ from 50, 100 and false, as
 * the write tests expect.
 */
#include "LayoutXmlFixture.h"

#include "YFontConfig.h"

#include <QFont>
#include <QGuiApplication>
#include <QTest>

class TstFont : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so every case starts from a 13-point "Test Sans" application
    // font, even after takesTheApplicationFontUndefined has replaced it with a pixel-sized font.
    void init() { QGuiApplication::setFont(QFont(QStringLiteral("Test Sans"), 13)); }

    void takesTheApplicationFontUndefined()
    {
        // A default-constructed value is undefined, yet its getters report the application font's
        // family, point size, weight and stretch.
        const YFontConfig font;
        QVERIFY(!font.isDefined());
        QCOMPARE(font.name(), QStringLiteral("Test Sans"));
        QCOMPARE(font.size(), 13);
        QCOMPARE(font.weight(), 50);
        QCOMPARE(font.stretch(), 100);

        // QFont reports a point size of -1 once a pixel size is set, so the expected 21 means
        // size() falls back to the pixel size in that case.
        QFont pixels(QStringLiteral("Pixel Sans"));
        pixels.setPixelSize(21);
        QGuiApplication::setFont(pixels);
        // Each temporary is constructed after setFont, so it reads the current application font
        // rather than one taken earlier.
        QCOMPARE(YFontConfig().size(), 21);
        QCOMPARE(YFontConfig().name(), QStringLiteral("Pixel Sans"));
    }

    void readsFonts_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("stretch");
        QTest::addColumn<QString>("styles"); // italic, underline, overline, strikeout as 0/1

        // An empty element marks the font defined but keeps size 0 instead of the application's
        // 13, while the family still comes from the application font.
        QTest::newRow("empty element defines the application font") << "<font/>"
                                                                    << ""
                                                                    << "Test Sans" << 0 << 50 << 100 << "0000";
        // The size keeps its minus sign, stretch 0x96 is read as hexadecimal 150, and flag words
        // match in any case; a nonzero number such as 42 also counts as set.
        QTest::newRow("all attributes")
            << "<font name=\"Serif\" size=\"-12\" weight=\"75\" stretch=\"0x96\" italic=\"YES\" underline=\"On\" "
               "overline=\"1\" strikeout=\"42\"/>"
            << ""
            << "Serif" << -12 << 75 << 150 << "1111";
        QTest::newRow("false flags and empty values")
            << "<font name=\"\" size=\"\" italic=\"0\" underline=\"off\" overline=\"No\" strikeout=\"FALSE\"/>"
            << ""
            << "Test Sans" << 0 << 50 << 100 << "0000";
        // Digits mixed with a letter are read as hexadecimal, so 4b gives weight 75.
        QTest::newRow("hexadecimal weight by letter") << "<font weight=\"4b\"/>"
                                                      << ""
                                                      << "Test Sans" << 0 << 75 << 100 << "0000";
        // Twenty digits overflow any int, yet the flag follows the digits: all zeros read false
        // and a trailing 1 reads true.
        QTest::newRow("overflowing digits decide on the digits")
            << "<font italic=\"00000000000000000000\" underline=\"00000000000000000001\"/>"
            << ""
            << "Test Sans" << 0 << 50 << 100 << "0100";
        QTest::newRow("unknown child skipped") << "<font><bold/></font>"
                                               << ""
                                               << "Test Sans" << 0 << 50 << 100 << "0000";
        // Each rejected value yields an error naming the attribute and its text; the other columns
        // are unused because readsFonts returns after the error check.
        QTest::newRow("bad size") << "<font size=\"big\"/>"
                                  << "Error at line #2: invalid <font> attribute value: size=\"big\""
                                  << "" << 0 << 0 << 0 << "";
        QTest::newRow("negative weight") << "<font weight=\"-1\"/>"
                                         << "Error at line #2: invalid <font> attribute value: weight=\"-1\""
                                         << "" << 0 << 0 << 0 << "";
        // 0x80000000 is one past INT_MAX, so it is rejected instead of wrapping to a negative
        // weight.
        QTest::newRow("weight beyond int") << "<font weight=\"0x80000000\"/>"
                                           << "Error at line #2: invalid <font> attribute value: weight=\"0x80000000\""
                                           << "" << 0 << 0 << 0 << "";
        QTest::newRow("bad stretch") << "<font stretch=\"wide\"/>"
                                     << "Error at line #2: invalid <font> attribute value: stretch=\"wide\""
                                     << "" << 0 << 0 << 0 << "";
        // The error quotes the word lowercased, maybe for Maybe.
        QTest::newRow("unknown italic word") << "<font italic=\"Maybe\"/>"
                                             << "Error at line #2: invalid <font> attribute value: italic=\"maybe\""
                                             << "" << 0 << 0 << 0 << "";
        QTest::newRow("negative italic") << "<font italic=\"-1\"/>"
                                         << "Error at line #2: invalid <font> attribute value: italic=\"-1\""
                                         << "" << 0 << 0 << 0 << "";
        QTest::newRow("bad strikeout") << "<font strikeout=\"x\"/>"
                                       << "Error at line #2: invalid <font> attribute value: strikeout=\"x\""
                                       << "" << 0 << 0 << 0 << "";
    }
    void readsFonts()
    {
        QFETCH(QString, xml);
        QFETCH(QString, error);
        YFontConfig font;
        // readSnippet returns the reader's error text, empty on success, so a single comparison
        // covers both good and bad rows.
        QCOMPARE(readSnippet(font, xml), error);
        if (!error.isEmpty())
            return;
        QFETCH(QString, family);
        QFETCH(int, size);
        QFETCH(int, weight);
        QFETCH(int, stretch);
        QFETCH(QString, styles);
        QVERIFY(font.isDefined());
        QCOMPARE(font.name(), family);
        QCOMPARE(font.size(), size);
        QCOMPARE(font.weight(), weight);
        QCOMPARE(font.stretch(), stretch);
        // Prints the flags as 0/1 digits in the order italic, underline, overline, strikeout,
        // matching the styles column.
        QCOMPARE(
            QString("%1%2%3%4").arg(font.italic()).arg(font.underline()).arg(font.overline()).arg(font.strikeout()),
            styles);

        // Saving and reading back into a fresh value must give an equal config, so every accepted
        // spelling has a written form that reads to the same values.
        YFontConfig again;
        QCOMPARE(readSnippet(again, saveSnippet(font)), QString());
        QVERIFY(again == font);
    }

    void writesFonts()
    {
        // An undefined font writes no element at all.
        QCOMPARE(saveSnippet(YFontConfig()), QString());

        // Setting any field, even an empty name, defines the font; the empty name is left out
        // while the inherited 13-point size is written.
        YFontConfig unnamedFamily;
        unnamedFamily.setName(QString());
        QCOMPARE(saveSnippet(unnamedFamily), QStringLiteral("<font size=\"13\"/>"));

        YFontConfig empty;
        // Reading <font/> leaves size 0, so only the name is written.
        readSnippet(empty, "<font/>");
        QCOMPARE(saveSnippet(empty), QStringLiteral("<font name=\"Test Sans\"/>"));

        YFontConfig italicOff;
        // Turning italic off still defines the font, but the false flag, weight 50 and stretch 100
        // are not written.
        italicOff.setItalic(false);
        QCOMPARE(saveSnippet(italicOff), QStringLiteral("<font name=\"Test Sans\" size=\"13\"/>"));

        YFontConfig full;
        full.setName(QStringLiteral("Mono"));
        full.setSize(-12);
        full.setWeight(75);
        full.setStretch(150);
        full.setItalic(true);
        full.setUnderline(true);
        full.setOverline(true);
        full.setStrikeout(true);
        QCOMPARE(saveSnippet(full),
                 QStringLiteral("<font name=\"Mono\" size=\"-12\" weight=\"75\" stretch=\"150\" "
                                "italic=\"true\" underline=\"true\" overline=\"true\" strikeout=\"true\"/>"));
    }

    void comparesTheDefinedFlagToo()
    {
        // Setting size to 13, the value it already reported, still defines the font, so it differs
        // from a fresh value.
        YFontConfig defined;
        defined.setSize(13);
        QVERIFY(defined != YFontConfig());
        YFontConfig other;
        other.setName(QStringLiteral("Test Sans"));
        // Both values are defined with the same fields, reached through different setters, so they
        // compare equal.
        QVERIFY(other == defined);
        other.setStrikeout(true);
        QVERIFY(other != defined);
    }
};

// Uses the GUI test main because the tests set the application font, which needs a GUI application
// object.
QTEST_MAIN(TstFont)
#include "tst_font.moc"
