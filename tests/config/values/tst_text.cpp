/*
 * Tests how YTextConfig reads and writes a <text> element: the required type, colour, offset, file
 * attributes, alignment keywords, scroll direction, speed and character content. Table rows give
 * the XML, the expected error text and the expected config. Accepted rows are saved and read back
 * to check that each value survives a round trip. A second table fixes the exact attribute order
 * and spellings a save produces, and one test shows that a later read keeps a colour it does not
 * mention.
 */
#include "LayoutXmlFixture.h"

#include "YTextConfig.h"

#include <QTest>

// Registers the type with the meta-type system so it can serve as a QTest data column and be
// fetched by QFETCH.
Q_DECLARE_METATYPE(YTextConfig)

class TstText : public QObject
{
    Q_OBJECT

private slots:
    void readsTexts_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("error");
        QTest::addColumn<YTextConfig>("expected");

        // Only the content is given, so every other field must equal what the Static constructor
        // leaves.
        YTextConfig hello(YTextConfig::Static);
        hello.setText("Hello");
        QTest::newRow("static text with defaults") << "<text type=\"static\">Hello</text>"
                                                   << "" << hello;

        YTextConfig full(YTextConfig::File);
        full.setColor(QColor(0, 128, 0));
        full.setOffset(QPoint(-5, 31));
        full.setUrl("http://host/a.txt");
        full.setSeparator(";");
        full.setCrlf(true);
        full.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        full.setScroll(YTextConfig::ScrollUp);
        full.setSpeed(25);
        full.setText(" a < b & c ");
        // DATA reads as the File type regardless of case, top 1f is hexadecimal 31, speed 25.7 is
        // truncated to 25, and the content keeps its outer spaces once its entities are decoded.
        QTest::newRow("every attribute")
            << "<text type=\"DATA\" color=\"Green\" left=\"-5\" top=\"1f\" url=\"http://host/a.txt\" separator=\";\" "
               "crlf=\"Enabled\" align=\"center\" valign=\"CENTER\" scroll=\"Up\" speed=\"25.7\"> a &lt; b &amp; c "
               "</text>"
            << "" << full;

        YTextConfig right(YTextConfig::Reference);
        right.setAlignment(Qt::AlignRight | Qt::AlignBottom);
        right.setCrlf(true);
        // A speed of 0 reads to the same value as a config whose speed was never set.
        QTest::newRow("crlf on, right bottom")
            << "<text type=\"reference\" crlf=\"on\" align=\"right\" valign=\"bottom\" speed=\"0\"/>"
            << "" << right;

        YTextConfig justified(YTextConfig::Static);
        justified.setAlignment(Qt::AlignJustify | Qt::AlignTop);
        // The crlf word matches in any case; empty url, left and speed values leave those fields
        // as the constructor set them.
        QTest::newRow("crlf OFF, empty values")
            << "<text type=\"static\" crlf=\"OFF\" align=\"justify\" url=\"\" left=\"\" speed=\"\"/>"
            << "" << justified;

        // Type none is stored and the other attributes and content are still read; readsTexts
        // stops before the round trip for this type because a None text saves nothing.
        YTextConfig none(YTextConfig::None);
        none.setText("kept");
        none.setSpeed(3);
        QTest::newRow("type none still reads the rest") << "<text type=\"none\" speed=\"3\">kept</text>"
                                                        << "" << none;

