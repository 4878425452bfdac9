/*
 * Tests for YDataSelectDialog, built from a YDataConfig and read back through config(). The tests
 * cover the form texts, the unit combo's mapping to stored units, a default value kept in
 * milliseconds whatever the unit, the YDM input and autostart, URL and filter edits, the red
 * marking of an invalid filter, the sample filter combo, and each sample expression matched with
 * QRegExp against text built for it. Each widget edit shows in config() right after it is made, so
 * no accept step is needed; reject leaves the config equal to its starting value.
 */
#include "DialogWidgets.h"
#include "YDataSelectDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegExp>
#include <QSpinBox>
#include <QTest>

namespace {

// Builds a config with a fixed URL, YDM input 12 and autostart on, so tests can see which values
// the dialog shows and which ones they override.
YDataConfig data(int unit, const QString &filter = QString())
{
    YDataConfig value(unit);
    value.setUrl(QStringLiteral("/data/time.txt"));
    value.setFilter(filter);
    value.setYdmInput(12);
    value.setAutostart(true);
    return value;
}

QColor filterBase(YDataSelectDialog &dialog)
{
    // The Base colour is how the dialog marks the filter as invalid.
    return child<QLineEdit>(&dialog, "lineEditFilter")->palette().color(QPalette::Base);
}

QColor fileBase(YDataSelectDialog &dialog)
{
    // The file edit is never marked, so its Base colour serves as the normal colour to compare
    // against.
    return child<QLineEdit>(&dialog, "lineEditFile")->palette().color(QPalette::Base);
}

} // namespace

class TstDataDialog : public QObject
{
    Q_OBJECT

private slots:
    void formTexts()
    {
        YDataSelectDialog dialog(YDataConfig(), nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select data source"));
        auto *value = child<QSpinBox>(&dialog, "spinBoxDefault");
        // The default spin box tops out at 9999999 and shows a " ms" suffix.
        QCOMPARE(qMakePair(value->maximum(), value->suffix()), qMakePair(9999999, QStringLiteral(" ms")));
        QVERIFY(value->toolTip().contains(QLatin1String("\nI no data is selected, static value.\n")));
        auto *ydm = child<QSpinBox>(&dialog, "spinBoxYDM");
        // The YDM box reaches down to -1, which it shows as "disabled".
        QCOMPARE(qMakePair(ydm->minimum(), ydm->maximum()), qMakePair(-1, 99999));
        QVERIFY(child<QLineEdit>(&dialog, "lineEditFilter")->toolTip().contains(QLatin1String("filters belog,")));
        QVERIFY(child<QComboBox>(&dialog, "comboBoxFormat")->toolTip().contains(QLatin1String("what kinf of value")));
        QVERIFY(child<QComboBox>(&dialog, "comboBoxFormat")->toolTip().contains(QLatin1String("<b>MM:SS:</b> - ")));
        QCOMPARE(child<QCheckBox>(&dialog, "checkBoxYDM")->text(), QStringLiteral("&Autostart"));
    }

    // The index chosen in the combo is the unit stored. An unknown unit (9) or a negative one is
    // shown as seconds, yet config() keeps the raw value until the user picks another.
    void unitsOpenAndStore_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("choose");
        QTest::addColumn<int>("stored");
        QTest::newRow("hundredths, then MM:SS") << 3 << "100th of seconds (number)" << 7 << 7;
        QTest::newRow("minutes, then tenths") << 0 << "Minutes (number)" << 2 << 2;
        QTest::newRow("unknown unit shows seconds") << 9 << "Seconds (number)" << 5 << 5;
        QTest::newRow("negative unit, then minutes") << -1 << "Seconds (number)" << 0 << 0;
    }
    void unitsOpenAndStore()
    {
        QFETCH(int, unit);
        YDataSelectDialog dialog(data(unit), nullptr);
        auto *units = child<QComboBox>(&dialog, "comboBoxFormat");
        // QTEST compares against the "shown" column of the current row.
        QTEST(units->currentText(), "shown");
        QCOMPARE(dialog.config().unit(), unit);
        QFETCH(int, choose);
        units->setCurrentIndex(choose);
        QTEST(dialog.config().unit(), "stored");
    }

    void theDefaultIsInMillisecondsWhateverTheUnit()
    {
        YDataSelectDialog dialog(data(YDataConfig::Minute), nullptr);
        auto *value = child<QSpinBox>(&dialog, "spinBoxDefault");
        // The Minute config shows its default as 60000 ms; setting 1500 stores 1500 ms and leaves
        // the unit at 0, Minute.
        QCOMPARE(value->text(), QStringLiteral("60000 ms"));
        value->setValue(1500);
        QCOMPARE(dialog.config().defaultMs(), 1500u);
        QCOMPARE(dialog.config().unit(), 0);

        YDataConfig big = data(YDataConfig::Second);
        big.setDefaultMs(20000000);
        // 20000000 is over the spin box maximum, so the box clamps to 9999999 while the config
        // keeps 20000000 until the box is edited.
        YDataSelectDialog clamped(big, nullptr);
        QCOMPARE(child<QSpinBox>(&clamped, "spinBoxDefault")->value(), 9999999);
        QCOMPARE(clamped.config().defaultMs(), 20000000u);
    }

