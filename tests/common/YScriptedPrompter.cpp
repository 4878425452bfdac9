/*
 * Stands in for YPrompter for the lifetime of an object, swapping the global instance in the
 * constructor and back in the destructor. Each prompt fills a Call with the arguments that matter
 * for its kind and appends it to calls before answering, so a prompt is logged even when no answer
 * is queued. The four message boxes share box(), and the text and item dialogs share answerText().
 * Each answer queue is consumed from the front, one entry per prompt.
 */
#include "YScriptedPrompter.h"

#include <QDialog>

YScriptedPrompter::YScriptedPrompter()
    : m_previous(YPrompter::instance())
{
    // Saves, then installs; prompters destroyed out of creation order would restore the wrong
    // instance.
    YPrompter::setInstance(this);
}

YScriptedPrompter::~YScriptedPrompter()
{
    YPrompter::setInstance(m_previous);
}

QMessageBox::StandardButton YScriptedPrompter::box(const QString &kind, QWidget *parent, const QString &title,
                                                   const QString &text, QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    // Fields a message box does not use keep their defaults, such as echo Normal and current 0.
    Call call;
    call.kind = kind;
    call.parent = parent;
    call.title = title;
    call.text = text;
    call.buttons = buttons;
    call.defaultButton = defaultButton;
    calls.append(call);
    // Queued buttons are taken in order whichever box kind asks, and the answer is not checked
    // against the buttons offered.
    return buttonAnswers.isEmpty() ? QMessageBox::NoButton : buttonAnswers.takeFirst();
}

QMessageBox::StandardButton YScriptedPrompter::critical(QWidget *parent, const QString &title, const QString &text,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton)
{
    return box(QStringLiteral("critical"), parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton YScriptedPrompter::information(QWidget *parent, const QString &title, const QString &text,
                                                           QMessageBox::StandardButtons buttons,
                                                           QMessageBox::StandardButton defaultButton)
{
    return box(QStringLiteral("information"), parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton YScriptedPrompter::question(QWidget *parent, const QString &title, const QString &text,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton)
{
    return box(QStringLiteral("question"), parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton YScriptedPrompter::warning(QWidget *parent, const QString &title, const QString &text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton)
{
    return box(QStringLiteral("warning"), parent, title, text, buttons, defaultButton);
}

// aboutQt only logs the call; it consumes nothing from any queue.
void YScriptedPrompter::aboutQt(QWidget *parent, const QString &title)
{
    Call call;
    call.kind = QStringLiteral("aboutQt");
    call.parent = parent;
    call.title = title;
    calls.append(call);
}

QString YScriptedPrompter::answerText(bool *ok)
{
    // Pops one (text, ok) pair, and an empty queue gives a null string and false. ok may be null,
    // in which case the flag is dropped and only the text is returned.
    const QPair<QString, bool> answer = textAnswers.isEmpty() ? qMakePair(QString(), false) : textAnswers.takeFirst();
    if (ok)
        *ok = answer.second;
    return answer.first;
}

QString YScriptedPrompter::getText(QWidget *parent, const QString &title, const QString &label,
                                   QLineEdit::EchoMode mode, const QString &text, bool *ok)
{
    Call call;
    call.kind = QStringLiteral("getText");
    call.parent = parent;
    call.title = title;
    // The label goes into text and the prefilled value into initialText, matching how Call lays
    // out its fields.
    call.text = label;
    call.echo = mode;
    call.initialText = text;
    calls.append(call);
    return answerText(ok);
}

QString YScriptedPrompter::getItem(QWidget *parent, const QString &title, const QString &label,
                                   const QStringList &items, int current, bool editable, bool *ok)
{
    Call call;
    call.kind = QStringLiteral("getItem");
    call.parent = parent;
    call.title = title;
    call.text = label;
    // The queued text is returned as is, so the answer need not be one of items.
    call.items = items;
    call.current = current;
    call.editable = editable;
    calls.append(call);
    return answerText(ok);
}

QColor YScriptedPrompter::getColor(const QColor &initial, QWidget *parent, const QString &title,
                                   QColorDialog::ColorDialogOptions)
{
    Call call;
    call.kind = QStringLiteral("getColor");
    call.parent = parent;
    call.title = title;
    // The initial colour is logged as its #AARRGGBB name, so tests compare it as a string.
    call.initialText = initial.name(QColor::HexArgb);
    calls.append(call);
    // An empty queue yields an invalid QColor.
    return colourAnswers.isEmpty() ? QColor() : colourAnswers.takeFirst();
}

int YScriptedPrompter::exec(QDialog *dialog)
{
    Call call;
    call.kind = QStringLiteral("exec");
    // A null dialog still logs a call, with no parent and an empty title, and is passed to onExec
    // as null.
    call.parent = dialog ? dialog->parentWidget() : nullptr;
    call.title = dialog ? dialog->windowTitle() : QString();
    calls.append(call);
    // Without onExec nothing is shown and the result reads as rejected.
    return onExec ? onExec(dialog) : int(QDialog::Rejected);
}