        // Error rows check only the message, so a default value fills the expected column.
        const YTextConfig unread;
        const auto error = [](const char *attribute, const char *value) {
            return QStringLiteral("Error at line #2: invalid <text> attribute value: %1=\"%2\"")
                .arg(QLatin1String(attribute), QLatin1String(value));
        };
        QTest::newRow("missing type") << "<text>x</text>"
                                      << "Error at line #2: missing <text> required attribute \"type\"" << unread;
        // An empty type counts as missing, not as an unknown word.
        QTest::newRow("empty type") << "<text type=\"\"/>"
                                    << "Error at line #2: missing <text> required attribute \"type\"" << unread;
        // The unknown type is quoted lowercased in the message.
        QTest::newRow("unknown type") << "<text type=\"Marquee\"/>" << error("type", "marquee") << unread;
        QTest::newRow("bad colour") << "<text type=\"static\" color=\"#12345\"/>" << error("color", "#12345") << unread;
        QTest::newRow("bad left") << "<text type=\"static\" left=\"x\"/>" << error("left", "x") << unread;
        // Offsets take whole numbers only, so 1.5 fails here although speed accepts decimals.
        QTest::newRow("bad top") << "<text type=\"static\" top=\"1.5\"/>" << error("top", "1.5") << unread;
        // The crlf words seen to pass are enable, enabled, on and off in any case; yes is refused.
        QTest::newRow("crlf yes") << "<text type=\"static\" crlf=\"yes\"/>" << error("crlf", "yes") << unread;
        QTest::newRow("align middle") << "<text type=\"static\" align=\"middle\"/>" << error("align", "middle")
                                      << unread;
        QTest::newRow("valign left") << "<text type=\"static\" valign=\"left\"/>" << error("valign", "left") << unread;
        QTest::newRow("scroll sideways") << "<text type=\"static\" scroll=\"Sideways\"/>" << error("scroll", "sideways")
                                         << unread;
        QTest::newRow("negative speed") << "<text type=\"static\" speed=\"-1\"/>" << error("speed", "-1") << unread;
        QTest::newRow("speed word") << "<text type=\"static\" speed=\"fast\"/>" << error("speed", "fast") << unread;
        // nan, inf and 2147483648 (one past INT_MAX) are all refused, so a speed must be finite
        // and fit an int.
        QTest::newRow("speed nan") << "<text type=\"static\" speed=\"nan\"/>" << error("speed", "nan") << unread;
        QTest::newRow("speed inf") << "<text type=\"static\" speed=\"inf\"/>" << error("speed", "inf") << unread;
        QTest::newRow("speed beyond int")
            << "<text type=\"static\" speed=\"2147483648\"/>" << error("speed", "2147483648") << unread;
        // Content must be plain character data; a child element gives the reader's own message,
        // without the line prefix.
        QTest::newRow("element inside the text") << "<text type=\"static\">a<b/></text>"
                                                 << "Expected character data." << unread;
    }

    // Every value read is also written and read back to an equal value,
    // but for an invalid colour.
    void readsTexts()
    {
        QFETCH(QString, xml);
        QFETCH(QString, error);
        YTextConfig text;
        QCOMPARE(readSnippet(text, xml), error);
        if (!error.isEmpty())
            return;
        QFETCH(YTextConfig, expected);
        QVERIFY(text == expected);
        if (text.type() == YTextConfig::None)
            return;
        // Starts from Static so the comparison shows the saved type replaces the starting one.
        YTextConfig again(YTextConfig::Static);
        QCOMPARE(readSnippet(again, saveSnippet(text)), QString());
        if (!text.color().isValid()) {
            // An invalid colour is written as black.
            QCOMPARE(again.color(), QColor(Qt::black));
            // Clearing the colour lets the following equality cover every other field.
            again.setColor(QColor());
        }
        QVERIFY(again == text);
    }

    void keepsTheColourOfAnEarlierRead()
    {
        YTextConfig text;
        QCOMPARE(readSnippet(text, "<text type=\"static\" color=\"red\"/>"), QString());
        // A read without a color attribute keeps the colour from the earlier read, while the type
        // and the other given attributes change.
        QCOMPARE(readSnippet(text, "<text type=\"file\" url=\"a\"/>"), QString());
        QCOMPARE(text.color(), QColor(Qt::red));
    }

    void writesTexts_data()
    {
        QTest::addColumn<YTextConfig>("text");
        QTest::addColumn<QString>("xml");

        YTextConfig hello;
        readSnippet(hello, "<text type=\"static\">Hello</text>");
        // color, left, top, crlf, align, valign and scroll are written even at their defaults,
        // while an unset url, separator and speed are left out.
        QTest::newRow("invalid colour as black, defaults written")
            << hello
            << "<text type=\"static\" color=\"#000000\" left=\"0\" top=\"0\" crlf=\"disabled\" align=\"left\" "
               "valign=\"top\" scroll=\"none\">Hello</text>";

        YTextConfig data;
        readSnippet(data, "<text type=\"Data\" color=\"#FF8000\" url=\"f.txt\" separator=\"|\" crlf=\"enable\" "
                          "align=\"right\" valign=\"bottom\" scroll=\"down\" speed=\"12.9\" left=\"3\" top=\"-4\"/>");
        // Data is written back as file, the colour in lowercase hex, and speed as the 12 kept
        // after truncation.
        QTest::newRow("file with every attribute")
            << data
            << "<text type=\"file\" color=\"#ff8000\" left=\"3\" top=\"-4\" url=\"f.txt\" separator=\"|\" "
               "crlf=\"enabled\" align=\"right\" valign=\"bottom\" scroll=\"down\" speed=\"12\"/>";

        YTextConfig mixed(YTextConfig::Reference);
        // Both horizontal and both vertical flags have no keyword, so align and valign are
        // omitted; the negative speed is dropped and the content's special characters are escaped.
        mixed.setAlignment(Qt::AlignLeft | Qt::AlignRight | Qt::AlignTop | Qt::AlignBottom);
        mixed.setSpeed(-7);
        mixed.setText("a<b&c");
        QTest::newRow("no keyword for combined alignments, negative speed left out")
            << mixed
            << "<text type=\"reference\" color=\"#000000\" left=\"0\" top=\"0\" crlf=\"disabled\" "
               "scroll=\"none\">a&lt;b&amp;c</text>";

        YTextConfig none;
        none.setText("lost");
        // A None text writes an empty snippet, dropping its content.
        QTest::newRow("type none writes nothing") << none << "";
    }
    void writesTexts()
    {
        QFETCH(YTextConfig, text);
        QFETCH(QString, xml);
        QCOMPARE(saveSnippet(text), xml);
    }
};

QTEST_GUILESS_MAIN(TstText)
#include "tst_text.moc"
