#ifndef DIALOGPROMPTER_H
#define DIALOGPROMPTER_H

#include "YPrompter.h"

#include <QDialog>
#include <QList>
#include <functional>

// Stands in for the user: a dialog that would run modally is handed to a
// script that fills it and says how it ended; message boxes are recorded
// and answered with their default button.
class DialogPrompter : public YPrompter
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    };

    DialogPrompter() { YPrompter::setInstance(this); }
    ~DialogPrompter() override { YPrompter::setInstance(nullptr); }

    std::function<int(QDialog *)> onExec = [](QDialog *) { return int(QDialog::Rejected); };
    QList<Box> boxes;
    int execs = 0;

    int exec(QDialog *dialog) override
    {
        ++execs;
        return onExec(dialog);
    }

    QMessageBox::StandardButton critical(QWidget *, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override
    {
        boxes.append({title, text, buttons, defaultButton});
        return defaultButton;
    }
};

#endif // DIALOGPROMPTER_H
