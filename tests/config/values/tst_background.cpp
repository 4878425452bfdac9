/*
 * Tests that background, border and image values read from layout XML, write back to it, and
 * compare as the file rules require. Reading rows parse a snippet with readSnippet and expect
 * either exact values or the exact error text, which includes the file line number. Each
 * successful read is then saved with saveSnippet and read into a second value that must compare
 * equal. Writing rows compare saveSnippet output character for character. Separate tests check
 * that the border's alpha follows the background colour's alpha, and which differences the
 * equality operators ignore.
 */
#include "LayoutXmlFixture.h"

#include "YBackgroundConfig.h"

#include <QLoggingCategory>
#include <QTest>

// These declarations let the values serve as QTest columns and be fetched with QFETCH.
Q_DECLARE_METATYPE(YBorderConfig)
Q_DECLARE_METATYPE(YImageConfig)
Q_DECLARE_METATYPE(YBackgroundConfig)

class TstBackground : public QObject
{
    Q_OBJECT

private slots:
    // The debug lines of skipped nodes and invalid values are off by default; the tests read them.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("yemradisplay.layout.debug=true")); }

    void readsBackgrounds_data()
    {
        // An empty error means the read must succeed; the colour, border and image columns are
        // only checked in that case.
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<YBorderConfig>("border");
        QTest::addColumn<YImageConfig>("image");

        // Rows without an image expect the default image; comparesValues shows that any image of
        // type None equals it.
        const YImageConfig none;
        const YBorderConfig noBorder;
        // Reading with no colour gives transparent black, whereas a default-constructed value
        // writes as white with alpha 0 (row "default").
        QTest::newRow("no attributes: transparent black") << "<background/>"
                                                          << "" << QColor(0, 0, 0, 0) << noBorder << none;
        // Without an alpha attribute the colour is fully opaque, 255.
        QTest::newRow("colour without alpha is opaque") << "<background color=\"#ff0000\"/>"
                                                        << "" << QColor(255, 0, 0) << noBorder << none;
        // Alpha accepts a hexadecimal prefix: 0x80 is 128.
        QTest::newRow("alpha in hexadecimal") << "<background color=\"red\" alpha=\"0x80\"/>"
                                              << "" << QColor(255, 0, 0, 128) << noBorder << none;
        // The keyword is matched without regard to case and gives alpha 0; the explicit 0x40,
        // which is 64, replaces that alpha.
        QTest::newRow("explicit alpha wins over transparent") << "<background color=\"TransParent\" alpha=\"0x40\"/>"
                                                              << "" << QColor(0, 0, 0, 64) << noBorder << none;
        // Empty attribute values count as absent, so the result matches the first row.
        QTest::newRow("empty colour is absent") << "<background color=\"\" alpha=\"\"/>"
                                                << "" << QColor(0, 0, 0, 0) << noBorder << none;
        // An alpha above 255 is clamped, so 300 gives opaque blue rather than an error.
        QTest::newRow("alpha above 255 is limited") << "<background color=\"blue\" alpha=\"300\"/>"
                                                    << "" << QColor(0, 0, 255) << noBorder << none;
        // The error names line #2 because readSnippet puts a newline after its outer start tag.
        // The colour column is ignored here, since the test returns early.
        QTest::newRow("unknown colour name")
            << "<background color=\"Reddish\"/>"
            << "Error at line #2: invalid <background> attribute value: color=\"Reddish\"" << QColor() << noBorder
            << none;
        // The #AARRGGBB form is refused; transparency is set only through the alpha attribute.
        QTest::newRow("colour with alpha digits is not a file colour")
            << "<background color=\"#80ff0000\"/>"
            << "Error at line #2: invalid <background> attribute value: color=\"#80ff0000\"" << QColor() << noBorder
            << none;
        // A negative alpha is an error, not clamped to 0 the way 300 is clamped to 255.
        QTest::newRow("negative alpha") << "<background alpha=\"-1\"/>"
                                        << "Error at line #2: invalid <background> attribute value: alpha=\"-1\""
                                        << QColor() << noBorder << none;
        // 4294967295 fits an unsigned int but not an int, and it is refused rather than clamped.
        QTest::newRow("alpha beyond int")
            << "<background alpha=\"4294967295\"/>"
            << "Error at line #2: invalid <background> attribute value: alpha=\"4294967295\"" << QColor() << noBorder
            << none;

        // The expected image uses the Tiled layout, although the XML writes it as "TILED"; layout
        // keywords ignore case.
        YImageConfig tiled(YImageConfig::Static, YImageConfig::Tiled);
        tiled.setPath("a.png");
        // The child name "Border" is matched without regard to case. The unknown <glow> is skipped
        // with all its contents, so the invalid image nested inside it raises no error.
        QTest::newRow("border, image and an unknown child")
            << "<background color=\"#00ff00\">\n<Border color=\"blue\" width=\"2\"/><image type=\"Static\" "
               "layout=\"TILED\" url=\"a.png\"/><glow size=\"3\"><image type=\"x\"/></glow></background>"
            << "" << QColor(0, 255, 0) << YBorderConfig(QColor(0, 0, 255), 2) << tiled;
        // An empty url counts as a path, whereas an empty type counts as missing (see the row
        // "image without type").
        YImageConfig reference(YImageConfig::Reference);
        QTest::newRow("empty url is a path") << "<background><image type=\"reference\" url=\"\"/></background>"
                                             << "" << QColor(0, 0, 0, 0) << noBorder << reference;
        // With type none the layout is not checked, and the result equals the default image.
        QTest::newRow("image of type none ignores the layout")
            << "<background><image type=\"NONE\" layout=\"sideways\"/></background>"
            << "" << QColor(0, 0, 0, 0) << noBorder << none;
        // Line #3, because the <image> follows a newline inside the snippet.
        QTest::newRow("image without url")
            << "<background>\n<image type=\"static\"/></background>"
            << "Error at line #3: missing <image> required attribute \"url\"" << QColor() << noBorder << none;
        QTest::newRow("image without type")
            << "<background><image type=\"\" url=\"a\"/></background>"
            << "Error at line #2: missing <image> required attribute \"type\"" << QColor() << noBorder << none;
        // The error quotes the value in lower case, "picture", not as written.
        QTest::newRow("unknown image type quoted in lower case")
            << "<background><image type=\"Picture\" url=\"a\"/></background>"
            << "Error at line #2: invalid <image> attribute value: type=\"picture\"" << QColor() << noBorder << none;
        QTest::newRow("unknown layout")
            << "<background><image type=\"static\" layout=\"stretched\" url=\"a\"/></background>"
            << "Error at line #2: invalid <image> attribute value: layout=\"stretched\"" << QColor() << noBorder
            << none;
        // A border needs both attributes: each of the next two rows leaves one out and fails.
        QTest::newRow("border without colour")
            << "<background><border width=\"1\"/></background>"
            << "Error at line #2: missing <border> required attribute \"color\"" << QColor() << noBorder << none;
        QTest::newRow("border without width")
            << "<background><border color=\"blue\"/></background>"
            << "Error at line #2: missing <border> required attribute \"width\"" << QColor() << noBorder << none;
        // A negative width in the file is an error, while a negative width set in code is written
        // as 0 (see writesBackgrounds).
        QTest::newRow("negative border width")
            << "<background><border color=\"blue\" width=\"-1\"/></background>"
            << "Error at line #2: invalid <border> attribute value: width=\"-1\"" << QColor() << noBorder << none;
        QTest::newRow("invalid border colour")
            << "<background><border color=\"nope\" width=\"1\"/></background>"
            << "Error at line #2: invalid <border> attribute value: color=\"nope\"" << QColor() << noBorder << none;
    }

