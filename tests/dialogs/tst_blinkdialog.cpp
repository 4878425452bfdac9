/*
 * Drives the blink-state selection dialog as a user would and checks both what it shows and what
 * config() returns. Each test builds a YBlinkerConfig through blinker() and opens
 * YBlinkSelectDialog over the three names in control. It then works the widgets, found by object
 * name through child(), and reads the result from config() after okButton or reject(). The helpers
 * texts() and enabledButtons() turn the two lists and the four buttons into strings, so one
 * comparison checks a whole state.
 */
#include "DialogWidgets.h"
#include "YBlinkSelectDialog.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

YBlinkerConfig blinker(const QStringList &states, int delay = 500, int cycles = 3)
{
    YBlinkerConfig value(true);
    value.setStates(states);
    value.setDelay(delay);
    value.setMaxCycles(cycles);
    return value;
}

// Returns the item texts of the named list widget from top to bottom, so a difference in order
// fails the comparison as well as a difference in content.
QStringList texts(YBlinkSelectDialog &dialog, const char *list)
{
    QStringList result;
    auto *widget = child<QListWidget>(&dialog, list);
    for (int row = 0; row < widget->count(); ++row)
        result << widget->item(row)->text();
    return result;
}

// Lists the enabled buttons in a fixed order, with the ten-letter prefix pushButton cut off:
// pushButtonAdd becomes Add, and all four enabled give "Add Remove Up Down".
QString enabledButtons(YBlinkSelectDialog &dialog)
{
    QStringList names;
    for (const char *name : {"pushButtonAdd", "pushButtonRemove", "pushButtonUp", "pushButtonDown"}) {
        if (child<QPushButton>(&dialog, name)->isEnabled())
            names << QString::fromLatin1(name).mid(10);
    }
    return names.join(QLatin1Char(' '));
}

// QAbstractButton::click does nothing on a disabled button, so clicking a disabled button here
// leaves the lists as they were, which the Up and Down checks rely on.
void click(YBlinkSelectDialog &dialog, const char *button)
{
    child<QPushButton>(&dialog, button)->click();
}

// The names the dialog offers; matching against them is exact, so a configured s1 does not match
// S1.
const QStringList control = {"S1", "S2", "S3"};

} // namespace

class TstBlinkDialog : public QObject
{
    Q_OBJECT

private slots:
    void formTexts()
    {
        YBlinkSelectDialog dialog(YBlinkerConfig(), {}, nullptr);
        // The cycles spin box stops at 99 and shows Infinite at its minimum; the delay field,
        // reached through the label's buddy, keeps three decimals so whole milliseconds fit.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Blink States"));
        auto *cycles = child<QSpinBox>(&dialog, "spinBoxMaxCycles");
        QCOMPARE(qMakePair(cycles->maximum(), cycles->specialValueText()), qMakePair(99, QStringLiteral("Infinite")));
        auto *delay = child<QDoubleSpinBox>(&dialog, "spinBoxDelay");
        QCOMPARE(child<QLabel>(&dialog, "labelDelay")->buddy(), delay);
        QCOMPARE(delay->decimals(), 3);
        QCOMPARE(delay->toolTip(), QStringLiteral("Delay between state change"));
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
        // Duplicates collapse to their first occurrence: S3, S1, S3 yields S3, S1, leaving only S2
        // available.
        QTest::newRow("repeated") << QStringList{"S3", "S1", "S3"} << QStringList{"S3", "S1"} << QStringList{"S2"};
        QTest::newRow("a name not offered")
            << QStringList{"Blink", "S2"} << QStringList{"S2"} << QStringList{"S1", "S3"};
        // Matching is case-sensitive: s1 matches no offered name, so it is dropped and all three
        // names stay available.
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
        // Before OK the config is still the one passed in, duplicates and unknown names included;
        // only accepting replaces the states with the used list.
        QVERIFY(dialog.config().states() == configured);
        click(dialog, "okButton");
        QCOMPARE(dialog.config().states(), used);
        QVERIFY(dialog.config().isEnabled());
    }

    void theAvailableListIsSorted()
    {
        YBlinkSelectDialog dialog(blinker({}), {"Zeta", "alpha", "Beta"}, nullptr);
        // In this order capitals come before lower case, so Zeta precedes alpha.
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
        QTest::newRow("plain") << 5 << 1500 << "5"
                               << "1.500" << 5 << 1500;
        // Zero cycles shows the spin box's special text Infinite and is stored back as 0.
        QTest::newRow("no limit") << 0 << 250 << "Infinite"
                                  << "0.250" << 0 << 250;
        // 150 is above the spin box maximum of 99 and is clamped, and OK stores the clamped 99.
        QTest::newRow("too many cycles") << 150 << 2000 << "99"
                                         << "2.000" << 99 << 2000;
        // A negative delay shows as 0.000 and is stored as 0.
        QTest::newRow("negative delay") << 1 << -40 << "1"
                                        << "0.000" << 1 << 0;
        // 86400070 ms shows as 86400.070 seconds and comes back exactly, so the conversion between
        // seconds and milliseconds loses nothing at this size.
        QTest::newRow("a day and more") << 1 << 86400000 + 70 << "1"
                                        << "86400.070" << 1 << 86400070;
    }
    void cyclesAndDelayRoundTrip()
    {
        QFETCH(int, cycles);
        QFETCH(int, delay);
        YBlinkSelectDialog dialog(blinker({"S1"}, delay, cycles), control, nullptr);
        QTEST(child<QSpinBox>(&dialog, "spinBoxMaxCycles")->text(), "cyclesText");
        QTEST(child<QDoubleSpinBox>(&dialog, "spinBoxDelay")->cleanText(), "delayText");
        click(dialog, "okButton");
        QTEST(dialog.config().maxCycles(), "storedCycles");
        QTEST(dialog.config().delay(), "storedDelay");
    }

