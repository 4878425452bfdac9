/*
 * Exercises YTextSelectDialog, the editor for a YTextConfig, by building it from a config made
 * with text() and reading results through config(). The dialog maps the config's type, alignment
 * and scroll to radio buttons and back, enables groups by type and by scroll direction, and keeps
 * the hex colour field, the colour picker and the stored colour in step. config() reflects each
 * edit as it is made, while an untouched dialog returns the value it was given, odd values
 * included. File choosing goes through YScriptedPrompter, whose onExec callback answers the file
 * dialog.
 */
#include "DialogWidgets.h"
#include "YColorPicker.h"
#include "YLooseColorField.h"
#include "YScriptedPrompter.h"
#include "YTextSelectDialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

// Object names of the alignment radios, horizontal then vertical, counted by
// scrollingDisablesItsAlignment.
const char *const horizontalButtons[] = {"radioButtonLeft", "radioButtonHCenter", "radioButtonRight",
                                         "radioButtonJustify"};
const char *const verticalButtons[] = {"radioButtonTop", "radioButtonVCenter", "radioButtonBottom"};

// Builds a config of the given type with fixed text, URL, separator, line ending, speed and
// offset, so each slot varies only type, colour, alignment or scroll. The default colour is an
// invalid QColor.
YTextConfig text(int type, const QColor &colour = QColor())
{
    YTextConfig value(type);
    value.setColor(colour);
    value.setText(QStringLiteral("Hello %1"));
    value.setUrl(QStringLiteral("/data/file.txt"));
    value.setSeparator(QStringLiteral(";"));
    value.setCrlf(true);
    value.setSpeed(30);
    value.setOffset(QPoint(3, 4));
    return value;
}

// Returns the name of the first checked radio among names, or an empty string when none is
// checked, so QTEST can compare it with a button name.
QString checkedIn(YTextSelectDialog &dialog, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (child<QRadioButton>(&dialog, name)->isChecked())
            return QLatin1String(name);
    }
    return QString();
}

// Typing as the user does: select the field and type over it.
void typeColour(QLineEdit *edit, const QString &digits)
{
    // Sends keystrokes rather than calling setText, so the field receives the same events as
    // typing; focus is needed for the key clicks and for the finishing that happens when focus
    // leaves.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, digits);
}

} // namespace

class TstTextDialog : public QObject
{
    Q_OBJECT

private slots:
    // Checks texts, tooltips and limits taken from the form; the colour field's mask allows six
    // hex digits, and a config with an invalid colour shows 000000.
    void formTexts()
    {
        YTextSelectDialog dialog(YTextConfig(), false, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Text"));
        QCOMPARE(child<QRadioButton>(&dialog, "radioButtonStatic")->toolTip(),
                 QStringLiteral("The text below is displayed \"as is\""));
        QCOMPARE(child<QRadioButton>(&dialog, "radioButtonHCenter")->text(), QStringLiteral("C&enter"));
        QCOMPARE(child<QRadioButton>(&dialog, "radioButtonVCenter")->text(), QStringLiteral("Ce&nter"));
        auto *colour = child<QLineEdit>(&dialog, "lineEditColor");
        QCOMPARE(colour->inputMask(), QStringLiteral("HHHHHH"));
        QCOMPARE(colour->text(), QStringLiteral("000000"));
        auto *speed = child<QSpinBox>(&dialog, "spinBoxScrollSpeed");
        QCOMPARE(qMakePair(speed->maximum(), speed->suffix()), qMakePair(999, QStringLiteral(" px/s")));
        QVERIFY(!child<QTextEdit>(&dialog, "textEdit")->acceptRichText());
        QVERIFY(child<QTextEdit>(&dialog, "textEdit")
                    ->toolTip()
                    .startsWith(QLatin1String("<html><body>Context of the text state.")));
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditSeparator")->toolTip(),
                 QStringLiteral("Field separator to get fields from the data file.\nThis can be any string."));
    }

