/*
 * Default prompter. Each message call builds a QMessageBox on the stack, and each input call
 * builds a QInputDialog or QColorDialog. All of them except aboutQt run through the virtual exec,
 * which attaches a screen fit keeper and then runs the modal loop. A subclass that overrides exec
 * alone therefore changes how nearly every dialog here runs. Rejection gives Cancel, an empty
 * string, the starting item or an invalid colour, depending on the call.
 */
#include "YPrompter.h"

#include "YScreenFit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QInputDialog>
#include <QPushButton>

namespace {

// Shared by the four message calls, which differ only in the icon they pass.
QMessageBox::StandardButton ask(YPrompter *prompter, QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                const QString &text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // The platform's text has no mnemonic; Save and Cancel have their keys.
    if (QAbstractButton *discard = box.button(QMessageBox::Discard))
        discard->setText(QCoreApplication::translate("YPrompter", "&Discard"));
    // A result of -1 from exec is answered as Cancel, whatever buttons the box offered.
    if (prompter->exec(&box) == -1)
        return QMessageBox::Cancel;
    // The answer comes from the button the box reports as clicked, not from exec's result code.
    return box.standardButton(box.clickedButton());
}

} // namespace

YPrompter::~YPrompter() = default;

QMessageBox::StandardButton YPrompter::critical(QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return ask(this, QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton YPrompter::information(QWidget *parent, const QString &title, const QString &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    return ask(this, QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton YPrompter::question(QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return ask(this, QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton YPrompter::warning(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    return ask(this, QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

// Skips exec, so this box gets no screen fit and a subclass's exec never sees it.
void YPrompter::aboutQt(QWidget *parent, const QString &title)
{
    QMessageBox::aboutQt(parent, title);
}

QString YPrompter::getText(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode mode,
                           const QString &text, bool *ok)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextEchoMode(mode);
    dialog.setTextValue(text);
    // ok is written on both acceptance and rejection, and only when a pointer was given.
    const bool accepted = exec(&dialog) == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    // On rejection the initial text is not returned, only an empty string.
    return accepted ? dialog.textValue() : QString();
}

QString YPrompter::getItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                           int current, bool editable, bool *ok)
{
    // An out-of-range current index gives an empty starting text rather than failing.
    const QString text = items.value(current);
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setTextValue(text);
    dialog.setComboBoxEditable(editable);
    const bool accepted = exec(&dialog) == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    // Unlike getText, a rejection returns the starting item's text.
    return accepted ? dialog.textValue() : text;
}

QColor YPrompter::getColor(const QColor &initial, QWidget *parent, const QString &title,
                           QColorDialog::ColorDialogOptions options)
{
    QColorDialog dialog(parent);
    // An empty title leaves the dialog's own title in place.
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.setOptions(options);
    dialog.setCurrentColor(initial);
    // An invalid QColor signals rejection, so callers must check isValid.
    return exec(&dialog) == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

int YPrompter::exec(QDialog *dialog)
{
    // A null dialog is reported as rejected without running anything.
    if (!dialog)
        return QDialog::Rejected;
    // The keeper is attached before exec so its filter sees the Show event; keep adds at most one
    // keeper per window.
    YScreenFit::keep(dialog);
    return dialog->exec();
}
