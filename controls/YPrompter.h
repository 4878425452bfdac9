#ifndef YPROMPTER_H
#define YPROMPTER_H

#include "YSeam.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Every message box, input dialog and other modal question of the program
// goes through the prompter. The default makes the Qt call of the same name
// with the same arguments; tests install a scripted prompter instead, so no
// test ever runs a modal event loop.
class YPrompter : public YSeam<YPrompter>
{
public:
    virtual ~YPrompter();

    virtual QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    virtual QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    virtual QMessageBox::StandardButton
    question(QWidget *parent, const QString &title, const QString &text,
             QMessageBox::StandardButtons buttons = QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    virtual QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    virtual void aboutQt(QWidget *parent, const QString &title = QString());

    virtual QString getText(QWidget *parent, const QString &title, const QString &label,
                            QLineEdit::EchoMode mode = QLineEdit::Normal, const QString &text = QString(),
                            bool *ok = nullptr);
    virtual QString getItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                            int current = 0, bool editable = true, bool *ok = nullptr);
    virtual QColor getColor(const QColor &initial, QWidget *parent, const QString &title = QString(),
                            QColorDialog::ColorDialogOptions options = QColorDialog::ColorDialogOptions());

    // Runs a dialog the caller has built (a file chooser, say) modally,
    // kept inside its screen, and returns its result code.
    virtual int exec(QDialog *dialog);
};

#endif
