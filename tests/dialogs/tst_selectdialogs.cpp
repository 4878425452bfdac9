/*
 * Checks the YSelectDialogs editing calls and the font menu items of state controls. Each test
 * sets prompter.onExec, which receives the opened dialog, edits its widgets, and returns the code
 * the edit call treats as the dialog's result. The main checks are these: a passed config changes
 * only when the dialog is accepted; a font preview writes into the state of the widget that opened
 * it and is undone before the call returns; a font dialog opens on the font the state actually
 * shows. Tests that go through a control's menu install the dialogs object with
 * YStateDialogs::setInstance and clear it again before the comparisons.
 */
#include "DialogWidgets.h"
#include "YBackgroundSelectDialog.h"
#include "YColorPicker.h"
#include "YFakeStateHost.h"
#include "YScriptedPrompter.h"
#include "YFontConfig.h"
#include "YSelectDialogs.h"
#include "YStateConfig.h"
#include "YTriggerConfig.h"
#include "YTextControl.h"
#include "YTimerControl.h"
#include "YTriggerSelectDialog.h"
#include "YVUMeterConfig.h"
#include "YVirtualControl.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QLabel>

#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

class TstSelectDialogs : public QObject
{
    Q_OBJECT

private slots:
    void triggersAreTakenOnlyWhenAccepted_data()
    {
        QTest::addColumn<int>("result");
        QTest::newRow("accepted") << int(QDialog::Accepted);
        QTest::newRow("cancelled") << int(QDialog::Rejected);
    }
    void triggersAreTakenOnlyWhenAccepted()
    {
        QFETCH(int, result);
        YScriptedPrompter prompter;
        QWidget opener;
        QWidget *parent = nullptr;
        // Records the dialog's parent, to check it was opened on the given widget.
        prompter.onExec = [&](QDialog *dialog) {
            parent = dialog->parentWidget();
            // Presses the key button, then sends Shift+F7 to the dialog. This is the key the
            // accepted case expects to read back as "Shift+F7".
            QTest::mousePress(child<QPushButton>(dialog, "pushButtonKey"), Qt::LeftButton);
            QKeyEvent key(QEvent::KeyPress, Qt::Key_F7, Qt::ShiftModifier);
            QApplication::sendEvent(dialog, &key);
            // The pair (1, 2) given at construction shows up as ydmInput 1 and ydmValue 2, so the
            // cancelled case must still see those numbers.
            child<QSpinBox>(dialog, "spinBoxYDMin")->setValue(12000);
            child<QSpinBox>(dialog, "spinBoxYDMvalue")->setValue(3);
            return result;
        };

        YTriggerConfig trigger(QStringLiteral("A"), qMakePair(1, 2));
        YSelectDialogs dialogs;
        // The call returns true only for an accepted dialog.
        QCOMPARE(dialogs.editTrigger(trigger, &opener), result == QDialog::Accepted);
        QCOMPARE(parent, &opener);
        if (result == QDialog::Accepted) {
            QCOMPARE(trigger.key(), QStringLiteral("Shift+F7"));
            QCOMPARE(trigger.ydmInput(), 12000);
            QCOMPARE(trigger.ydmValue(), 3);
        } else {
            QCOMPARE(trigger.key(), QStringLiteral("A"));
            QCOMPARE(trigger.ydmInput(), 1);
            QCOMPARE(trigger.ydmValue(), 2);
        }
    }

