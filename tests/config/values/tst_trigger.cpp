/*
 * Tests YTriggerConfig's reading and writing of a <trigger> element that carries a key and an
 * optional YDM input and value pair. Each row reads the XML, checks the key and both numbers,
 * compares the saved snippet, and then reads that snippet into a fresh trigger. The rows expect -1
 * for a number not given; a negative number read from the file is kept but not written.
 */
#include "LayoutXmlFixture.h"

#include "YTriggerConfig.h"

#include <QTest>

class TstTrigger : public QObject
{
    Q_OBJECT

private slots:
    // Read into a state's reset trigger, written, and read back again.
    void readsAndWritesTriggers_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("written");

        QTest::newRow("key alone") << "<trigger key=\"F5\"/>"
                                   << "F5" << -1 << -1 << "<trigger key=\"F5\"/>";
        // The key string is stored verbatim, leading space included.
        QTest::newRow("key kept as written") << "<trigger key=\" Ctrl+KeyPad 5\"/>"
                                             << " Ctrl+KeyPad 5" << -1 << -1 << "<trigger key=\" Ctrl+KeyPad 5\"/>";
        QTest::newRow("YDM pair in decimal and hexadecimal")
            << "<trigger ydm_input=\"12\" ydm_value=\"0x10\"/>"
            << "" << 12 << 16 << "<trigger ydm_input=\"12\" ydm_value=\"16\"/>";
        QTest::newRow("input without value") << "<trigger ydm_input=\"3\"/>"
                                             << "" << 3 << -1 << "<trigger ydm_input=\"3\"/>";
        // Values that don't parse as integers are dropped without an error, leaving -1.
        QTest::newRow("unparsable numbers are ignored") << "<trigger key=\"A\" ydm_input=\"one\" ydm_value=\"1.5\"/>"
                                                        << "A" << -1 << -1 << "<trigger key=\"A\"/>";
        // An empty key and a negative input write no element, and the unknown child is skipped
        // without error.
        QTest::newRow("negative input is not written") << "<trigger key=\"\" ydm_input=\"-5\"><extra/></trigger>"
                                                       << "" << -5 << -1 << "";
    }
    void readsAndWritesTriggers()
    {
        QFETCH(QString, xml);
        QFETCH(QString, key);
        QFETCH(int, input);
        QFETCH(int, value);
        QFETCH(QString, written);

        YTriggerConfig trigger;
        QCOMPARE(readSnippet(trigger, xml), QString());
        QCOMPARE(trigger.key(), key);
        QCOMPARE(trigger.ydmInput(), input);
        QCOMPARE(trigger.ydmValue(), value);
        QCOMPARE(saveSnippet(trigger), written);

        YTriggerConfig again;
        // When nothing was written the fresh trigger keeps its defaults, which must equal qMax(x,
        // -1); for example -5 becomes -1.
        if (!written.isEmpty())
            QCOMPARE(readSnippet(again, written), QString());
        QCOMPARE(again.key(), key);
        QCOMPARE(again.ydmInput(), qMax(input, -1));
        QCOMPARE(again.ydmValue(), qMax(value, -1));
    }

    void keepsTheYdmNumbersNotGiven()
    {
        // A read clears the key even when the element has none, but a YDM number missing from the
        // element keeps its earlier value: input stays 4 while value becomes 9.
        YTriggerConfig trigger(QStringLiteral("F1"), qMakePair(4, 7));
        QCOMPARE(readSnippet(trigger, "<trigger ydm_value=\"9\"/>"), QString());
        QCOMPARE(trigger.key(), QString());
        QCOMPARE(trigger.ydmInput(), 4);
        QCOMPARE(trigger.ydmValue(), 9);
    }
};

QTEST_GUILESS_MAIN(TstTrigger)
#include "tst_trigger.moc"
