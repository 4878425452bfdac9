#include "YPrompter.h"

#include "YScreenFit.h"

#include <QDialog>
#include <QInputDialog>

YPrompter::~YPrompter() = default;

QMessageBox::StandardButton YPrompter::critical(QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return QMessageBox::critical(parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton YPrompter::information(QWidget *parent, const QString &title, const QString &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    return QMessageBox::information(parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton YPrompter::question(QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return QMessageBox::question(parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton YPrompter::warning(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    return QMessageBox::warning(parent, title, text, buttons, defaultButton);
}

void YPrompter::aboutQt(QWidget *parent, const QString &title)
{
    QMessageBox::aboutQt(parent, title);
}

QString YPrompter::getText(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode mode,
                           const QString &text, bool *ok)
{
    return QInputDialog::getText(parent, title, label, mode, text, ok);
}

QString YPrompter::getItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                           int current, bool editable, bool *ok)
{
    return QInputDialog::getItem(parent, title, label, items, current, editable, ok);
}

QColor YPrompter::getColor(const QColor &initial, QWidget *parent, const QString &title,
                           QColorDialog::ColorDialogOptions options)
{
    return QColorDialog::getColor(initial, parent, title, options);
}

int YPrompter::exec(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    YScreenFit::keep(dialog);
    return dialog->exec();
}