    void backgroundsAreTakenOnlyWhenAccepted()
    {
        YScriptedPrompter prompter;
        // The lambda captures this by reference, so setting it to Accepted later changes what the
        // second dialog returns.
        int result = QDialog::Rejected;
        QStringList tabs;
        prompter.onExec = [&](QDialog *dialog) {
            auto *tabWidget = child<QTabWidget>(dialog, "tabWidget");
            tabs.clear();
            for (int i = 0; i < tabWidget->count(); ++i)
                tabs << tabWidget->tabText(i);
            child<QSpinBox>(dialog, "spinBoxWidth")->setValue(9);
            return result;
        };

        YBackgroundConfig value;
        value.setColor(QColor(1, 2, 3, 100));
        value.setBorder(YBorderConfig(Qt::blue, 2));
        const YBackgroundConfig before = value;
        YSelectDialogs dialogs;
        // With these flags only the colour and border tabs are offered. The width of 9 typed into
        // the rejected dialog must not reach the value.
        QVERIFY(!dialogs.editBackground(value, nullptr, true, false, true));
        QCOMPARE(tabs, (QStringList{"&Color", "&Border"}));
        QVERIFY(value == before);

        result = QDialog::Accepted;
        QVERIFY(dialogs.editBackground(value, nullptr, true, true, true));
        QCOMPARE(value.border().width(), 9);
        // Editing the border width leaves the colour, alpha included, as it was.
        QCOMPARE(value.color(), QColor(1, 2, 3, 100));
    }

    // A hole's border dialog shows its border colour opaque; an unedited
    // value must still compare equal to the stored one.
    void anUneditedHoleBorderIsUnchanged()
    {
        YScriptedPrompter prompter;
        prompter.onExec = [](QDialog *) { return int(QDialog::Accepted); };
        YBackgroundConfig hole;
        hole.setColor(QColor(255, 255, 255, 0));
        hole.setBorder(YBorderConfig(Qt::red, 4));
        YBackgroundConfig edited = hole;
        YSelectDialogs dialogs;
        QVERIFY(dialogs.editBackground(edited, nullptr, false, false, true));
        // Compared with a fresh copy of the hole's config, so an opaque border colour written back
        // by an unedited dialog would fail here.
        QVERIFY(edited == YBackgroundConfig(hole));

        prompter.onExec = [](QDialog *dialog) {
            child<YColorPicker>(dialog, "colorpickerBorderRGB")->setCurrentColor(Qt::green);
            return int(QDialog::Accepted);
        };
        QVERIFY(dialogs.editBackground(edited, nullptr, false, false, true));
        QVERIFY(edited != YBackgroundConfig(hole));
        // rgb() forces alpha to 255 on both sides, so only red, green and blue are compared.
        QCOMPARE(edited.border().color().rgb(), QColor(Qt::green).rgb());
    }

    void aRejectedVUMeterDialogChangesNothing()
    {
        YScriptedPrompter prompter;
        prompter.onExec = [](QDialog *dialog) {
            child<QRadioButton>(dialog, "radioButtonDisplayHorizontal")->click();
            return int(QDialog::Rejected);
        };
        YVUMeterConfig meter;
        const YVUMeterConfig before = meter;
        YSelectDialogs dialogs;
        QVERIFY(!dialogs.editVUMeter(meter, nullptr));
        QVERIFY(meter == before);
        // Exactly one dialog was opened for the rejected edit.
        QCOMPARE(prompter.calls.size(), 1);
    }

    // The preview writes into the opening state widget's own configuration
    // and is undone before the opener compares; with a state that is not the
    // parent's there is nothing to preview into.
    void theFontPreviewGoesToTheOpeningState()
    {
        YScriptedPrompter prompter;
        YStateConfig state;
        YFontConfig font;
        font.setSize(11);
        state.setFont(font);
        YVirtualControl control(YBackgroundConfig(), state, nullptr);
        int previewed = 0;
        bool previewOn = false;
        // Records, while the dialog is still open, whether the preview turned on and what font
        // size the control's own state holds.
        prompter.onExec = [&](QDialog *dialog) {
            auto *preview = child<QCheckBox>(dialog, "checkBoxPreview");
            preview->click();
            previewOn = preview->isChecked();
            child<QSpinBox>(dialog, "spinBoxSize")->setValue(30);
            previewed = control.stateConfig().font().size();
            child<QPushButton>(dialog, "okButton")->click();
            return dialog->result();
        };
        YSelectDialogs dialogs;
        YFontConfig edited = control.stateConfig().font();
        // The state passed in is the control's own, so the preview reaches it: 30 while the dialog
        // is open, back to 11 after OK, and the returned font keeps 30.
        QVERIFY(dialogs.editFont(edited, control.stateConfig(), false, &control));
        QVERIFY(previewOn);
        QCOMPARE(previewed, 30);
        QCOMPARE(control.stateConfig().font().size(), 11);
        QCOMPARE(edited.size(), 30);

        // A copy is a different object from the control's state, so the preview cannot turn on and
        // the control keeps showing 11.
        const YStateConfig copy = control.stateConfig();
        edited = copy.font();
        QVERIFY(dialogs.editFont(edited, copy, false, &control));
        QVERIFY(!previewOn);
        QCOMPARE(previewed, 11);
        QCOMPARE(edited.size(), 30);
    }

