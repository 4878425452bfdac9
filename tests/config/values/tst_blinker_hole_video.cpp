/*
 * Tests that blinker, hole and video values read from layout XML, write back to it, and compare as
 * expected. Blinker rows read over a value that already holds data, check each field, compare the
 * exact written text, and read that text back into a fresh value that must compare equal. Video
 * rows follow the same steps, or expect the exact error message. Separate tests cover what is
 * written for disabled values, how a hole is read, and video equality.
 */
#include "LayoutXmlFixture.h"

#include "YBlinkerConfig.h"
#include "YHoleConfig.h"
#include "YVideoConfig.h"

#include <QLoggingCategory>
#include <QTest>

// This declaration lets YVideoConfig serve as a test column.
Q_DECLARE_METATYPE(YVideoConfig)

class TstBlinkerHoleVideo : public QObject
{
    Q_OBJECT

private slots:
    // The debug lines of skipped nodes and invalid values are off by default; the tests read them.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("yemradisplay.layout.debug=true")); }

    // Read, written, and read back to an equal value.
    void readsAndWritesBlinkers_data()
    {
        // "written" is the exact text saveSnippet must produce after the read; it is then read
        // back.
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("maxCycles");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QString>("written");

        QTest::newRow("no attributes") << "<blinker/>" << 0 << 0 << QStringList() << "<blinker/>";
        // States are split on commas; a backslash escapes a comma or a backslash. max_cycles
        // accepts hex 0x3 and is written in decimal.
        QTest::newRow("escaped names") << "<blinker delay=\"500\" max_cycles=\"0x3\" states=\"Morning,a\\,b,c\\\\d\"/>"
                                       << 500 << 3 << QStringList({"Morning", "a,b", "c\\d"})
                                       << "<blinker delay=\"500\" max_cycles=\"3\" states=\"Morning,a\\,b,c\\\\d\"/>";
        // Empty names between commas are kept as list entries.
        QTest::newRow("empty names kept")
            << "<blinker states=\"a,,b\"/>" << 0 << 0 << QStringList({"a", "", "b"}) << "<blinker states=\"a,,b\"/>";
        // An empty states attribute gives an empty list, and the attribute is then left out when
        // writing.
        QTest::newRow("empty states") << "<blinker states=\"\"/>" << 0 << 0 << QStringList() << "<blinker/>";
        // In the XML, "a\\,b" is an escaped backslash followed by a real comma, giving "a\" and
        // "b".
        QTest::newRow("name ending in a backslash") << "<blinker states=\"a\\\\,b\"/>" << 0 << 0
                                                    << QStringList({"a\\", "b"}) << "<blinker states=\"a\\\\,b\"/>";
        // A trailing backslash with nothing to escape is kept as a literal, then written escaped
        // as a double backslash.
        QTest::newRow("lone trailing backslash kept")
            << "<blinker states=\"a,b\\\"/>" << 0 << 0 << QStringList({"a", "b\\"}) << "<blinker states=\"a,b\\\\\"/>";
        // Invalid blinker numbers are ignored and leave 0, rather than failing as bad video values
        // do. The unknown <step> child is skipped.
        QTest::newRow("bad numbers ignored")
            << "<blinker delay=\"-5\" max_cycles=\"ten\"><step/></blinker>" << 0 << 0 << QStringList() << "<blinker/>";
        // A delay beyond int is dropped, while max_cycles at INT_MAX is kept.
        QTest::newRow("numbers beyond int ignored")
            << "<blinker delay=\"4294967295\" max_cycles=\"2147483647\"/>" << 0 << 2147483647 << QStringList()
            << "<blinker max_cycles=\"2147483647\"/>";
    }
    void readsAndWritesBlinkers()
    {
        QFETCH(QString, xml);
        QFETCH(int, delay);
        QFETCH(int, maxCycles);
        QFETCH(QStringList, states);
        QFETCH(QString, written);

        // The blinker holds a delay and states before reading, so the expected zeros and empty
        // lists show that reading replaces them.
        YBlinkerConfig blinker;
        blinker.setDelay(9);
        blinker.setStates({"old"});
        QCOMPARE(readSnippet(blinker, xml), QString());
        // Reading a blinker element always enables it.
        QVERIFY(blinker.isEnabled());
        QCOMPARE(blinker.delay(), delay);
        QCOMPARE(blinker.maxCycles(), maxCycles);
        QCOMPARE(blinker.states(), states);
        QCOMPARE(saveSnippet(blinker), written);

        YBlinkerConfig again;
        QCOMPARE(readSnippet(again, written), QString());
        QVERIFY(again == blinker);
    }

    void writesNothingForOffBlinkersAndHoles()
    {
        // A disabled blinker writes nothing even with a delay set. A default hole writes nothing,
        // and an enabled hole writes a bare element.
        YBlinkerConfig off;
        off.setDelay(100);
        QCOMPARE(saveSnippet(off), QString());
        QCOMPARE(saveSnippet(YHoleConfig()), QString());
        QCOMPARE(saveSnippet(YHoleConfig(true)), QStringLiteral("<hole/>"));
    }

    void readsHolesWhateverTheyHold()
    {
        YHoleConfig hole;
        // A hole's attributes, children and text are all ignored; reading enables it even with
        // enabled="no".
        QCOMPARE(readSnippet(hole, "<hole enabled=\"no\"><border/>text</hole>"), QString());
        QVERIFY(hole.isEnabled());
    }

    void readsVideos_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("error");
        QTest::addColumn<YVideoConfig>("expected");
        QTest::addColumn<QString>("written");