    // The delay is typed as it is shown, seconds and milliseconds, and the
    // arrows step by a tenth of a second wherever the cursor is.
    void theDelayIsTypedAsShown_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("upSteps");
        QTest::addColumn<int>("stored");
        QTest::newRow("with a leading zero") << "01.000" << 0 << 1000;
        QTest::newRow("two seconds") << "02.000" << 0 << 2000;
        QTest::newRow("short form") << "2.5" << 0 << 2500;
        QTest::newRow("milliseconds") << "0.040" << 0 << 40;
        QTest::newRow("a minute and more") << "75.250" << 0 << 75250;
        QTest::newRow("arrow up") << "" << 1 << 1600;
        QTest::newRow("arrow down") << "" << -2 << 1300;
    }
    void theDelayIsTypedAsShown()
    {
        QFETCH(QString, typed);
        QFETCH(int, upSteps);
        // The delay starts at 1500 ms: one Up gives 1600 and two Downs give 1300, a step of 100
        // ms.
        YBlinkSelectDialog dialog(blinker({"S1"}, 1500), control, nullptr);
        // Key events go to the focus widget, so the dialog has to be shown and active before
        // anything is typed.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The field the label leads to, whatever its kind.
        auto *field = qobject_cast<QAbstractSpinBox *>(child<QLabel>(&dialog, "labelDelay")->buddy());
        QVERIFY(field);
        field->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        if (!typed.isEmpty()) {
            // Ctrl+A selects the whole text so the typed value replaces 1.500 instead of being
            // inserted into it.
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, typed);
        }
        for (int i = 0; i < qAbs(upSteps); ++i)
            QTest::keyClick(field, upSteps > 0 ? Qt::Key_Up : Qt::Key_Down);
        click(dialog, "okButton");
        QTEST(dialog.config().delay(), "stored");
    }

    void cancelKeepsTheValue()
    {
        // 150 cycles is above the spin box maximum, so equality after reject also shows that
        // cancelling writes back neither the clamped 99 nor the removal of S2.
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
        // S2 is used, S1 and S3 are available and no row is current; Down is already off.
        QCOMPARE(enabledButtons(dialog), QStringLiteral("Add Remove Up"));
        auto *available = child<QListWidget>(&dialog, "listWidgetAvailable");
        auto *used = child<QListWidget>(&dialog, "listWidgetUsed");

        // With no current row in the available list, Add adds nothing.
        click(dialog, "pushButtonAdd");
        QCOMPARE(texts(dialog, "listWidgetUsed"), QStringList{"S2"});

        // Row 1 of the sorted available list is S3; once added it becomes the current used item,
        // and the available selection moves to the remaining S1 at row 0.
        available->setCurrentRow(1);
        click(dialog, "pushButtonAdd");
        QCOMPARE(texts(dialog, "listWidgetUsed"), (QStringList{"S2", "S3"}));
        QCOMPARE(used->currentItem()->text(), QStringLiteral("S3"));
        QCOMPARE(available->currentRow(), 0);
        click(dialog, "pushButtonAdd");
        QCOMPARE(texts(dialog, "listWidgetUsed"), (QStringList{"S2", "S3", "S1"}));
        // Once the available list is empty it has no current row, and Add turns off.
        QCOMPARE(available->currentRow(), -1);
        QCOMPARE(enabledButtons(dialog), QStringLiteral("Remove Up"));

        // Removing S2 at row 0 makes S3, now first, the current used item.
        used->setCurrentRow(0);
        click(dialog, "pushButtonRemove");
        QCOMPARE(texts(dialog, "listWidgetAvailable"), QStringList{"S2"});
        QCOMPARE(used->currentItem()->text(), QStringLiteral("S3"));
        // Removing S1 puts it back in sorted place before S2 and makes it the current available
        // item.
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

        // Up is off on the first row, so its click is ignored and only Down moves S1, with the
        // current row following it to 1.
        used->setCurrentRow(0);
        QCOMPARE(enabledButtons(dialog), QStringLiteral("Add Remove Down"));
        click(dialog, "pushButtonUp");
        click(dialog, "pushButtonDown");
        QCOMPARE(texts(dialog, "listWidgetUsed"), (QStringList{"S2", "S1", "S3"}));
        QCOMPARE(used->currentRow(), 1);
        QCOMPARE(enabledButtons(dialog), QStringLiteral("Add Remove Up Down"));
        // On the last row Down turns off, so the next Down click is ignored and S1 stays last.
        click(dialog, "pushButtonDown");
        QCOMPARE(used->currentRow(), 2);
        QCOMPARE(enabledButtons(dialog), QStringLiteral("Add Remove Up"));
        click(dialog, "pushButtonDown");
        QCOMPARE(texts(dialog, "listWidgetUsed"), (QStringList{"S2", "S3", "S1"}));
        // Two Ups carry S1 from row 2 back to row 0, where Up turns off again.
        click(dialog, "pushButtonUp");
        click(dialog, "pushButtonUp");
        QCOMPARE(texts(dialog, "listWidgetUsed"), (QStringList{"S1", "S2", "S3"}));
        QCOMPARE(enabledButtons(dialog), QStringLiteral("Add Remove Down"));
        click(dialog, "okButton");
        QCOMPARE(dialog.config().states(), (QStringList{"S1", "S2", "S3"}));
    }
};

// QTEST_MAIN provides main(), creates the application object the dialogs need and runs each
// private slot as a test.
QTEST_MAIN(TstBlinkDialog)
#include "tst_blinkdialog.moc"