    // A timer's two fonts: the preview shows the one being edited, and only
    // that one, whichever the menu item.
    void theTimerFontPreviewShowsTheFontBeingEdited_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("stopped");
        QTest::addColumn<int>("started");
        // The stopped font is the state's font and the started font is the timer's font. For
        // example, editing the stopped font to 30 leaves the timer's 22 alone.
        QTest::newRow("stopped font") << "Change stopped &font" << 30 << 22;
        QTest::newRow("started font") << "Change started f&ont" << 11 << 30;
    }
    void theTimerFontPreviewShowsTheFontBeingEdited()
    {
        QFETCH(QString, item);
        QFETCH(int, stopped);
        QFETCH(int, started);
        YStateConfig state(QStringLiteral("T"));
        state.text().setType(YTextConfig::Static);
        state.text().setText(QStringLiteral("hh:mm:ss"));
        state.font().setSize(11);
        state.timer().font().setSize(22);
        YFakeStateHost host;
        auto *timer = new YTimerControl(YBackgroundConfig(), YFontConfig(), state, &host);
        YSelectDialogs dialogs;
        // The control's menu items open their dialogs through this instance.
        YStateDialogs::setInstance(&dialogs);
        YScriptedPrompter prompter;
        QPair<int, int> previewed;
        prompter.onExec = [&](QDialog *dialog) {
            child<QCheckBox>(dialog, "checkBoxPreview")->click();
            child<QSpinBox>(dialog, "spinBoxSize")->setValue(30);
            previewed = qMakePair(timer->stateConfig().font().size(), timer->stateConfig().timer().font().size());
            child<QPushButton>(dialog, "okButton")->click();
            return dialog->result();
        };
        QMenu menu;
        timer->addMenuItems(&menu, false);
        QAction *action = nullptr;
        // Matches the full item text, mnemonic ampersand included. If several items match, the
        // last one is used.
        for (QAction *candidate : menu.actions()) {
            if (candidate->text() == item)
                action = candidate;
        }
        QVERIFY(action);
        QVERIFY(timer->customMenuTriggered(action));
        // Cleared before the comparisons, because a failing comparison returns from the test at
        // once.
        YStateDialogs::setInstance(nullptr);
        QCOMPARE(previewed, qMakePair(stopped, started));
        // What OK stores is the edited font, in its own place.
        QCOMPARE(timer->stateConfig().font().size(), stopped);
        QCOMPARE(timer->stateConfig().timer().font().size(), started);
    }

    // Every font dialog of a text-like state opens on the font the state
    // shows: its own, or the control's when it has none. OK without an edit
    // changes nothing; an edit stores the shown font with the change.
    void fontDialogsOpenOnTheShownFont_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("ownFont");
        QTest::addColumn<int>("sizeTyped");
        const struct
        {
            const char *name;
            int kind;
            const char *item;
            bool started;
        } kinds[] = {
            {"text", 0, "Change &font", false},
            {"clock", 1, "Change &font", false},
            {"timer stopped", 2, "Change stopped &font", false},
            {"timer started", 2, "Change started f&ont", true},
        };
        // Four kinds, two font sources and two size cases make sixteen rows, named for example
        // "clock, own font, size typed".
        for (const auto &k : kinds) {
            for (bool own : {false, true}) {
                for (int size : {0, 40}) {
                    const QString row =
                        QStringLiteral("%1, %2 font, %3")
                            .arg(QLatin1String(k.name), own ? QStringLiteral("own") : QStringLiteral("inherited"),
                                 size ? QStringLiteral("size typed") : QStringLiteral("OK only"));
                    QTest::newRow(qPrintable(row)) << k.kind << QString::fromLatin1(k.item) << k.started << own << size;
                }
            }
        }
    }
    void fontDialogsOpenOnTheShownFont()
    {
        QFETCH(int, kind);
        QFETCH(QString, item);
        QFETCH(bool, started);
        QFETCH(bool, ownFont);
        QFETCH(int, sizeTyped);
        // Two installed families under their own names, no alias of another.
        const QFontComboBox combo;
        QStringList families;
        for (int i = 0; i < combo.count(); ++i) {
            const QString family = combo.itemText(i);
            // Skips names containing '[' and names that QFontInfo resolves to another family. This
            // leaves only families that show under their own name.
            if (!family.contains(QLatin1Char('[')) && QFontInfo(QFont(family)).family() == family)
                families << family;
        }
        QVERIFY(families.size() >= 2);
        YFontConfig inherited;
        // The inherited and own fonts differ in family, size, weight and italic, so every field
        // shows which one the dialog opened on.
        inherited.setName(families.first());
        inherited.setSize(28);
        inherited.setWeight(75);
        YFontConfig own;
        own.setName(families.last());
        own.setSize(17);
        own.setWeight(63);
        own.setItalic(true);

        YStateConfig state(QStringLiteral("S"));
        state.text().setType(YTextConfig::Static);
        state.text().setText(QStringLiteral("hh:mm:ss"));
        if (kind == 1)
            state.setClock(YClockConfig(YClockConfig::Digital));
        if (kind == 2)
            state.timer().setType(YTimerConfig::CountDown);
        // A reference to the slot this row edits. The own font is written into it only for
        // own-font rows, so the other rows leave it for the control's font to show.
        YFontConfig &edited = started ? state.timer().font() : state.font();
        if (ownFont)
            edited = own;
        const YStateConfig before = state;
        const YFontConfig shown = ownFont ? own : inherited;

        YFakeStateHost host;
        // The control gets the inherited font as its own. qobject_cast gives null if the created
        // control is not a YTextControl.
        auto *control =
            qobject_cast<YTextControl *>(YVirtualControl::createControl(YBackgroundConfig(), inherited, state, &host));
        QVERIFY(control);
        control->setActive(true, true);
        YSelectDialogs dialogs;
        YStateDialogs::setInstance(&dialogs);
        YScriptedPrompter prompter;
        QFont sample;
        QString family;
        int size = 0;
        int weight = 0;
        bool italic = false;
        prompter.onExec = [&](QDialog *dialog) {
            // Read before any edit, so these values are what the dialog opened on.
            family = child<QFontComboBox>(dialog, "fontComboBox")->currentFont().family();
            size = child<QSpinBox>(dialog, "spinBoxSize")->value();
            weight = child<QSpinBox>(dialog, "spinBoxWeight")->value();
            italic = child<QCheckBox>(dialog, "checkBoxItalic")->isChecked();
            sample = child<QLabel>(dialog, "labelSample")->font();
            if (sizeTyped)
                child<QSpinBox>(dialog, "spinBoxSize")->setValue(sizeTyped);
            child<QPushButton>(dialog, "okButton")->click();
            return dialog->result();
        };
        QMenu menu;
        control->addMenuItems(&menu, false);
        QAction *action = nullptr;
        for (QAction *candidate : menu.actions()) {
            if (candidate->text() == item)
                action = candidate;
        }
        QVERIFY(action);
        QVERIFY(control->customMenuTriggered(action));
        YStateDialogs::setInstance(nullptr);

        QCOMPARE(family, shown.name());
        QCOMPARE(size, shown.size());
        QCOMPARE(weight, shown.weight());
        QCOMPARE(italic, shown.italic());
        QCOMPARE(sample.family(), shown.name());
        QCOMPARE(sample.pointSize(), shown.size());
        QCOMPARE(sample.weight(), shown.weight());
        QCOMPARE(sample.italic(), shown.italic());
        if (!started) {
            // The sample is the font the state widget draws with.
            QCOMPARE(sample.toString(), control->font().toString());
        }
        // OK without an edit must leave both slots and the modified flag untouched.
        if (!sizeTyped) {
            QVERIFY(control->stateConfig().font() == before.font());
            QVERIFY(control->stateConfig().timer().font() == before.timer().font());
            QVERIFY(!control->isModified());
            return;
        }
        // An edit stores the whole shown font with the typed size. For example, inherited with 40
        // typed gives the first family at size 40 and weight 75 in the edited slot.
        YFontConfig expected = shown;
        expected.setSize(sizeTyped);
        QVERIFY(control->isModified());
        const YStateConfig &after = control->stateConfig();
        QVERIFY((started ? after.timer().font() : after.font()) == expected);
        // The slot that was not edited keeps its starting font.
        QVERIFY((started ? after.font() : after.timer().font()) == (started ? before.font() : before.timer().font()));
    }

    void theOtherDialogsAreTakenOnlyWhenAccepted()
    {
        YScriptedPrompter prompter;
        int result = QDialog::Rejected;
        // One lambda serves the text, data, video and blinker dialogs. Each spin box is looked up
        // by name, and findChild gives null in dialogs that lack it.
        prompter.onExec = [&](QDialog *dialog) {
            if (auto *speed = dialog->findChild<QSpinBox *>(QStringLiteral("spinBoxScrollSpeed")))
                speed->setValue(77);
            if (auto *value = dialog->findChild<QSpinBox *>(QStringLiteral("spinBoxDefault")))
                value->setValue(1234);
            if (auto *loop = dialog->findChild<QSpinBox *>(QStringLiteral("spinBoxLoop")))
                loop->setValue(5);
            // The blinker dialog accepts itself and returns its own result, whatever the shared
            // variable holds.
            if (auto *cycles = dialog->findChild<QSpinBox *>(QStringLiteral("spinBoxMaxCycles"))) {
                cycles->setValue(4);
                dialog->accept();
                return dialog->result();
            }
            return result;
        };
        YSelectDialogs dialogs;
        YTextConfig text(YTextConfig::Static);
        YDataConfig data;
        YVideoConfig video(YVideoConfig::Reference);
        QVERIFY(!dialogs.editText(text, false, nullptr));
        QVERIFY(!dialogs.editData(data, nullptr));
        QVERIFY(!dialogs.editVideo(video, nullptr));
        QCOMPARE(text.speed(), 0);
        // After the rejected dialogs, speed stays 0, the default stays 60000 ms and the loop count
        // stays 0.
        QCOMPARE(data.defaultMs(), 60000u);
        QCOMPARE(video.loop(), 0);

        result = QDialog::Accepted;
        QVERIFY(dialogs.editText(text, true, nullptr));
        QVERIFY(dialogs.editData(data, nullptr));
        QVERIFY(dialogs.editVideo(video, nullptr));
        QCOMPARE(text.speed(), 77);
        QCOMPARE(data.defaultMs(), 1234u);
        QCOMPARE(video.loop(), 5);
        // Editing the loop count leaves the video type as Reference.
        QCOMPARE(video.type(), int(YVideoConfig::Reference));

        YBlinkerConfig blinker(true);
        blinker.setStates({"B", "A"});
        QVERIFY(dialogs.editBlinker(blinker, {"A", "B", "C"}, nullptr));
        QCOMPARE(blinker.maxCycles(), 4);
        // The selected states keep their order B, A even though the offered list runs A, B, C.
        QCOMPARE(blinker.states(), (QStringList{"B", "A"}));
    }
};

QTEST_MAIN(TstSelectDialogs)
#include "tst_selectdialogs.moc"