    // Every value read is also written and read back to an equal value.
    void readsBackgrounds()
    {
        // Each row first reads its snippet and compares the returned error text with the expected
        // text.
        QFETCH(QString, xml);
        QFETCH(QString, error);
        YBackgroundConfig background;
        QCOMPARE(readSnippet(background, xml), error);
        if (!error.isEmpty())
            return;
        QFETCH(QColor, colour);
        QFETCH(YBorderConfig, border);
        QFETCH(YImageConfig, image);
        QCOMPARE(background.color(), colour);
        // Border equality ignores the width when the colour is invalid (see comparesValues), so
        // the width is compared separately.
        QVERIFY(background.border() == border);
        QCOMPARE(background.border().width(), border.width());
        QVERIFY(background.image() == image);

        // The second value starts red, so the read-back must overwrite its colour for the two
        // values to compare equal.
        YBackgroundConfig again;
        again.setColor(Qt::red);
        QCOMPARE(readSnippet(again, saveSnippet(background)), QString());
        QVERIFY(again == background);
    }

    void writesBackgrounds_data()
    {
        QTest::addColumn<YBackgroundConfig>("background");
        QTest::addColumn<QString>("xml");

        // The default colour is white with alpha 0. Its white border matches that colour and has
        // width 0, so no border is written.
        QTest::newRow("default") << YBackgroundConfig() << "<background color=\"#ffffff\" alpha=\"0x0\"/>";

        // Built by reading an empty element, which gives transparent black and no border.
        YBackgroundConfig transparent;
        readSnippet(transparent, "<background/>");
        // Transparent black is written as the keyword, with no alpha attribute.
        QTest::newRow("transparent black") << transparent << "<background color=\"transparent\"/>";

        YBackgroundConfig blue;
        blue.setColor(QColor(0, 0, 255));
        // Changing only the colour keeps the default's white width-0 border, which now differs
        // from the background and is written. The alpha is written explicitly as 0xff.
        QTest::newRow("white border of a default made opaque")
            << blue
            << "<background color=\"#0000ff\" alpha=\"0xff\">\n    <border color=\"#ffffff\" "
               "width=\"0\"/>\n</background>";

        // The border has the background's RGB and width 0, so it is left out even though the
        // background alpha is 128.
        YBackgroundConfig sameBorder;
        sameBorder.setColor(QColor(10, 20, 30, 128));
        sameBorder.setBorder(YBorderConfig(QColor(10, 20, 30), 0));
        QTest::newRow("border of the background's colour")
            << sameBorder << "<background color=\"#0a141e\" alpha=\"0x80\"/>";

        // The reds 0x1234 and 0x1235 both write as 12 in eight bits, yet the border is still
        // written: the colours are compared at full 16-bit precision. Alpha 0x8001 writes as 0x80.
        YBackgroundConfig deepColours;
        deepColours.setColor(QColor::fromRgba64(0x1234, 0x5678, 0x9abc, 0x8001));
        deepColours.setBorder(YBorderConfig(QColor::fromRgba64(0x1235, 0x5678, 0x9abc), 0));
        QTest::newRow("16-bit colours alike in 8 bits keep their border")
            << deepColours
            << "<background color=\"#12569a\" alpha=\"0x80\">\n    <border color=\"#12569a\" "
               "width=\"0\"/>\n</background>";

        // With identical 16-bit RGB the border is omitted, as in the 8-bit row.
        YBackgroundConfig deepSame;
        deepSame.setColor(QColor::fromRgba64(0x1234, 0x5678, 0x9abc, 0x8001));
        deepSame.setBorder(YBorderConfig(QColor::fromRgba64(0x1234, 0x5678, 0x9abc), 0));
        QTest::newRow("16-bit border of the background's colour, alpha taken in full")
            << deepSame << "<background color=\"#12569a\" alpha=\"0x80\"/>";

        // The black border has the same RGB as transparent black but width 1, so it is written;
        // only width-0 borders of the background's colour are omitted.
        YBackgroundConfig framedHole = transparent;
        framedHole.setBorder(YBorderConfig(Qt::black, 1));
        QTest::newRow("one-pixel black frame on a transparent black area")
            << framedHole
            << "<background color=\"transparent\">\n    <border color=\"#000000\" width=\"1\"/>\n</background>";

        // A negative width set in code is written as 0.
        YBackgroundConfig negativeWidth = transparent;
        negativeWidth.setBorder(YBorderConfig(Qt::red, -2));
        QTest::newRow("negative border width")
            << negativeWidth
            << "<background color=\"transparent\">\n    <border color=\"#ff0000\" width=\"0\"/>\n</background>";

        // A border and an image together: the border element comes first, and the type and layout
        // keywords are written in lower case.
        YBackgroundConfig pictured = sameBorder;
        pictured.setBorder(YBorderConfig(QColor(Qt::red), 3));
        YImageConfig scaled(YImageConfig::Reference, YImageConfig::Scaled);
        scaled.setPath("ref.txt");
        pictured.setImage(scaled);
        QTest::newRow("border before image")
            << pictured
            << "<background color=\"#0a141e\" alpha=\"0x80\">\n    <border color=\"#ff0000\" width=\"3\"/>\n"
               "    <image type=\"reference\" layout=\"scaled\" url=\"ref.txt\"/>\n</background>";

        // Layout 7 has no keyword, so the layout attribute is omitted; the empty path is still
        // written as url="".
        YBackgroundConfig unknownLayout;
        unknownLayout.setImage(YImageConfig(YImageConfig::Static, 7));
        QTest::newRow("image layout without a keyword")
            << unknownLayout
            << "<background color=\"#ffffff\" alpha=\"0x0\">\n    <image type=\"static\" url=\"\"/>\n</background>";

        // With an invalid colour nothing is saved, not even the image. saveSnippet then sees only
        // the outer element's single line and returns an empty string.
        YBackgroundConfig invalid;
        invalid.setColor(QColor());
        invalid.setImage(scaled);
        QTest::newRow("invalid colour writes nothing") << invalid << "";
    }
    void writesBackgrounds()
    {
        QFETCH(YBackgroundConfig, background);
        QFETCH(QString, xml);
        QCOMPARE(saveSnippet(background), xml);
    }

