/*
 * Qt Test cases for the trigger selection dialog. They drive the dialog through its named child
 * widgets and read results back through its key() and ydm() accessors. Helpers click the key
 * button to start a capture and send key presses straight to the dialog. Each slot named X_data
 * declares columns and rows, and slot X fetches one row per run. Tests that check focus, default
 * buttons, visibility or the keyboard grab first show the dialog and then send keys through
 * windowHandle().
 */
#include "DialogWidgets.h"
#include "YTriggerConfig.h"
#include "YTriggerSelectDialog.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QWindow>

namespace {

// Reads the key button's label: NONE with no key, the key text after a capture, and a prompt while
// a capture is running.
QString keyButtonText(YTriggerSelectDialog &dialog)
{
    return child<QPushButton>(&dialog, "pushButtonKey")->text();
}

void startCapture(YTriggerSelectDialog &dialog)
{
    // A press, not a full click, is enough to begin a capture; several tests then expect the
    // dialog to be the keyboard grabber.
    QTest::mousePress(child<QPushButton>(&dialog, "pushButtonKey"), Qt::LeftButton);
}

// A key press as it reaches the dialog while the keyboard is grabbed.
void press(YTriggerSelectDialog &dialog, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The event carries only a key code and modifiers, with no text, so the dialog has to name the
    // key from those two values.
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    // sendEvent delivers the event to the dialog at once, with no focus routing, so only the
    // dialog's own key handling decides the outcome.
    QApplication::sendEvent(&dialog, &event);
}

} // namespace

