/*
 * Checks that every configuration dialog closes the same way from the keyboard: Return and keypad
 * Enter accept it, Escape rejects it, and no side button reacts to the key. The dialogs() table
 * supplies a factory for each dialog. Each data function builds a dialog only to list its rows,
 * then throws it away. The matching test function builds a fresh dialog from the same index and
 * finds the field again by its object name. This means each factory must give the same widgets and
 * object names every time it is called.
 */
#include "YBackgroundSelectDialog.h"
#include "YBlinkSelectDialog.h"
#include "YClockSelectDialog.h"
#include "YDataSelectDialog.h"
#include "YFontSelectDialog.h"
#include "YScriptedPrompter.h"
#include "YSetupDialog.h"
#include "YStateConfig.h"
#include "YTextSelectDialog.h"
#include "YTriggerConfig.h"
#include "YTriggerSelectDialog.h"
#include "YVUSelectDialog.h"
#include "YVideoSelectDialog.h"
#include "YWidgetConfig.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using Maker = std::function<QDialog *()>;

// Each dialog with every field it has enabled: the browse buttons and the
// other side buttons are enabled too, so that a key they took would show.
const QList<QPair<QString, Maker>> &dialogs()
{
    // Built once, on the first call. A data row stores only an index into this list, so the order
    // must stay the same between the data function and the test function.
    static const QList<QPair<QString, Maker>> makers = {
        {QStringLiteral("background"),
         [] {
             YBackgroundConfig value;
             // A static image with a path set, so that the image fields hold a value rather than
             // being empty.
             value.image().setType(YImageConfig::Static);
             value.image().setPath(QStringLiteral("/tmp/picture.png"));
             return new YBackgroundSelectDialog(value, nullptr, true, true, true);
         }},
        {QStringLiteral("blinker"),
         [] {
             YBlinkerConfig value(true);
             value.setDelay(1500);
             value.setStates({QStringLiteral("A")});
             // Two states are offered and one is selected, so the state list has something to
             // show.
             return new YBlinkSelectDialog(value, {QStringLiteral("A"), QStringLiteral("B")}, nullptr);
         }},
        {QStringLiteral("clock"),
         [] {
             YClockConfig clock(YClockConfig::Analog);
             // The offset file is switched on with a path, so its path field is in use.
             clock.setOffsetFile(true, QStringLiteral("/tmp/offset.txt"));
             YStateConfig state(QStringLiteral("Clock"));
             state.setClock(clock);
             return new YClockSelectDialog(YWidgetConfig(QStringLiteral("Box")), state, nullptr);
         }},
        {QStringLiteral("data"),
         [] {
             YDataConfig value;
             value.setUrl(QStringLiteral("/tmp/data.txt"));
             // The filter is a regular expression with one capture group.
             value.setFilter(QStringLiteral("(\\d+)"));
             return new YDataSelectDialog(value, nullptr);
         }},
        {QStringLiteral("font"), [] { return new YFontSelectDialog(YFontConfig(), nullptr, false, nullptr); }},
        {QStringLiteral("setup"),
         [] {
             return new YSetupDialog(QStringLiteral("/tmp/layout.ydcf"), 10, true, true, 4000, true,
                                     {QStringLiteral("127.0.0.1")}, {4001}, false, 0, 0, 1.0);
         }},
        {QStringLiteral("text"),
         [] {
             YTextConfig value(YTextConfig::File);
             value.setUrl(QStringLiteral("/tmp/text.txt"));
             return new YTextSelectDialog(value, false, nullptr);
         }},
        {QStringLiteral("trigger"),
         [] { return new YTriggerSelectDialog(YTriggerConfig(QStringLiteral("K"), qMakePair(1, 2)), nullptr); }},
        {QStringLiteral("video"),
         [] {
             YVideoConfig value(YVideoConfig::Static);
             value.setUrl(QStringLiteral("/tmp/video.mp4"));
             return new YVideoSelectDialog(value, nullptr);
         }},
        {QStringLiteral("VU meter"),
         [] {
             YVUMeterConfig value(YVUMeterConfig::Logarithmic, YVUMeterConfig::Logarithmic, YVUMeterConfig::Led, 6,
                                  YVUMeterConfig::Vertical, YVUMeterConfig::Stereo, true, -1, -1);
             // Setting a minimum and a half-way level below zero fills the range fields with
             // non-default values.
             value.setMin(-10000);
             value.setHalf(-5000);
             return new YVUSelectDialog(value, nullptr);
         }},
    };
    return makers;
}

// The fields a user types into: line edits (not those inside a spin box or
// a combo box, which belong to their owner) and spin boxes.
QList<QWidget *> fields(QDialog *dialog)
{
    // Line edits are collected first and spin boxes second. A spin box's own inner line edit is
    // skipped, so each spin box appears once and the key goes to the spin box itself.
    QList<QWidget *> found;
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
        if (!qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) && !qobject_cast<QComboBox *>(edit->parentWidget()))
            found << edit;
    }
    for (QAbstractSpinBox *box : dialog->findChildren<QAbstractSpinBox *>())
        found << box;
    return found;
}

