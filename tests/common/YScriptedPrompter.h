#ifndef YSCRIPTEDPROMPTER_H
#define YSCRIPTEDPROMPTER_H

#include "YPrompter.h"

#include <QList>
#include <QPair>
#include <functional>

// A prompter for tests, installed for its lifetime (the previous one comes
// back afterwards). It records every call and answers from its queues:
// message boxes take the next button (NoButton when none is queued), input
// dialogs the next text and ok flag (empty and false when none is queued),
// colour dialogs the next colour (invalid when none), exec the result of
// onExec (rejected without one).
class YScriptedPrompter : public YPrompter
{
public:
    struct Call
    {
        // "critical", "information", "question", "warning", "aboutQt",
        // "getText", "getItem", "getColor" or "exec".
        QString kind;
        QWidget *parent = nullptr;
        QString title;
        // The text of a message box, the label of an input dialog.
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        // The initial text of getText; the items of getItem.
        QString initialText;
        QStringList items;
        int current = 0;
        bool editable = false;
    };

    YScriptedPrompter();
    ~YScriptedPrompter() override;

    QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;
    QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) override;
    QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;
    QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    void aboutQt(QWidget *parent, const QString &title) override;
    QString getText(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode mode,
                    const QString &text, bool *ok) override;
    QString getItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items, int current,
                    bool editable, bool *ok) override;
    QColor getColor(const QColor &initial, QWidget *parent, const QString &title,
                    QColorDialog::ColorDialogOptions options) override;
    int exec(QDialog *dialog) override;

    QList<Call> calls;
    QList<QMessageBox::StandardButton> buttonAnswers;
    QList<QPair<QString, bool>> textAnswers;
    QList<QColor> colourAnswers;
    std::function<int(QDialog *)> onExec;

private:
    QMessageBox::StandardButton box(const QString &kind, QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton);
    QString answerText(bool *ok);

    YPrompter *m_previous;
};

#endif