// Each private slot is a test case run by QTEST_MAIN.
class TstTriggerDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsTheTrigger_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("inputRead");
        QTest::addColumn<int>("valueRead");

        // An empty key with -1 for both values is the no-trigger case: the button reads NONE and
        // both spin values come back as -1.
        QTest::newRow("no trigger") << "" << -1 << -1 << "NONE" << -1 << -1;
        QTest::newRow("key and pair") << "Ctrl+KeyPad 5" << 3 << 7 << "Ctrl+KeyPad 5" << 3 << 7;
        QTest::newRow("wire values kept") << "F2" << 12000 << 32767 << "F2" << 12000 << 32767;
        // 40000 is above the spin box maximum of 32767 and -5 is below its minimum of -1, so ydm()
        // returns the clamped pair (32767, -1) while the key stays F2.
        QTest::newRow("out of range") << "F2" << 40000 << -5 << "F2" << 32767 << -1;
    }
    void showsTheTrigger()
    {
        QFETCH(QString, key);
        QFETCH(int, input);
        QFETCH(int, value);
        QFETCH(QString, shown);
        QFETCH(int, inputRead);
        QFETCH(int, valueRead);

        YTriggerSelectDialog dialog(YTriggerConfig(key, qMakePair(input, value)), nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Change Triggers"));
        QCOMPARE(keyButtonText(dialog), shown);
        QCOMPARE(dialog.key(), key);
        // ydm() follows the spin boxes, which is why the out-of-range row expects clamped numbers
        // instead of the ones given to the constructor.
        QCOMPARE(dialog.ydm(), qMakePair(inputRead, valueRead));
    }

    void formTextsAreExact_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");

        QTest::newRow("key tip") << "pushButtonKey"
                                 << "toolTip"
                                 << "Current trigger key.\nClick here to change it.";
        QTest::newRow("clear tip") << "pushButtonClear"
                                   << "toolTip"
                                   << "Clear trigger key";
        QTest::newRow("input tip") << "spinBoxYDMin"
                                   << "toolTip"
                                   << "YDM input.\n-1 = disabled";
        QTest::newRow("value label") << "labelYDMvalue"
                                     << "text"
                                     << "YDM &value:";
        QTest::newRow("value tip") << "spinBoxYDMvalue"
                                   << "toolTip"
                                   << "YDM value for the input.\n-1 = ignore";
    }
    void formTextsAreExact()
    {
        QFETCH(QString, object);
        QFETCH(QString, property);
        QFETCH(QString, value);
        YTriggerSelectDialog dialog(YTriggerConfig(), nullptr);
        // The object and property names come from the data table as QString and are converted to
        // Latin-1, because property() takes a char pointer and child is called with one too.
        QCOMPARE(child<QWidget>(&dialog, object.toLatin1().constData())
                     ->property(property.toLatin1().constData())
                     .toString(),
                 value);
        // Checked on every row: the key button takes focus only by click, so Tab never lands on
        // it.
        QCOMPARE(child<QWidget>(&dialog, "pushButtonKey")->focusPolicy(), Qt::ClickFocus);
    }

    void spinBoxesSayDisabledAtMinusOne()
    {
        YTriggerSelectDialog dialog(YTriggerConfig(), nullptr);
        for (const char *name : {"spinBoxYDMin", "spinBoxYDMvalue"}) {
            auto *spin = child<QSpinBox>(&dialog, name);
            QCOMPARE(spin->minimum(), -1);
            QCOMPARE(spin->maximum(), 32767);
            // At -1 each spin box shows the word disabled instead of the number.
            QCOMPARE(spin->text(), QStringLiteral("disabled"));
        }
        child<QSpinBox>(&dialog, "spinBoxYDMin")->setValue(4);
        // 0 is an ordinary value, not disabled, so ydm() returns (4, 0).
        child<QSpinBox>(&dialog, "spinBoxYDMvalue")->setValue(0);
        QCOMPARE(dialog.ydm(), qMakePair(4, 0));
    }

    void clearEmptiesTheKeyOnPress()
    {
        YTriggerSelectDialog dialog(YTriggerConfig(QStringLiteral("F5")), nullptr);
        // A press alone clears the key; the test does not wait for a release.
        QTest::mousePress(child<QPushButton>(&dialog, "pushButtonClear"), Qt::LeftButton);
        QCOMPARE(dialog.key(), QString());
        QCOMPARE(keyButtonText(dialog), QStringLiteral("NONE"));
    }

    void capturesKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");

        // An empty text: the key is ignored and the capture goes on.
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << "A";
        QTest::newRow("shift and letter") << int(Qt::Key_A) << int(Qt::ShiftModifier) << "Shift+A";
        // KeypadModifier adds a KeyPad prefix, and other modifiers come before it, as in
        // Ctrl+KeyPad 5.
        QTest::newRow("keypad digit") << int(Qt::Key_5) << int(Qt::KeypadModifier) << "KeyPad 5";
        QTest::newRow("digit") << int(Qt::Key_5) << 0 << "5";
        QTest::newRow("ctrl and keypad digit")
            << int(Qt::Key_5) << int(Qt::ControlModifier | Qt::KeypadModifier) << "Ctrl+KeyPad 5";
        // GroupSwitchModifier is spelled Mode in the key text.
        QTest::newRow("group switch") << int(Qt::Key_A) << int(Qt::GroupSwitchModifier) << "Mode+A";
        QTest::newRow("function key") << int(Qt::Key_F5) << 0 << "F5";
        // Escape, Return and Tab are captured like any other key here, because press() sends
        // straight to the dialog.
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << "Esc";
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << "Return";
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "KeyPad Enter";
        QTest::newRow("tab") << int(Qt::Key_Tab) << 0 << "Tab";
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << "Space";
        // Modifier, lock, compose, dead, Super and Hyper keys get an empty expected text, so
        // capturesKeys checks that they leave F1 in place and that the capture goes on.
        for (int key :
             {int(Qt::Key_Shift), int(Qt::Key_Control), int(Qt::Key_Meta), int(Qt::Key_Alt), int(Qt::Key_AltGr),
              int(Qt::Key_CapsLock), int(Qt::Key_NumLock), int(Qt::Key_ScrollLock), int(Qt::Key_Multi_key),
              int(Qt::Key_Dead_Grave), int(Qt::Key_Dead_Belowdot), int(Qt::Key_Dead_Horn), int(Qt::Key_Super_L),
              int(Qt::Key_Super_R), int(Qt::Key_Hyper_L), int(Qt::Key_Hyper_R)})
            QTest::addRow("ignored 0x%x", key) << key << 0 << "";
    }
    void capturesKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);

        // Starting from F1 lets the test tell an ignored key apart from a captured one.
        YTriggerSelectDialog dialog(YTriggerConfig(QStringLiteral("F1")), nullptr);
        startCapture(dialog);
        press(dialog, key, Qt::KeyboardModifiers(modifiers));
        // For an ignored key the capture is still running, so the B that follows is taken as the
        // new key.
        if (text.isEmpty()) {
            QCOMPARE(dialog.key(), QStringLiteral("F1"));
            press(dialog, Qt::Key_B);
            QCOMPARE(dialog.key(), QStringLiteral("B"));
        } else {
            QCOMPARE(dialog.key(), text);
            QCOMPARE(keyButtonText(dialog), text);
            // The capture has ended: the next key is not taken.
            press(dialog, Qt::Key_B);
            QCOMPARE(dialog.key(), text);
        }
    }

    void keysOutsideTheCaptureGoToTheWidgets()
    {
        YTriggerSelectDialog dialog(YTriggerConfig(QStringLiteral("F1"), qMakePair(1, 2)), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *input = child<QSpinBox>(&dialog, "spinBoxYDMin");
        input->setFocus();
        // With no capture running, Up reaches the focused input spin box and raises it from 1 to
        // 2.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Up);
        QCOMPARE(dialog.ydm(), qMakePair(2, 2));
        // Return is not taken as the key here; it accepts and hides the dialog.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        QCOMPARE(dialog.key(), QStringLiteral("F1"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

    void theCaptureTakesEveryKeyWhateverHasTheFocus()
    {
        YTriggerSelectDialog dialog(YTriggerConfig(QStringLiteral("F1")), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        child<QSpinBox>(&dialog, "spinBoxYDMvalue")->setFocus();

        startCapture(dialog);
        // The capture grabs the keyboard on the dialog, which is how keys reach it whatever widget
        // has focus.
        QCOMPARE(QWidget::keyboardGrabber(), &dialog);
        // During a capture Escape becomes the key Esc instead of closing the dialog; the capture
        // ends and the grab is released.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
        QCOMPARE(dialog.key(), QStringLiteral("Esc"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);

        // A mnemonic or Tab is a key like any other while capturing: the
        // focus stays where it was.
        startCapture(dialog);
        // Saved to prove that a capture leaves the focus alone.
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(dialog.windowHandle(), Qt::Key_I, Qt::AltModifier);
        QCOMPARE(dialog.key(), QStringLiteral("Alt+I"));
        QCOMPARE(QApplication::focusWidget(), focused);

        startCapture(dialog);
        // A second start while already capturing must not break the capture: Tab is still taken as
        // the key and the focus stays put.
        startCapture(dialog);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
        QCOMPARE(dialog.key(), QStringLiteral("Tab"));
        QCOMPARE(QApplication::focusWidget(), focused);

        // Outside the capture the mnemonic works.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_I, Qt::AltModifier);
        QCOMPARE(dialog.key(), QStringLiteral("Tab"));
        QCOMPARE(QApplication::focusWidget(), child<QSpinBox>(&dialog, "spinBoxYDMin"));
    }

    // Once a key is captured, Enter accepts and Escape cancels as in any
    // dialog, even with the focus still on the key button.
    void afterACaptureEnterAcceptsAndEscapeCancels_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << int(QDialog::Accepted);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << int(QDialog::Accepted);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << int(QDialog::Rejected);
    }
    void afterACaptureEnterAcceptsAndEscapeCancels()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, result);
        YTriggerSelectDialog dialog(YTriggerConfig(QStringLiteral("F1")), nullptr);
        dialog.show();
        // The test waits for activation, not just exposure, because it then checks which widget
        // has focus.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *button = child<QPushButton>(&dialog, "pushButtonKey");
        QTest::mouseClick(button, Qt::LeftButton);
        // Focus stays on the key button, so the key that follows shows that Enter and Escape still
        // accept or reject with that button focused.
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_K);
        QCOMPARE(dialog.key(), QStringLiteral("K"));
        QCOMPARE(keyButtonText(dialog), QStringLiteral("K"));

        // The capture already ended on K, so this key is not taken; it closes the dialog with the
        // row's expected result.
        QTest::keyClick(dialog.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(dialog.key(), QStringLiteral("K"));
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
    }

    // While the dialog waits for a key, the key button asks for it; a
    // modifier alone does not end the wait, and closing the dialog does.
    void theKeyButtonAsksForTheKeyWhileCapturing()
    {
        YTriggerSelectDialog dialog(YTriggerConfig(), nullptr);
        dialog.show();
        startCapture(dialog);
        QCOMPARE(keyButtonText(dialog), QStringLiteral("Press a key"));
        // Shift alone does not end the wait, so the prompt stays.
        press(dialog, Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(keyButtonText(dialog), QStringLiteral("Press a key"));
        press(dialog, Qt::Key_K);
        QCOMPARE(keyButtonText(dialog), QStringLiteral("K"));
        startCapture(dialog);
        QCOMPARE(keyButtonText(dialog), QStringLiteral("Press a key"));
        // Rejecting in the middle of a capture puts back the last key's text, K.
        dialog.reject();
        QCOMPARE(keyButtonText(dialog), QStringLiteral("K"));
    }

    void closingReleasesTheKeyboard()
    {
        YTriggerSelectDialog dialog(YTriggerConfig(), nullptr);
        dialog.show();
        startCapture(dialog);
        QCOMPARE(QWidget::keyboardGrabber(), &dialog);
        // Closing during a capture releases the grab and takes no key, so the empty key stays
        // empty.
        dialog.reject();
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);
        QCOMPARE(dialog.key(), QString());
    }
};

QTEST_MAIN(TstTriggerDialog)
#include "tst_triggerdialog.moc"
