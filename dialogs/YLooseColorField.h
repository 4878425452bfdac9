#ifndef YLOOSECOLORFIELD_H
#define YLOOSECOLORFIELD_H

#include "YColorField.h"

#include <QObject>

class QLineEdit;
class YColorPicker;

// A colour field in its loose form, where three digits count as well as six.
// Text the program writes is taken at once; while the user types, only six
// digits are taken, and three are expanded to six when editing finishes, so
// that "123" never turns into "112233" under the cursor. A colour taken from
// the text is handed to the picker, a colour chosen in the picker is written
// into the text.
class YLooseColorField : public QObject
{
    Q_OBJECT

public:
    // The picker is already filled; its signals are connected here.
    YLooseColorField(QLineEdit *edit, YColorPicker *picker, QObject *parent);

    // Writes the colour into the text as the program.
    void show(const QColor &colour);
    // The colour the text names under the rule of whoever wrote it last;
    // invalid while it names none.
    QColor color() const;

signals:
    // The text changed, whoever wrote it; the picker is already in step.
    void textChanged();

protected:
    // The input mask makes the line edit report a finished edit only for
    // six digits; three must be expanded too.
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void takeText();
    void finishEditing();
    void pickerChanged(const QColor &colour);

private:
    QLineEdit *m_edit;
    YColorPicker *m_picker;
    YColorField::Form m_form = YColorField::Loose;
    bool m_writing = false;
    bool m_syncing = false;
};

#endif // YLOOSECOLORFIELD_H