    // YDM -1 shows as "disabled". Setting 40 and checking autostart reach the config, and setting
    // -1 again stores -1.
    void ydmAndAutostartAreTakenByConfig()
    {
        YDataConfig value = data(1);
        value.setYdmInput(-1);
        value.setAutostart(false);
        YDataSelectDialog dialog(value, nullptr);
        auto *ydm = child<QSpinBox>(&dialog, "spinBoxYDM");
        QCOMPARE(ydm->text(), QStringLiteral("disabled"));
        ydm->setValue(40);
        child<QCheckBox>(&dialog, "checkBoxYDM")->setChecked(true);
        QCOMPARE(dialog.config().ydmInput(), 40);
        QVERIFY(dialog.config().autostart());
        ydm->setValue(-1);
        QCOMPARE(dialog.config().ydmInput(), -1);
    }

    void fileEditsReachTheCopy()
    {
        YDataSelectDialog dialog(data(1), nullptr);
        child<QLineEdit>(&dialog, "lineEditFile")->setText(QStringLiteral("ftp://host/t.txt"));
        // The file text goes to config().url() unchanged.
        QCOMPARE(dialog.config().url(), QStringLiteral("ftp://host/t.txt"));
    }

    void anInvalidFilterTurnsRedAndIsStored()
    {
        // "(\\d+" has an unbalanced bracket, so it is invalid: the field turns red, but the text
        // is still stored as the filter.
        YDataSelectDialog dialog(data(1, QStringLiteral("(\\d+")), nullptr);
        QCOMPARE(filterBase(dialog), QColor(Qt::red));
        QCOMPARE(dialog.config().filter(), QStringLiteral("(\\d+"));

        auto *filter = child<QLineEdit>(&dialog, "lineEditFilter");
        // An empty filter is stored as empty and is not marked, so the field takes back the file
        // edit's colour.
        filter->clear();
        QCOMPARE(filterBase(dialog), fileBase(dialog));
        QVERIFY(dialog.config().filter().isEmpty());
        filter->setText(QStringLiteral("a[b"));
        QCOMPARE(filterBase(dialog), QColor(Qt::red));
        QCOMPARE(dialog.config().filter(), QStringLiteral("a[b"));
        filter->setText(QStringLiteral("(\\d+)"));
        QCOMPARE(filterBase(dialog), fileBase(dialog));
    }

    // The combo holds "Current" at index 0 and then the 24 samples() in their order, each item
    // carrying its expression as data.
    void samplesFillTheFilter()
    {
        YDataSelectDialog dialog(data(1, QStringLiteral("x(\\d)")), nullptr);
        auto *samples = child<QComboBox>(&dialog, "comboBoxFiltering");
        QCOMPARE(samples->count(), 25);
        QCOMPARE(samples->itemText(0), QStringLiteral("Current"));
        QCOMPARE(samples->currentIndex(), 0);
        QCOMPARE(samples->itemText(16), QStringLiteral("Second line of file"));
        // Choosing a sample writes its expression into the field and from there into the config.
        samples->setCurrentIndex(16);
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditFilter")->text(), QStringLiteral("^[^\\r\\n]*\\r?\\n([^\\r\\n]*)"));
        QCOMPARE(dialog.config().filter(), QStringLiteral("^[^\\r\\n]*\\r?\\n([^\\r\\n]*)"));
        // Going back to "Current" leaves the filter text as it is.
        samples->setCurrentIndex(0);
        QCOMPARE(dialog.config().filter(), QStringLiteral("^[^\\r\\n]*\\r?\\n([^\\r\\n]*)"));
        for (int i = 1; i < samples->count(); ++i) {
            // Item i matches sample i - 1, because "Current" takes index 0.
            QCOMPARE(samples->itemText(i), QString::fromLatin1(YDataSelectDialog::samples().at(i - 1).name));
            QCOMPARE(samples->itemData(i).toString(),
                     QString::fromLatin1(YDataSelectDialog::samples().at(i - 1).expression));
        }
    }

