/*
 * Keeps a line edit and a colour picker in step: text read in takeText goes to the picker, picker
 * changes come back through show, and the flags m_writing and m_syncing stop each write from
 * echoing back.
 */
#include "YLooseColorField.h"

#include "YColorPicker.h"

#include <QKeyEvent>
#include <QLineEdit>

YLooseColorField::YLooseColorField(QLineEdit *edit, YColorPicker *picker, QObject *parent)
    : QObject(parent)
    , m_edit(edit)
    , m_picker(picker)
{
    connect(picker, &YColorPicker::colorChanged, this, &YLooseColorField::pickerChanged);
    connect(edit, &QLineEdit::textChanged, this, &YLooseColorField::takeText);
    edit->installEventFilter(this);
    YColorField::fitWidth(edit);
}

bool YLooseColorField::eventFilter(QObject *watched, QEvent *event)
{
    // A key press of any other key resets finished, so only focus loss, Return or Enter end the
    // edit.
    bool finished = event->type() == QEvent::FocusOut;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        finished = key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    if (watched == m_edit && finished)
        finishEditing();
    return QObject::eventFilter(watched, event);
}

void YLooseColorField::show(const QColor &colour)
{
    // textChanged fires inside setText, so takeText sees m_writing set and reads the text loosely.
    m_writing = true;
    m_edit->setText(YColorField::text(colour));
    m_writing = false;
}

QColor YLooseColorField::color() const
{
    return YColorField::parse(m_edit->text(), m_form);
}

void YLooseColorField::takeText()
{
    // Text the user types is read strictly, so a three-digit entry names no colour and the picker
    // stays put until editing finishes.
    m_form = m_writing ? YColorField::Loose : YColorField::Strict;
    const QColor colour = color();
    // The picker reports the colour back; the text already names it.
    if (colour.isValid() && colour != m_picker->currentColor() && !m_syncing) {
        m_syncing = true;
        m_picker->setCurrentColor(colour);
        m_syncing = false;
    }
    emit textChanged();
}

void YLooseColorField::finishEditing()
{
    // Example: typed 123 is valid when read loosely, but its written form differs, so show
    // replaces it with six digits; text already in written form is left untouched.
    const QColor colour = YColorField::parse(m_edit->text(), YColorField::Loose);
    if (colour.isValid() && YColorField::text(colour) != m_edit->text())
        show(colour);
}

void YLooseColorField::pickerChanged(const QColor &colour)
{
    if (!m_syncing)
        show(colour);
}