    // The border's colour as read keeps alpha 255. Copying, assigning, setColor and setBorder all
    // give the border the background's alpha.
    void keepsTheBorderAlphaInLineWithTheColour()
    {
        YBackgroundConfig background;
        readSnippet(background,
                    "<background color=\"#102030\" alpha=\"0x40\"><border color=\"red\" width=\"2\"/></background>");
        QCOMPARE(background.border().color().alpha(), 255); // as read from the file

        // Copy construction gives the border alpha 0x40, taken from the background colour.
        const YBackgroundConfig copy = background;
        QCOMPARE(copy.border().color(), QColor(255, 0, 0, 0x40));
        YBackgroundConfig assigned;
        assigned = background;
        QCOMPARE(assigned.border().color(), QColor(255, 0, 0, 0x40));

        // Changing the background alpha to 200 carries over to the existing border.
        assigned.setColor(QColor(0, 0, 0, 200));
        QCOMPARE(assigned.border().color(), QColor(255, 0, 0, 200));
        // A border set as opaque green takes the background's alpha of 200.
        assigned.setBorder(YBorderConfig(Qt::green, 1));
        QCOMPARE(assigned.border().color(), QColor(0, 255, 0, 200));
    }

    void comparesValues()
    {
        // Borders whose colours are both invalid compare equal whatever their widths.
        QVERIFY(YBorderConfig(QColor(), 1) == YBorderConfig(QColor(), 5));
        QVERIFY(YBorderConfig(QColor(), 1) != YBorderConfig(Qt::black, 1));
        QVERIFY(YBorderConfig(Qt::black, 1) != YBorderConfig(Qt::black, 2));

        // An image of type None equals the default even with a layout and a path.
        YImageConfig noneTiled(YImageConfig::None, YImageConfig::Tiled);
        noneTiled.setPath("x");
        QVERIFY(noneTiled == YImageConfig());
        QVERIFY(YImageConfig(YImageConfig::Static, YImageConfig::Tiled)
                != YImageConfig(YImageConfig::Static, YImageConfig::Scaled));
        // Constructing an image with unknown type 9 logs this warning. Such images compare unequal
        // even to an identical one.
        QTest::ignoreMessage(QtWarningMsg, "Invalid YImageConfig type: 9");
        QVERIFY(YImageConfig(9) != YImageConfig(9));

        // Reading resets the border to none, the default value has a white one.
        YBackgroundConfig reread;
        // Reading the saved default gives no border, so the result differs from the default even
        // though the colours match.
        readSnippet(reread, saveSnippet(YBackgroundConfig()));
        QVERIFY(!reread.border().color().isValid());
        QVERIFY(reread != YBackgroundConfig());
        QCOMPARE(reread.color(), YBackgroundConfig().color());
    }
};

// QColor needs no GUI application, so the test runs under QCoreApplication.
QTEST_GUILESS_MAIN(TstBackground)
#include "tst_background.moc"