// A field on a tab page is reached by making its page current.
void bringForward(QDialog *dialog, QWidget *field)
{
    // Tab widgets may be nested, so every tab widget makes current the page that holds the field.
    // A tab widget with no page holding the field stays as it was.
    for (QTabWidget *tabs : dialog->findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(field))
                tabs->setCurrentIndex(i);
        }
    }
}

} // namespace

class TstDialogKeys : public QObject
{
    Q_OBJECT

private slots:
    // Enter accepts and Escape cancels, whichever field has the focus; no
    // side button takes the key and opens a file chooser or a message.
    void enterAcceptsAndEscapeCancelsInEveryField_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        // Each dialog built here is destroyed at the end of the loop pass by its unique_ptr. Only
        // the index and the field's object name go into the row.
        for (int i = 0; i < dialogs().size(); ++i) {
            std::unique_ptr<QDialog> dialog(dialogs().at(i).second());
            for (QWidget *field : fields(dialog.get())) {
                const QString name = dialogs().at(i).first + QLatin1String(": ") + field->objectName();
                QTest::newRow(qPrintable(name + QLatin1String(", Enter")))
                    << i << field->objectName() << int(Qt::Key_Return) << int(QDialog::Accepted);
                QTest::newRow(qPrintable(name + QLatin1String(", keypad Enter")))
                    << i << field->objectName() << int(Qt::Key_Enter) << int(QDialog::Accepted);
                QTest::newRow(qPrintable(name + QLatin1String(", Escape")))
                    << i << field->objectName() << int(Qt::Key_Escape) << int(QDialog::Rejected);
            }
        }
    }
    void enterAcceptsAndEscapeCancelsInEveryField()
    {
        QFETCH(int, dialog);
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, result);
        // The prompter lives for the whole test function, so its call list covers anything opened
        // by the key press.
        YScriptedPrompter prompter;
        std::unique_ptr<QDialog> opened(dialogs().at(dialog).second());
        // The field is found by the object name taken from the data row. The first child with that
        // name is used.
        QWidget *focused = opened->findChild<QWidget *>(field);
        QVERIFY(focused);
        // A disabled widget cannot take the focus, so that row is skipped instead of failing.
        if (!focused->isEnabled())
            QSKIP("the field is disabled in this configuration");
        // A widget on a hidden tab page cannot take the focus, so its page is made current before
        // the dialog is shown.
        bringForward(opened.get(), focused);
        opened->show();
        // Focus and key delivery need the window to be active, not just exposed.
        QVERIFY(QTest::qWaitForWindowActive(opened.get()));
        focused->setFocus();
        // Focus changes can arrive later, so the comparison is retried until it holds or times
        // out.
        QTRY_COMPARE(QApplication::focusWidget(), focused);

        // A real keypad Enter carries KeypadModifier, so the keypad row sends it the same way.
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(focused, Qt::Key(key), modifiers);
        QStringList others;
        // Each recorded call becomes "kind title", so a failure shows which prompt the key opened.
        for (const YScriptedPrompter::Call &call : prompter.calls)
            others << call.kind + QLatin1Char(' ') + call.title;
        QCOMPARE(others, QStringList());
        // Closing with either result hides the dialog. The result code then tells Accepted from
        // Rejected.
        QVERIFY(!opened->isVisible());
        QCOMPARE(opened->result(), result);
    }

    // Only OK is the default button; a side button that took the focus by a
    // click or by Tab never becomes one.
    void onlyOkIsADefaultButton_data()
    {
        QTest::addColumn<int>("dialog");
        for (int i = 0; i < dialogs().size(); ++i)
            QTest::newRow(qPrintable(dialogs().at(i).first)) << i;
    }
    void onlyOkIsADefaultButton()
    {
        QFETCH(int, dialog);
        std::unique_ptr<QDialog> opened(dialogs().at(dialog).second());
        opened->show();
        // Default buttons are checked after the dialog is shown.
        QVERIFY(QTest::qWaitForWindowExposed(opened.get()));
        for (QPushButton *button : opened->findChildren<QPushButton *>()) {
            const bool ok = button->objectName() == QLatin1String("okButton");
            const bool cancel = button->objectName() == QLatin1String("cancelButton");
            // OK must be the default button, and every other button, Cancel included, must not be.
            QVERIFY2(button->isDefault() == ok, qPrintable(button->objectName()));
            if (!ok && !cancel)
                QVERIFY2(!button->autoDefault(), qPrintable(button->objectName()));
        }
    }
};

QTEST_MAIN(TstDialogKeys)
#include "tst_dialogkeys.moc"