    // With the second constructor argument true, the editor's tooltip is formatHelp() instead of
    // the form's tooltip.
    void formatHelpReplacesTheEditorTooltip()
    {
        YTextSelectDialog dialog(YTextConfig(), true, nullptr);
        const QString help = child<QTextEdit>(&dialog, "textEdit")->toolTip();
        QCOMPARE(help, YTextSelectDialog::formatHelp());
        QVERIFY(help.contains(QLatin1String("Static format for data fields extracted from file.")));
        QVERIFY(help.contains(QLatin1String("In the resulting string, texts must be single quoted")));
        QVERIFY(help.contains(QLatin1String("<b>zzz</b></td><td>the milliseconds with leading zeroes (000 to 999)")));
        QVERIFY(help.contains(QLatin1String("either \"<b>am</b>\" or \"<b>pm</b>\"")));
    }

    // Each row holds values the radios can't express exactly: an invalid colour, both 0x02 and
    // 0x04 set, scroll 7, type 9.
    void untouchedAcceptReturnsTheValueUnchanged_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("scroll");
        QTest::newRow("invalid colour") << 1 << QColor() << 0x21 << 0;
        QTest::newRow("odd alignment and scroll") << 2 << QColor(10, 20, 30) << 0x06 << 7;
        QTest::newRow("unknown type") << 9 << QColor(Qt::red) << 0x84 << 3;
    }
    // accept() with no edit must not write the widgets back into the config, since that write
    // normalises these values, as alignmentAndScrollMappings shows.
    void untouchedAcceptReturnsTheValueUnchanged()
    {
        QFETCH(int, type);
        QFETCH(QColor, colour);
        QFETCH(int, alignment);
        QFETCH(int, scroll);
        YTextConfig value = text(type, colour);
        value.setAlignment(alignment);
        value.setScroll(scroll);
        YTextSelectDialog dialog(value, false, nullptr);
        dialog.accept();
        QVERIFY(dialog.config() == value);
    }

    // alignment and scroll go in; the three names are the radios expected to be checked; the saved
    // values are what config() holds after an edit writes the widgets back.
    void alignmentAndScrollMappings_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<QString>("horizontal");
        QTest::addColumn<QString>("vertical");
        QTest::addColumn<QString>("scrolling");
        QTest::addColumn<int>("savedAlignment");
        QTest::addColumn<int>("savedScroll");
        QTest::newRow("default") << 0x21 << 0 << "radioButtonLeft"
                                 << "radioButtonTop"
                                 << "radioButtonScrollNone" << 0x21 << 0;
        // 0x06 has bits 0x02 and 0x04 set: HCenter is checked, and after the write-back the value
        // is 0x24, that is 0x04 plus the Top bit 0x20, since no vertical bit was given. Scroll 7
        // matches no radio, so None is checked and 0 is saved.
        QTest::newRow("centre wins over right") << 0x06 << 7 << "radioButtonHCenter"
                                                << "radioButtonTop"
                                                << "radioButtonScrollNone" << 0x24 << 0;
        QTest::newRow("right") << 0x42 << 2 << "radioButtonRight"
                               << "radioButtonBottom"
                               << "radioButtonScrollRight" << 0x42 << 2;
        QTest::newRow("justify") << 0x88 << 4 << "radioButtonJustify"
                                 << "radioButtonVCenter"
                                 << "radioButtonScrollDown" << 0x88 << 4;
        // 0xC1 has both 0x40 and 0x80: VCenter is checked and 0x81 is saved, with the horizontal
        // 0x01 kept as Left.
        QTest::newRow("vcenter wins over bottom") << 0xC1 << 1 << "radioButtonLeft"
                                                  << "radioButtonVCenter"
                                                  << "radioButtonScrollLeft" << 0x81 << 1;
        // No bits set falls back to Left and Top, saved as 0x21; scroll 3 is Up.
        QTest::newRow("nothing set") << 0 << 3 << "radioButtonLeft"
                                     << "radioButtonTop"
                                     << "radioButtonScrollUp" << 0x21 << 3;
    }
    void alignmentAndScrollMappings()
    {
        QFETCH(int, alignment);
        QFETCH(int, scroll);
        YTextConfig value = text(1);
        value.setAlignment(alignment);
        value.setScroll(scroll);
        YTextSelectDialog dialog(value, false, nullptr);
        QTEST(checkedIn(dialog, {"radioButtonLeft", "radioButtonHCenter", "radioButtonRight", "radioButtonJustify"}),
              "horizontal");
        QTEST(checkedIn(dialog, {"radioButtonTop", "radioButtonVCenter", "radioButtonBottom"}), "vertical");
        QTEST(checkedIn(dialog, {"radioButtonScrollNone", "radioButtonScrollLeft", "radioButtonScrollRight",
                                 "radioButtonScrollUp", "radioButtonScrollDown"}),
              "scrolling");

        // Any edit writes the whole form into the config; changing the speed triggers it, after
        // which speed reads 31 and the offset, not edited, stays (3, 4).
        child<QSpinBox>(&dialog, "spinBoxScrollSpeed")->setValue(31);
        QTEST(dialog.config().alignment(), "savedAlignment");
        QTEST(dialog.config().scroll(), "savedScroll");
        QCOMPARE(dialog.config().speed(), 31);
        QCOMPARE(dialog.config().offset(), QPoint(3, 4));
    }

    // Horizontal scrolling disables the four horizontal radios, vertical scrolling disables the
    // three vertical ones, and None enables all seven again.
    void scrollingDisablesItsAlignment()
    {
        YTextSelectDialog dialog(text(1), false, nullptr);
        auto enabled = [&](const char *const *names, int count) {
            int on = 0;
            for (int i = 0; i < count; ++i)
                on += child<QRadioButton>(&dialog, names[i])->isEnabled() ? 1 : 0;
            return on;
        };
        QCOMPARE(enabled(horizontalButtons, 4) + enabled(verticalButtons, 3), 7);
        child<QRadioButton>(&dialog, "radioButtonScrollLeft")->click();
        QCOMPARE(enabled(horizontalButtons, 4), 0);
        QCOMPARE(enabled(verticalButtons, 3), 3);
        child<QRadioButton>(&dialog, "radioButtonScrollUp")->click();
        QCOMPARE(enabled(horizontalButtons, 4), 4);
        QCOMPARE(enabled(verticalButtons, 3), 0);
        QCOMPARE(dialog.config().scroll(), 3);
        child<QRadioButton>(&dialog, "radioButtonScrollNone")->click();
        QCOMPARE(enabled(horizontalButtons, 4) + enabled(verticalButtons, 3), 7);
    }

    // None disables both groups, Static enables only the text group and Reference enables both; a
    // config of type File also opens with both enabled. The clicks store types 1, 3 and 0.
    void theTypeEnablesTheGroups()
    {
        YTextSelectDialog dialog(text(YTextConfig::None), false, nullptr);
        auto *textGroup = child<QGroupBox>(&dialog, "groupBoxText");
        auto *fileGroup = child<QGroupBox>(&dialog, "groupBoxFile");
        QVERIFY(!textGroup->isEnabled() && !fileGroup->isEnabled());
        child<QRadioButton>(&dialog, "radioButtonStatic")->click();
        QVERIFY(textGroup->isEnabled() && !fileGroup->isEnabled());
        QCOMPARE(dialog.config().type(), 1);
        child<QRadioButton>(&dialog, "radioButtonReference")->click();
        QVERIFY(textGroup->isEnabled() && fileGroup->isEnabled());
        QCOMPARE(dialog.config().type(), 3);
        child<QRadioButton>(&dialog, "radioButtonNone")->click();
        QVERIFY(!textGroup->isEnabled() && !fileGroup->isEnabled());
        QCOMPARE(dialog.config().type(), 0);

        YTextSelectDialog file(text(YTextConfig::File), false, nullptr);
        QVERIFY(child<QGroupBox>(&file, "groupBoxText")->isEnabled());
        QVERIFY(child<QGroupBox>(&file, "groupBoxFile")->isEnabled());
    }

    // Each edit reaches config() at once, without accept(); the editor's content is stored as
    // plain text, markup included.
    void editsReachTheCopy()
    {
        YTextSelectDialog dialog(text(2), false, nullptr);
        child<QTextEdit>(&dialog, "textEdit")->setPlainText(QStringLiteral("<b>%2</b>"));
        child<QLineEdit>(&dialog, "lineEditFile")->setText(QStringLiteral("http://host/x.txt"));
        child<QLineEdit>(&dialog, "lineEditSeparator")->setText(QStringLiteral("||"));
        child<QCheckBox>(&dialog, "checkBoxCRLF")->setChecked(false);
        // Read by reference after the edits, so the values checked are the current ones.
        const YTextConfig &value = dialog.config();
        QCOMPARE(value.text(), QStringLiteral("<b>%2</b>"));
        QCOMPARE(value.url(), QStringLiteral("http://host/x.txt"));
        QCOMPARE(value.separator(), QStringLiteral("||"));
        QVERIFY(!value.crlf());
    }

    // While typing only six digits count; three are expanded when the edit
    // ends, never under the cursor.
    void colourTypingRules_data()
    {
        // typed is what typeColour enters; whileTyping is the colour that config() and the picker
        // hold before Return; finishedText and finished are the field text and the colour after
        // it.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QColor>("whileTyping");
        QTest::addColumn<QString>("finishedText");
        QTest::addColumn<QColor>("finished");
        const QColor unchanged(1, 2, 3);
        QTest::newRow("three digits") << "F00" << unchanged << "FF0000" << QColor(Qt::red);
        // 123 is a complete three-digit colour but is not expanded while typing; Return turns it
        // into 112233.
        QTest::newRow("123 stays under the cursor") << "123" << unchanged << "112233" << QColor(0x11, 0x22, 0x33);
        QTest::newRow("six digits at once")
            << "12ab56" << QColor(0x12, 0xab, 0x56) << "12AB56" << QColor(0x12, 0xab, 0x56);
        // Four digits are neither form, so Return leaves the text and the colour as they were.
        QTest::newRow("four digits name nothing") << "1234" << unchanged << "1234" << unchanged;
    }
    void colourTypingRules()
    {
        QFETCH(QString, typed);
        QFETCH(QColor, whileTyping);
        QFETCH(QString, finishedText);
        QFETCH(QColor, finished);
        // Shown and active, because finishing the field depends on focus and key events.
        YTextSelectDialog dialog(text(1, QColor(1, 2, 3)), false, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *edit = child<QLineEdit>(&dialog, "lineEditColor");
        auto *picker = child<YColorPicker>(&dialog, "colorpicker");
        QCOMPARE(edit->text(), QStringLiteral("010203"));

        typeColour(edit, typed);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(dialog.config().color(), whileTyping);
        QCOMPARE(picker->currentColor(), whileTyping);

        // Return ends the edit: three digits expand to six, shown upper-case.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), finishedText);
        QCOMPARE(dialog.config().color(), finished);
        QCOMPARE(picker->currentColor(), finished);
    }

    void leavingTheFieldFinishesTheEdit()
    {
        YTextSelectDialog dialog(text(1, QColor(1, 2, 3)), false, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *edit = child<QLineEdit>(&dialog, "lineEditColor");
        typeColour(edit, QStringLiteral("0f0"));
        // Moving focus away finishes the edit like Return: 0f0 becomes 00FF00, green.
        child<QSpinBox>(&dialog, "spinBoxScrollSpeed")->setFocus();
        QCOMPARE(edit->text(), QStringLiteral("00FF00"));
        QCOMPARE(dialog.config().color(), QColor(Qt::green));
    }

    // Setting the picker writes its hex into the field and its colour into the config.
    void thePickerWritesTheField()
    {
        YTextSelectDialog dialog(text(1), false, nullptr);
        auto *edit = child<QLineEdit>(&dialog, "lineEditColor");
        QCOMPARE(edit->text(), QStringLiteral("000000"));
        child<YColorPicker>(&dialog, "colorpicker")->setCurrentColor(QColor(0x33, 0x66, 0x99));
        QCOMPARE(edit->text(), QStringLiteral("336699"));
        QCOMPARE(dialog.config().color(), QColor(0x33, 0x66, 0x99));
    }

    // The form's "000000" names black: any other edit stores it, as the
    // field shows it.
    void anEditWithAnInvalidColourStoresTheFieldsColour()
    {
        // The config colour is invalid and the field shows 000000; unticking CRLF writes the form,
        // which stores black.
        YTextSelectDialog dialog(text(1), false, nullptr);
        child<QCheckBox>(&dialog, "checkBoxCRLF")->setChecked(false);
        QCOMPARE(dialog.config().color(), QColor(Qt::black));
    }

    void browsingTakesTheChosenFile_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("taken");
        // result is what the scripted file dialog returns; taken is whether the URL must then be
        // the chosen file.
        QTest::newRow("accepted") << int(QDialog::Accepted) << true;
        QTest::newRow("cancelled") << int(QDialog::Rejected) << false;
    }
    void browsingTakesTheChosenFile()
    {
        QFETCH(int, result);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("old.txt"));
        const QString chosen = dir.filePath(QStringLiteral("new.txt"));
        // Both files exist, so the file dialog can preselect old.txt and select new.txt.
        for (const QString &path : {old, chosen}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        YScriptedPrompter prompter;
        QStringList filters;
        QString title;
        QString directory;
        QStringList preselected;
        // Captures filters, title, start folder and preselection, selects new.txt, then returns
        // the row's result.
        prompter.onExec = [&](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            filters = files->nameFilters();
            title = files->windowTitle();
            directory = files->directory().path();
            preselected = files->selectedFiles();
            files->selectFile(chosen);
            return result;
        };
        YTextConfig value = text(2);
        value.setUrl(old);
        YTextSelectDialog dialog(value, false, nullptr);
        child<QPushButton>(&dialog, "pushButtonBrowse")->click();
        QCOMPARE(title, QStringLiteral("Select data file"));
        QCOMPARE(filters, (QStringList{"Text file (*.txt)", "Any file (*)"}));
        // The dialog starts in the current URL's folder with that file preselected.
        QCOMPARE(directory, dir.path());
        QCOMPARE(preselected, QStringList{old});
        QCOMPARE(dialog.config().url(), taken ? chosen : old);
    }

    // A dialog destroyed while its colour field holds an unfinished colour:
    // the field finishes nothing into a dialog that is going.
    void destroyedWhileAColourIsUnfinished()
    {
        // Allocated on the heap so it can be deleted in the middle of an edit.
        auto *dialog = new YTextSelectDialog(text(1, QColor(1, 2, 3)), false, nullptr);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *edit = child<QLineEdit>(dialog, "lineEditColor");
        // Leaves 123 unfinished in the focused field, since three digits are not expanded until
        // the edit ends.
        typeColour(edit, QStringLiteral("123"));
        QVERIFY(edit->hasFocus());
        auto *field = dialog->findChild<YLooseColorField *>();
        QVERIFY(field);
        bool going = false;
        int reports = 0;
        // Counts a textChanged only once going is set, that is during the delete below.
        connect(field, &YLooseColorField::textChanged, this, [&] { reports += going ? 1 : 0; });
        going = true;
        // Deleting the dialog while the field still holds 123 with focus must produce no
        // textChanged from the field.
        delete dialog;
        QCOMPARE(reports, 0);
    }
};

// QTEST_MAIN supplies main() with the application object the dialogs need; the moc include is
// required for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TstTextDialog)
#include "tst_textdialog.moc"
