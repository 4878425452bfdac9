#include "DialogWidgets.h"
#include "YBlinkSelectDialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

namespace {

YBlinkerConfig blinker(const QStringList &states, int delay = 500, int cycles = 3)
{
    YBlinkerConfig value(true);
    value.setStates(states);
    value.setDelay(delay);
    value.setMaxCycles(cycles);
    return value;
}

QStringList texts(YBlinkSelectDialog &dialog, const char *list)
{
    QStringList result;
    auto *widget = child<QListWidget>(&dialog, list);
    for (int row = 0; row < widget->count(); ++row)
        result << widget->item(row)->text();
    return result;
}

QString enabledButtons(YBlinkSelectDialog &dialog)
{
    QStringList names;
    for (const char *name : {"pushButtonAdd", "pushButtonRemove", "pushButtonUp", "pushButtonDown"}) {
        if (child<QPushButton>(&dialog, name)->isEnabled())
            names << QString::fromLatin1(name).mid(10);
    }
    return names.join(QLatin1Char(' '));
}

void click(YBlinkSelectDialog &dialog, const char *button)
{
    child<QPushButton>(&dialog, button)->click();
}

const QStringList control = {"S1", "S2", "S3"};

} // namespace

class TstBlinkDialog : public QObject
{
    Q_OBJECT

private slots:
    void formTexts()
    {
        YBlinkSelectDialog dialog(YBlinkerConfig(), {}, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Blink States"));
        auto *cycles = child<QSpinBox>(&dialog, "spinBoxMaxCycles");
        QCOMPARE(qMakePair(cycles->maximum(), cycles->specialValueText()), qMakePair(99, QStringLiteral("Infinite")));
        auto *delay = child<QTimeEdit>(&dialog, "timeEditDelay");
        QCOMPARE(delay->displayFormat(), QStringLiteral("ss.zzz"));
        QCOMPARE(delay->currentSection(), QDateTimeEdit::SecondSection);
        QCOMPARE(child<QPushButton>(&dialog, "pushButtonUp")->toolTip(), QStringLiteral("Move selected state up"));
    }

    // The used list keeps the configured order, so OK without an edit keeps
    // the sequence; each offered name once, others left out.
    void theConfiguredOrderIsKept_data()
    {
        QTest::addColumn<QStringList>("configured");
        QTest::addColumn<QStringList>("used");
        QTest::addColumn<QStringList>("available");
        QTest::newRow("reversed") << QStringList{"S2", "S1"} << QStringList{"S2", "S1"} << QStringList{"S3"};
        QTest::newRow("repeated") << QStringList{"S3", "S1", "S3"} << QStringList{"S3", "S1"} << QStringList{"S2"};
        QTest::newRow("a name not offered") << QStringList{"Blink", "S2"} << QStringList{"S2"}
                                            << QStringList{"S1", "S3"};
        QTest::newRow("case counts") << QStringList{"s1"} << QStringList{} << QStringList{"S1", "S2", "S3"};
        QTest::newRow("empty") << QStringList{} << QStringList{} << QStringList{"S1", "S2", "S3"};
    }
    void theConfiguredOrderIsKept()
    {
        QFETCH(QStringList, configured);
        QFETCH(QStringList, used);
        YBlinkSelectDialog dialog(blinker(configured), control, nullptr);
        QCOMPARE(texts(dialog, "listWidgetUsed"), used);
        QTEST(texts(dialog, "listWidgetAvailable"), "available");
        QVERIFY(dialog.config().states() == configured);
        click(dialog, "okButton");
        QCOMPARE(dialog.config().states(), used);
        QVERIFY(dialog.config().isEnabled());
    }

    void theAvailableListIsSorted()
    {
        YBlinkSelectDialog dialog(blinker({}), {"Zeta", "alpha", "Beta"}, nullptr);
        QCOMPARE(texts(dialog, "listWidgetAvailable"), (QStringList{"Beta", "Zeta", "alpha"}));
    }

    void cyclesAndDelayRoundTrip_data()
    {
        QTest::addColumn<int>("cycles");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QString>("cyclesText");
        QTest::addColumn<QString>("delayText");
        QTest::addColumn<int>("storedCycles");
        QTest::addColumn<int>("storedDelay");
        QTest::newRow("plain") << 5 << 1500 << "5" << "01.500" << 5 << 1500;
        QTest::newRow("no limit") << 0 << 250 << "Infinite" << "00.250" << 0 << 250;
        QTest::newRow("too many cycles") << 150 << 2000 << "99" << "02.000" << 99 << 2000;
        QTest::newRow("negative delay") << 1 << -40 << "1" << "00.000" << 1 << 0;
        QTest::newRow("a day wraps") << 1 << 86400000 + 70 << "1" << "00.070" << 1 << 70;
    }
    void cyclesAndDelayRoundTrip()
    {
        QFETCH(int, cycles);
        QFETCH(int, delay);
        YBlinkSelectDialog dialog(blinker({"S1"}, delay, cycles), control, nullptr);
        QTEST(child<QSpinBox>(&dialog, "spinBoxMaxCycles")->text(), "cyclesText");
        QTEST(child<QTimeEdit>(&dialog, "timeEditDelay")->text(), "delayText");
        click(dialog, "okButton");
        QTEST(dialog.config().maxCycles(), "storedCycles");
        QTEST(dialog.config().delay(), "storedDelay");
    }

    void cancelKeepsTheValue()
    {
        const YBlinkerConfig value = blinker({"S2", "S1"}, 300, 150);
        YBlinkSelectDialog dialog(value, control, nullptr);
        child<QListWidget>(&dialog, "listWidgetUsed")->setCurrentRow(0);
        click(dialog, "pushButtonRemove");
        dialog.reject();
        QVERIFY(dialog.config() == value);
    }

    void addingAndRemovingMoveTheItems()
    {
        YBlinkSelectDialog dialog(blinker({"S2"}), control, nullptr);
        QCOMPARE(enabledButtons(dialog), QStringLiteral("Add Remove Up"));
        auto *available = child<QListWidget>(&dialog, "listWidgetAvailable");
        auto *used = child<QListWidget>(&dialog, "listWidgetUsed");

        click(dialog, "pushButtonAdd");
        QCOMPARE(texts(dialog, "listWidgetUsed"), QStringList{"S2"});

        available->setCurrentRow(1);
        click(dialog, "pushButtonAdd");
        QCOMPARE(texts(dialog, "listWidgetUsed"), (QStringList{"S2", "S3"}));
        QCOMPARE(used->currentItem()->text(), QStringLiteral("S3"));
        QCOMPARE(available->currentRow(), 0);
        click(dialog, "pushButtonAdd");
        QCOMPARE(texts(dialog, "listWidgetUsed"), (QStringList{"S2", "S3", "S1"}));
        QCOMPARE(available->currentRow(), -1);
        QCOMPARE(enabledButtons(dialog), QStringLiteral("Remove Up"));

        used->setCurrentRow(0);
        click(dialog, "pushButtonRemove");
        QCOMPARE(texts(dialog, "listWidgetAvailable"), QStringList{"S2"});
        QCOMPARE(used->currentItem()->text(), QStringLiteral("S3"));
        used->setCurrentRow(1);
        click(dialog, "pushButtonRemove");
        QCOMPARE(texts(dialog, "listWidgetAvailable"), (QStringList{"S1", "S2"}));
        QCOMPARE(available->currentItem()->text(), QStringLiteral("S1"));
        QCOMPARE(texts(dialog, "listWidgetUsed"), QStringList{"S3"});
        QCOMPARE(enabledButtons(dialog), QStringLiteral("Add Remove"));

        click(dialog, "okButton");
        QCOMPARE(dialog.config().states(), QStringList{"S3"});
    }

    void upAndDownMoveTheCurrentItem()
    {
        YBlinkSelectDialog dialog(blinker({"S1", "S2", "S3"}), control, nullptr);
        auto *used = child<QListWidget>(&dialog, "listWidgetUsed");

        // No current row yet: Down is disabled and Up, enabled, does nothing.
        click(dialog, "pushButtonDown");
        click(dialog, "pushButtonUp");
        QCOMPARE(texts(dialog, "listWidgetUsed"), (QStringList{"S1", "S2", "S3"}));

        used->setCurrentRow(0);
        QCOMPARE(enabledButtons(dialog), QStringLiteral("Add Remove Down"));
        click(dialog, "pushButtonUp");
        click(dialog, "pushButtonDown");
        QCOMPARE(texts(dialog, "listWidgetUsed"), (QStringList{"S2", "S1", "S3"}));
        QCOMPARE(used->currentRow(), 1);
        QCOMPARE(enabledButtons(dialog), QStringLiteral("Add Remove Up Down"));
        click(dialog, "pushButtonDown");
        QCOMPARE(used->currentRow(), 2);
        QCOMPARE(enabledButtons(dialog), QStringLiteral("Add Remove Up"));
        click(dialog, "pushButtonDown");
        QCOMPARE(texts(dialog, "listWidgetUsed"), (QStringList{"S2", "S3", "S1"}));
        click(dialog, "pushButtonUp");
        click(dialog, "pushButtonUp");
        QCOMPARE(texts(dialog, "listWidgetUsed"), (QStringList{"S1", "S2", "S3"}));
        QCOMPARE(enabledButtons(dialog), QStringLiteral("Add Remove Down"));
        click(dialog, "okButton");
        QCOMPARE(dialog.config().states(), (QStringList{"S1", "S2", "S3"}));
    }
};

QTEST_MAIN(TstBlinkDialog)
#include "tst_blinkdialog.moc"
