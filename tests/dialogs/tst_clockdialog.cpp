/*
 * Checks the clock-part dialog against clocks whose every part is set by clockWithParts(), using
 * values that any unwanted change would alter. Tests open YClockSelectDialog on a widget size and
 * a state wrapping the clock, then pick parts through comboBoxPart by their type number. They edit
 * widgets found by name and read the working copy from config(), which changes at once, before OK.
 * Tests that need a rendered preview install makePreview through YStatePreview::setMaker, and
 * cleanup() removes it so the next test starts without one. The last test goes through
 * YSelectDialogs::editClock, with YScriptedPrompter acting as the user.
 */
#include "DialogWidgets.h"
#include "YClockSelectDialog.h"
#include "YColorPicker.h"
#include "YFakeStateHost.h"
#include "YScriptedPrompter.h"
#include "YSelectDialogs.h"
#include "YStatePreview.h"
#include "YVirtualControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// A preview as the application's display control makes it: one state
// widget, shown.
YStateHost *makePreview(const YBackgroundConfig &defaultBackground, const YStateConfig &state, QWidget *parent)
{
    auto *host = new YFakeStateHost(YWidgetConfig(QStringLiteral("Preview")), parent);
    YVirtualControl *widget = YVirtualControl::createControl(defaultBackground, YFontConfig(), state, host);
    widget->setActive(true, true);
    // The host is returned rather than the control; tests find it by type and reach the control
    // through YStatePreview::shownState.
    return host;
}

// Every part with a transparent fill and a border without colour, the
// lengths of the dots beyond a hand's range.
YClockConfig clockWithParts(int type)
{
    YClockConfig clock(type);
    // Each part type t gets values derived from t, so every part differs from the others. HourDots
    // (2) gets style 2, width 4 and length 202, and HourHand (5) gets style 2, width 7 and length
    // 45. Even types are enabled, so Dial (1) starts disabled.
    for (int t = YPartConfig::Dial; t < YPartConfig::TypeCount; ++t) {
        YPartConfig part(t, t % 3);
        part.setEnabled(t % 2 == 0);
        part.setWidth(t + 2);
        // The dot lengths 202 and 203 also exceed the LED length maximum of 99 checked in
        // widgetsFollowThePart, so merely browsing an LED clock would change them if the spin box
        // value were written back.
        part.setLength(t == YPartConfig::HourDots || t == YPartConfig::MinuteDots ? 200 + t : 40 + t);
        YBackgroundConfig fill;
        fill.setColor(QColor(0, 0, 0, 0));
        // An invalid colour with width t; the tests check that the border colour stays invalid
        // through browsing and through fill edits.
        fill.border() = YBorderConfig(QColor(), t);
        part.setBackground(fill);
        clock.setPart(part);
    }
    // The offset file starts enabled with a path, which timeOffsetFile reads back.
    clock.setOffsetFile(true, QStringLiteral("/tmp/offset.txt"));
    return clock;
}

YStateConfig clockState(const YClockConfig &clock)
{
    YStateConfig state(QStringLiteral("Clock"));
    state.setClock(clock);
    return state;
}

void typeColour(QLineEdit *edit, const QString &digits)
{
    // Select-all and then Delete empty the field first, so the typed digits replace the old text
    // keystroke by keystroke.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, digits);
}

YWidgetConfig control(int width, int height)
{
    YWidgetConfig value(QStringLiteral("Control"));
    value.resize(QSize(width, height));
    return value;
}

QStringList partNames(YClockSelectDialog &dialog)
{
    auto *parts = child<QComboBox>(&dialog, "comboBoxPart");
    QStringList names;
    for (int i = 0; i < parts->count(); ++i)
        names << QStringLiteral("%1=%2").arg(parts->itemText(i)).arg(parts->itemData(i).toInt());
    return names;
}

void selectPart(YClockSelectDialog &dialog, int type)
{
    auto *parts = child<QComboBox>(&dialog, "comboBoxPart");
    // findData returns -1 for a type the list lacks, which clears the selection instead of picking
    // a part.
    parts->setCurrentIndex(parts->findData(type));
}

} // namespace

class TstClockDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test, so a maker installed by one test does not hand a preview to a later
    // one.
    void cleanup() { YStatePreview::setMaker(nullptr); }

    void openingAndBrowsingThePartsChangesNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("analog") << int(YClockConfig::Analog);
        QTest::newRow("LED") << int(YClockConfig::Gorgy);
    }
    void openingAndBrowsingThePartsChangesNothing()
    {
        QFETCH(int, type);
        YStatePreview::setMaker(makePreview);
        const YClockConfig before = clockWithParts(type);
        YClockSelectDialog dialog(control(300, 200), clockState(before), nullptr);
        auto *parts = child<QComboBox>(&dialog, "comboBoxPart");
        // Walking the parts forward and then back loads each part into the widgets twice; OK must
        // still return the clock unchanged.
        for (int i = 0; i < parts->count(); ++i)
            parts->setCurrentIndex(i);
        for (int i = parts->count() - 1; i >= 0; --i)
            parts->setCurrentIndex(i);
        child<QPushButton>(&dialog, "okButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.config() == before);
        // Each part is also checked field by field: length, width, style, the fill alpha of 0 and
        // the invalid border colour.
        for (int t = YPartConfig::Dial; t < YPartConfig::TypeCount; ++t) {
            const YPartConfig &part = dialog.config().part(t);
            QCOMPARE(part.length(), before.part(t).length());
            QCOMPARE(part.width(), before.part(t).width());
            QCOMPARE(part.style(), before.part(t).style());
            QCOMPARE(part.background().color().alpha(), 0);
            QVERIFY(!part.background().border().color().isValid());
        }
    }

    void partListsPerClockKind_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("names");
        const QStringList analog{"Dial=1",      "Hour dots=2",   "Minute dots=3", "Central dot=4",
                                 "Hour hand=5", "Minute hand=6", "Second hand=7"};
        // LED part numbers differ from analog ones: 7 is the second hand on an analog clock but
        // the second dots on an LED one, and the digits and colon take 8 to 10; a digital clock
        // lists no parts.
        QTest::newRow("analog") << int(YClockConfig::Analog) << analog;
        QTest::newRow("digital") << int(YClockConfig::Digital) << QStringList();
        QTest::newRow("LED") << int(YClockConfig::Gorgy)
                             << QStringList{"Dial=1",        "Hour dots=2",     "Minute dots=3", "Second dots=7",
                                            "Hour digits=8", "Minute digits=9", "Colon=10"};
    }
    void partListsPerClockKind()
    {
        QFETCH(int, type);
        QFETCH(QStringList, names);
        YClockSelectDialog dialog(control(100, 100), clockState(clockWithParts(type)), nullptr);
        QCOMPARE(partNames(dialog), names);
    }

    void widgetsFollowThePart_data()
    {
        QTest::addColumn<int>("clock");
        QTest::addColumn<int>("part");
        QTest::addColumn<bool>("width");
        QTest::addColumn<bool>("length");
        QTest::addColumn<bool>("style");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("maximum");
        const int analog = YClockConfig::Analog;
        // Parts given by number: analog 1 dial, 2 hour dots, 4 central dot, 5 hour hand, 7 second
        // hand; LED 1 dial, 7 second dots, 10 colon. Hands take a length in percent up to 100,
        // other analog parts take pixels up to 4096, and LED parts take pixels up to 99.
        QTest::newRow("dial") << analog << 1 << false << false << false << " px" << 4096;
        QTest::newRow("hour dots") << analog << 2 << true << true << false << " px" << 4096;
        QTest::newRow("central dot") << analog << 4 << true << false << false << " px" << 4096;
        QTest::newRow("hour hand") << analog << 5 << true << true << true << " %" << 100;
        QTest::newRow("second hand") << analog << 7 << true << true << true << " %" << 100;
        QTest::newRow("LED dial") << int(YClockConfig::Gorgy) << 1 << false << false << false << " px" << 99;
        QTest::newRow("LED second dots") << int(YClockConfig::Gorgy) << 7 << true << false << false << " px" << 99;
        QTest::newRow("LED colon") << int(YClockConfig::Gorgy) << 10 << true << false << false << " px" << 99;
    }
    void widgetsFollowThePart()
    {
        QFETCH(int, clock);
        QFETCH(int, part);
        QFETCH(bool, width);
        QFETCH(bool, length);
        QFETCH(bool, style);
        QFETCH(QString, suffix);
        QFETCH(int, maximum);
        YClockSelectDialog dialog(control(100, 100), clockState(clockWithParts(clock)), nullptr);
        selectPart(dialog, part);
        QCOMPARE(child<QSpinBox>(&dialog, "spinBoxWidth")->isEnabled(), width);
        QCOMPARE(child<QLabel>(&dialog, "labelWidth")->isEnabled(), width);
        QCOMPARE(child<QSpinBox>(&dialog, "spinBoxLength")->isEnabled(), length);
        QCOMPARE(child<QLabel>(&dialog, "labelLength")->isEnabled(), length);
        QCOMPARE(child<QComboBox>(&dialog, "comboBoxStyle")->isEnabled(), style);
        QCOMPARE(child<QLabel>(&dialog, "labelStyle")->isEnabled(), style);
        QCOMPARE(child<QSpinBox>(&dialog, "spinBoxLength")->suffix(), suffix);
        QCOMPARE(child<QSpinBox>(&dialog, "spinBoxLength")->maximum(), maximum);
    }

    void editsReachThePartShown()
    {
        YClockSelectDialog dialog(control(100, 100), clockState(clockWithParts(YClockConfig::Analog)), nullptr);
        selectPart(dialog, YPartConfig::MinuteHand);
        child<QSpinBox>(&dialog, "spinBoxWidth")->setValue(9);
        // 250 is above the hand maximum of 100, so the stored length is 100.
        child<QSpinBox>(&dialog, "spinBoxLength")->setValue(250);
        child<QComboBox>(&dialog, "comboBoxStyle")->setCurrentIndex(2);
        child<QSpinBox>(&dialog, "spinBoxBorderWidth")->setValue(3);
        child<QCheckBox>(&dialog, "checkBoxEnable")->setChecked(true);
        // The config follows each widget change at once, with no OK click.
        const YPartConfig &hand = dialog.config().part(YPartConfig::MinuteHand);
        QCOMPARE(hand.width(), 9);
        QCOMPARE(hand.length(), 100);
        QCOMPARE(hand.style(), int(YPartConfig::Losange));
        QCOMPARE(hand.background().border().width(), 3);
        QVERIFY(hand.isEnabled());

        // The dial's width is not taken from the disabled spin box.
        selectPart(dialog, YPartConfig::Dial);
        child<QCheckBox>(&dialog, "checkBoxEnable")->setChecked(true);
        // 3 is the dial's own width from clockWithParts (type 1 plus 2), not the 9 given to the
        // minute hand.
        QCOMPARE(dialog.config().part(YPartConfig::Dial).width(), 3);
        QVERIFY(dialog.config().part(YPartConfig::Dial).isEnabled());
        QCOMPARE(dialog.config().part(YPartConfig::MinuteHand).width(), 9);
    }

    void colourFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("six digits") << QStringLiteral("FF0000") << QColor(Qt::red);
        QTest::newRow("three digits") << QStringLiteral("F00") << QColor(Qt::red);
        QTest::newRow("lower case") << QStringLiteral("00ff00") << QColor(Qt::green);
    }
    void colourFields()
    {
        QFETCH(QString, typed);
        QFETCH(QColor, colour);
        YClockSelectDialog dialog(control(100, 100), clockState(clockWithParts(YClockConfig::Analog)), nullptr);
        // An edit ends when focus leaves the field, so the dialog is shown and active to let focus
        // move.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        selectPart(dialog, YPartConfig::HourHand);
        auto *edit = child<QLineEdit>(&dialog, "lineEditColor");
        // The transparent black fill shows as 000000, because the text carries no alpha.
        QCOMPARE(edit->text(), QStringLiteral("000000"));
        typeColour(edit, typed);
        // Moving focus away ends the edit, so the typed digits are applied.
        child<QSpinBox>(&dialog, "spinBoxBorderWidth")->setFocus();
        const YBackgroundConfig &fill = dialog.config().part(YPartConfig::HourHand).background();
        // QColor(Qt::red) has alpha 255, so the typed colour replaces the fill's alpha of 0 as
        // well as its red, green and blue.
        QCOMPARE(fill.color(), colour);
        QCOMPARE(child<YColorPicker>(&dialog, "colorpicker")->currentColor(), colour);
        // The border keeps no colour but takes the fill's alpha.
        QVERIFY(!fill.border().color().isValid());

        auto *borderEdit = child<QLineEdit>(&dialog, "lineEditBorderColor");
        typeColour(borderEdit, typed);
        child<QSpinBox>(&dialog, "spinBoxBorderWidth")->setFocus();
        QCOMPARE(dialog.config().part(YPartConfig::HourHand).background().border().color(), colour);

        // A colour chosen in the picker shows in upper case.
        child<YColorPicker>(&dialog, "colorpickerBorder")->setCurrentColor(QColor(0x12, 0xab, 0xcd));
        QCOMPARE(borderEdit->text(), QStringLiteral("12ABCD"));
        QCOMPARE(dialog.config().part(YPartConfig::HourHand).background().border().color(), QColor(0x12, 0xab, 0xcd));

        // A text that names no colour yet changes nothing.
        typeColour(edit, QStringLiteral("F"));
        QCOMPARE(dialog.config().part(YPartConfig::HourHand).background().color(), colour);
    }

    // Typed digits stay as typed: a colour is taken once six are there, and
    // three only count when the edit ends.
    void typedColoursStayAsTyped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("finishedText");
        QTest::addColumn<QColor>("colour");
        for (const char *field : {"lineEditColor", "lineEditBorderColor"}) {
            const QString name = QString::fromLatin1(field);
            QTest::addRow("%s 123456", field) << name << "123456"
                                              << "123456" << QColor(0x12, 0x34, 0x56);
            QTest::addRow("%s abcdef", field) << name << "abcdef"
                                              << "ABCDEF" << QColor(0xab, 0xcd, 0xef);
            // Three digits double each digit, so 123 becomes 112233; lower-case digits turn upper
            // case only once the edit ends.
            QTest::addRow("%s 123", field) << name << "123"
                                           << "112233" << QColor(0x11, 0x22, 0x33);
        }
    }
    void typedColoursStayAsTyped()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, finishedText);
        QFETCH(QColor, colour);
        YClockSelectDialog dialog(control(100, 100), clockState(clockWithParts(YClockConfig::Analog)), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        selectPart(dialog, YPartConfig::HourHand);
        auto *edit = child<QLineEdit>(&dialog, field.toLatin1().constData());
        const bool border = field == QLatin1String("lineEditBorderColor");
        auto *picker = child<YColorPicker>(&dialog, border ? "colorpickerBorder" : "colorpicker");
        // Reads the colour that the edited field writes to, fill or border, from the live config.
        const auto stored = [&] {
            const YBackgroundConfig &fill = dialog.config().part(YPartConfig::HourHand).background();
            return border ? fill.border().color() : fill.color();
        };
        typeColour(edit, typed);
        // Right after typing, the text stays exactly as typed, lower case included.
        QCOMPARE(edit->text(), typed);
        // Six digits already name a colour, so it is applied while the edit is still going on;
        // three digits are taken only after focus leaves.
        if (typed.size() == 6) {
            QCOMPARE(stored(), colour);
            QCOMPARE(picker->currentColor(), colour);
        }
        child<QSpinBox>(&dialog, "spinBoxBorderWidth")->setFocus();
        QCOMPARE(edit->text(), finishedText);
        QCOMPARE(stored(), colour);
        QCOMPARE(picker->currentColor(), colour);
    }

    void timeOffsetFile()
    {
        YClockSelectDialog dialog(control(100, 100), clockState(clockWithParts(YClockConfig::Analog)), nullptr);
        auto *enable = child<QCheckBox>(&dialog, "checkBoxTimeOffset");
        auto *path = child<QLineEdit>(&dialog, "lineEditTimeOffsetFile");
        // clockWithParts enabled the offset file, so the path field starts enabled.
        QVERIFY(enable->isChecked());
        QVERIFY(path->isEnabled());
        QCOMPARE(path->text(), QStringLiteral("/tmp/offset.txt"));
        enable->setChecked(false);
        QVERIFY(!path->isEnabled());
        QVERIFY(!child<QPushButton>(&dialog, "pushButtonBrowseFile")->isEnabled());
        // Unchecking turns the offset file off in the config but keeps the path text.
        QVERIFY(!dialog.config().offsetFileEnabled());
        QCOMPARE(dialog.config().offsetFile(), QStringLiteral("/tmp/offset.txt"));

        YClockConfig off = clockWithParts(YClockConfig::Analog);
        // A clock with the offset file off opens with the path field disabled.
        off.setOffsetFile(false, QString());
        YClockSelectDialog second(control(100, 100), clockState(off), nullptr);
        QVERIFY(!child<QLineEdit>(&second, "lineEditTimeOffsetFile")->isEnabled());
    }

    // A digital clock draws its time as text: the dialog offers its blinking
    // colon and nothing of the parts or the time offset, which it does not
    // use; the other clocks do not offer the blinking colon.
    void whatEachClockOffers_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("analog") << int(YClockConfig::Analog);
        QTest::newRow("digital") << int(YClockConfig::Digital);
        QTest::newRow("LED") << int(YClockConfig::Gorgy);
    }
    void whatEachClockOffers()
    {
        QFETCH(int, type);
        const bool digital = type == YClockConfig::Digital;
        YStatePreview::setMaker(makePreview);
        YClockConfig before = clockWithParts(type);
        before.setBlinkingColon(false);
        YClockSelectDialog dialog(control(400, 150), clockState(before), nullptr);
        for (const char *name : {"comboBoxPart", "checkBoxEnable", "spinBoxWidth", "lineEditColor", "comboBoxStyle",
                                 "checkBoxTimeOffset", "lineEditTimeOffsetFile", "pushButtonBrowseFile"})
            QVERIFY2(child<QWidget>(&dialog, name)->isVisibleTo(&dialog) != digital, name);
        auto *blinking = child<QCheckBox>(&dialog, "checkBoxBlinkingColon");
        QCOMPARE(blinking->isVisibleTo(&dialog), digital);
        QVERIFY(!blinking->isChecked());
        if (!digital)
            return;
        auto *preview = dialog.findChild<YStateHost *>();
        // 320 by 120 is the 400 by 150 control scaled by 0.8 on both sides.
        QCOMPARE(preview->size(), QSize(320, 120));
        blinking->click();
        QVERIFY(dialog.config().blinkingColon());
        // The click reaches the preview too: the state it shows now has the blinking colon.
        QVERIFY(YStatePreview::shownState(preview)->stateConfig().clock().blinkingColon());
        child<QPushButton>(&dialog, "okButton")->click();
        // Only the blinking colon may differ from the clock the dialog was given.
        YClockConfig after = before;
        after.setBlinkingColon(true);
        QVERIFY(dialog.config() == after);
    }

    void previewIsScaled()
    {
        YStatePreview::setMaker(makePreview);
        const YClockConfig before = clockWithParts(YClockConfig::Analog);
        YClockSelectDialog dialog(control(300, 200), clockState(before), nullptr);
        // A 300 by 200 control gets a ratio of 0.75, which the tooltip shows as 75%.
        QCOMPARE(dialog.previewRatio(), 0.75);
        auto *preview = dialog.findChild<YStateHost *>();
        QVERIFY(preview);
        QVERIFY(preview->toolTip().endsWith(QStringLiteral("\nRatio: 75%")));
        QVERIFY(preview->toolTip().startsWith(QStringLiteral("Preview of the clock layout")));
        // With a maker installed, the placeholder child named widget is replaced by the preview
        // host.
        QVERIFY(!dialog.findChild<QWidget *>(QStringLiteral("widget")));

        selectPart(dialog, YPartConfig::HourDots);
        child<QSpinBox>(&dialog, "spinBoxWidth")->setValue(10);
        child<QSpinBox>(&dialog, "spinBoxBorderWidth")->setValue(5);
        YVirtualControl *state = YStatePreview::shownState(preview);
        QVERIFY(state);
        const YClockConfig &shown = state->stateConfig().clock();
        // The preview copy is scaled and rounded: width 10 × 0.75 = 7.5 gives 8, length 202 × 0.75
        // = 151.5 gives 152, and border 5 × 0.75 = 3.75 gives 4.
        QCOMPARE(shown.part(YPartConfig::HourDots).width(), 8);
        QCOMPARE(shown.part(YPartConfig::HourDots).length(), int(202 * 0.75 + 0.5));
        QCOMPARE(shown.part(YPartConfig::HourDots).background().border().width(), 4);
        // A hand's length is a share of the radius.
        QCOMPARE(shown.part(YPartConfig::HourHand).length(), 45);
        // The hand keeps its length of 45 because that is a percentage, while its width 7 × 0.75 =
        // 5.25 rounds to 5.
        QCOMPARE(shown.part(YPartConfig::HourHand).width(), int(7 * 0.75 + 0.5));
        // The edited copy is not scaled.
        QCOMPARE(dialog.config().part(YPartConfig::HourDots).width(), 10);
    }

    void withoutAMakerThePlaceholderStays()
    {
        YClockSelectDialog dialog(control(30, 0), clockState(clockWithParts(YClockConfig::Analog)), nullptr);
        // Without a maker a 30 by 0 control yields a ratio of 150.0, and the placeholder stays
        // with no host created.
        QCOMPARE(dialog.previewRatio(), 150.0);
        QVERIFY(dialog.findChild<QWidget *>(QStringLiteral("widget")));
        QVERIFY(!dialog.findChild<YStateHost *>());
        // Editing runs with no preview to update; the test passes as long as this call returns.
        child<QSpinBox>(&dialog, "spinBoxBorderWidth")->setValue(5);
    }

    void clockIsTakenOnlyWhenAccepted_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void clockIsTakenOnlyWhenAccepted()
    {
        QFETCH(bool, accept);
        YSelectDialogs dialogs;
        YScriptedPrompter prompter;
        YStatePreview::setMaker(makePreview);
        const YClockConfig before = clockWithParts(YClockConfig::Gorgy);
        // The script receives the dialog that editClock opens, edits it as a user would, and
        // returns the result the dialog ends with.
        prompter.onExec = [&](QDialog *dialog) {
            // These edits are expected to land on the Dial, the first LED entry, which
            // clockWithParts left disabled with a border width of 1.
            child<QCheckBox>(dialog, "checkBoxEnable")->setChecked(true);
            child<QSpinBox>(dialog, "spinBoxBorderWidth")->setValue(7);
            return int(accept ? QDialog::Accepted : QDialog::Rejected);
        };
        YClockConfig clock = before;
        // The clock to edit is passed separately from the state, which wraps a default clock;
        // editClock returns true only when the dialog was accepted.
        QCOMPARE(dialogs.editClock(clock, control(300, 200), clockState(YClockConfig()), nullptr), accept);
        if (accept) {
            QVERIFY(clock.part(YPartConfig::Dial).isEnabled());
            QCOMPARE(clock.part(YPartConfig::Dial).background().border().width(), 7);
        } else {
            // On cancel the clock passed by reference is left exactly as it was.
            QVERIFY(clock == before);
        }
    }
};

// QTEST_MAIN provides main() and the application object, and runs each private slot as a test,
// with cleanup after each one.
QTEST_MAIN(TstClockDialog)
#include "tst_clockdialog.moc"