        // Builds the invalid-value message for an element on line #2, as readSnippet places it.
        const auto error = [](const char *attribute, const char *value) {
            return QStringLiteral("Error at line #2: invalid <video> attribute value: %1=\"%2\"")
                .arg(QLatin1String(attribute), QLatin1String(value));
        };
        const YVideoConfig none;
        // With type None no other attribute is checked, so a bad aspect passes, and nothing is
        // written back.
        QTest::newRow("type none needs no url") << "<video type=\"None\" aspect=\"bad\"/>"
                                                << "" << none << "";

        // An empty url is accepted for a non-None type. The write adds aspect, crop and loop at
        // their defaults.
        YVideoConfig newState(YVideoConfig::Static);
        QTest::newRow("empty url of a new video state")
            << "<video type=\"static\" url=\"\"/>"
            << "" << newState << "<video type=\"static\" aspect=\"auto\" crop=\"off\" loop=\"0\" url=\"\"/>";

        // A negative loop is read as 0, "ENABLED" turns crop on, and the unknown <clip> child is
        // skipped.
        YVideoConfig reference(YVideoConfig::Reference, YVideoConfig::Ratio4x3, true, 0);
        reference.setUrl("r.txt");
        QTest::newRow("negative loop, enabled crop")
            << "<video type=\"Reference\" aspect=\"4/3\" crop=\"ENABLED\" loop=\"-3\" url=\"r.txt\"><clip/></video>"
            << "" << reference << "<video type=\"reference\" aspect=\"4/3\" crop=\"on\" loop=\"0\" url=\"r.txt\"/>";

        // A numeric crop of 5 means on, and loop 0x10 is written as decimal 16.
        YVideoConfig wide(YVideoConfig::Static, YVideoConfig::Ratio16x9, true, 16);
        wide.setUrl("http://host/v.mp4");
        QTest::newRow("number crop, hexadecimal loop")
            << "<video type=\"static\" aspect=\"16/9\" crop=\"5\" loop=\"0x10\" url=\"http://host/v.mp4\"/>"
            << "" << wide
            << "<video type=\"static\" aspect=\"16/9\" crop=\"on\" loop=\"16\" url=\"http://host/v.mp4\"/>";

        // A crop of 0 means off, and the aspect keyword ignores case.
        YVideoConfig widget(YVideoConfig::Static, YVideoConfig::Widget);
        widget.setUrl("v");
        QTest::newRow("crop 0") << "<video type=\"static\" aspect=\"Widget\" crop=\"0\" url=\"v\"/>"
                                << "" << widget
                                << "<video type=\"static\" aspect=\"widget\" crop=\"off\" loop=\"0\" url=\"v\"/>";
        QTest::newRow("crop Disabled")
            << "<video type=\"static\" aspect=\"widget\" crop=\"Disabled\" url=\"v\"/>"
            << "" << widget << "<video type=\"static\" aspect=\"widget\" crop=\"off\" loop=\"0\" url=\"v\"/>";

        QTest::newRow("missing url") << "<video type=\"static\"/>"
                                     << "Error at line #2: missing <video> required attribute \"url\"" << none << "";
        QTest::newRow("missing type") << "<video type=\"\" url=\"v\"/>"
                                      << "Error at line #2: missing <video> required attribute \"type\"" << none << "";
        // Unknown keywords are quoted in lower case in the error.
        QTest::newRow("unknown type") << "<video type=\"Movie\" url=\"v\"/>" << error("type", "movie") << none << "";
        QTest::newRow("unknown aspect") << "<video type=\"static\" aspect=\"square\" url=\"v\"/>"
                                        << error("aspect", "square") << none << "";
        QTest::newRow("unknown crop") << "<video type=\"static\" crop=\"Maybe\" url=\"v\"/>" << error("crop", "maybe")
                                      << none << "";
        // A loop that is not a number is an error here, unlike the ignored blinker numbers.
        QTest::newRow("bad loop") << "<video type=\"static\" loop=\"x\" url=\"v\"/>" << error("loop", "x") << none
                                  << "";
    }
    void readsVideos()
    {
        QFETCH(QString, xml);
        QFETCH(QString, error);
        YVideoConfig video;
        QCOMPARE(readSnippet(video, xml), error);
        if (!error.isEmpty())
            return;
        QFETCH(YVideoConfig, expected);
        QFETCH(QString, written);
        QVERIFY(video == expected);
        QCOMPARE(saveSnippet(video), written);
        // Rows that write nothing, such as type None, have nothing to read back.
        if (written.isEmpty())
            return;
        YVideoConfig again;
        QCOMPARE(readSnippet(again, written), QString());
        QVERIFY(again == video);
    }

    void comparesVideos()
    {
        // A None video equals the default whatever its aspect, crop, loop and url.
        YVideoConfig noneA(YVideoConfig::None, YVideoConfig::Widget, true, 3);
        noneA.setUrl("a");
        QVERIFY(noneA == YVideoConfig());
        YVideoConfig a(YVideoConfig::Static);
        YVideoConfig b(YVideoConfig::Static);
        b.setCrop(true);
        QVERIFY(a != b);
        QVERIFY(YVideoConfig(YVideoConfig::Static) != YVideoConfig(YVideoConfig::Reference));
        // Constructing unknown type 4 logs this warning, and such videos never compare equal.
        QTest::ignoreMessage(QtWarningMsg, "Invalid YVideoConfig type: 4");
        QVERIFY(YVideoConfig(4) != YVideoConfig(4));
    }
};

QTEST_GUILESS_MAIN(TstBlinkerHoleVideo)
#include "tst_blinker_hole_video.moc"