    // Each sample on a text it must pick its value from, as the timer
    // matches it: QRegExp, whose "." also takes line breaks.
    void samplesPickTheirValue_data()
    {
        // Each text is built so that the sample's first capture differs from its neighbours; for
        // example "third number" must give 6789 and "second number" 345.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        const QString numbers = QStringLiteral("a 12 bb 345 c 6789 d");
        const QString times = QStringLiteral("start 10:20 then, 11:30 and\n12:40 end 13:50\nlast 14:45 x");
        const QString longTimes = QStringLiteral("t 01:02:03 and then 04:05:06\n or 07:08:09, 10:11:12\nend 13:14:15");
        const QString lines = QStringLiteral("one 1\r\ntwo 2\nthree 3\nfour");
        const QString fields = QStringLiteral("f1;f2;f3;f4;f5\ng1;g2");
        QTest::newRow("first number") << "First numerical value" << numbers << "12";
        QTest::newRow("second number") << "Second numerical value" << numbers << "345";
        QTest::newRow("third number") << "Third numerical value" << numbers << "6789";
        QTest::newRow("last number") << "Last numerical value" << numbers << "6789";
        QTest::newRow("first hh:mm") << "First hh:mm or mm:ss value" << times << "10:20";
        QTest::newRow("second hh:mm") << "Second hh:mm or mm:ss value" << times << "11:30";
        QTest::newRow("third hh:mm") << "Third hh:mm or mm:ss value" << times << "12:40";
        // The times are one space apart, so a sample that skipped more than one character between
        // matches would miss the third.
        QTest::newRow("third hh:mm, one char apart") << "Third hh:mm or mm:ss value"
                                                     << "1:00 2:00 3:00 4:00"
                                                     << "3:00";
        QTest::newRow("last hh:mm of the first line")
            << "Last hh:mm or mm:ss value of the FIRST line" << times << "11:30";
        QTest::newRow("last hh:mm of the file") << "Last hh:mm or mm:ss value of the FILE" << times << "14:45";
        QTest::newRow("first hh:mm:ss") << "First hh:mm:ss value" << longTimes << "01:02:03";
        QTest::newRow("second hh:mm:ss") << "Second hh:mm:ss value" << longTimes << "04:05:06";
        QTest::newRow("third hh:mm:ss") << "Third hh:mm:ss value" << longTimes << "07:08:09";
        QTest::newRow("third hh:mm:ss, one char apart") << "Third hh:mm:ss value"
                                                        << "1:0:0 2:0:0 3:0:0"
                                                        << "3:0:0";
        QTest::newRow("last hh:mm:ss of the first line")
            << "Last hh:mm:ss or hh:mm:ss value of the FIRST line" << longTimes << "04:05:06";
        QTest::newRow("last hh:mm:ss of the file") << "Last hh:mm:ss value of the FILE" << longTimes << "13:14:15";
        QTest::newRow("first line") << "First line of file" << lines << "one 1";
        QTest::newRow("second line") << "Second line of file" << lines << "two 2";
        QTest::newRow("third line") << "Third line of file" << lines << "three 3";
        QTest::newRow("last line") << "Last line of file" << lines << "four";
        QTest::newRow("first field") << "First field, separated with ';'" << fields << "f1";
        QTest::newRow("second field") << "Second field, separated with ';'" << fields << "f2";
        QTest::newRow("third field") << "Third field, separated with ';'" << fields << "f3";
        QTest::newRow("fourth field") << "Fourth field, separated with ';'" << fields << "f4";
        QTest::newRow("last field of the first line")
            << "Last field of the FIRST line, separated with ';'" << fields << "f5";
        QTest::newRow("last field of the file") << "Last field of the FILE, separated with ';'" << fields << "g2";
    }
    void samplesPickTheirValue()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QString expression;
        for (const YDataSelectDialog::Sample &sample : YDataSelectDialog::samples()) {
            if (name == QLatin1String(sample.name))
                expression = QString::fromLatin1(sample.expression);
        }
        // An unknown name leaves the expression empty, and the failure message names the sample.
        QVERIFY2(!expression.isEmpty(), qPrintable(name));
        // Case-sensitive QRegExp in RegExp syntax, the way the timer reads the data; cap(1) is the
        // first bracketed group of the first match.
        QRegExp filter(expression, Qt::CaseSensitive, QRegExp::RegExp);
        QVERIFY(filter.isValid());
        QVERIFY2(filter.indexIn(text) >= 0, qPrintable(expression));
        QTEST(filter.cap(1), "value");
    }

    void cancelLeavesTheValue()
    {
        const YDataConfig value = data(3, QStringLiteral("(\\d+)"));
        YDataSelectDialog dialog(value, nullptr);
        // reject() discards the edits, so config() must still compare equal to the value the
        // dialog was opened with.
        dialog.reject();
        QVERIFY(dialog.config() == value);
    }
};

QTEST_MAIN(TstDataDialog)
#include "tst_datadialog.moc"
