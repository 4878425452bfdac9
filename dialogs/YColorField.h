#ifndef YCOLORFIELD_H
#define YCOLORFIELD_H

#include <QColor>
#include <QString>

class QLineEdit;
class YColorPicker;

// The colour field of the dialogs: a line edit of six hexadecimal digits
// (input mask "HHHHHH; ") beside a colour picker, kept in step. Each dialog
// wires its own signals; these are the conversions both directions share.
namespace YColorField {

// Strict takes six digits only; Loose takes any text Qt reads as a colour
// name after a "#", which with the mask means three digits or six.
enum Form { Strict, Loose };

// The colour as the field shows it: six upper-case digits, no alpha.
QString text(const QColor &colour);

// The colour a field's text names, or an invalid colour.
QColor parse(const QString &text, Form form);

// A text typed into the field: the colour it names is handed to the picker
// when it differs from the picker's current colour (the picker adds it as
// "Custom" when it is new and reports it back). Returns the colour, invalid
// when the text names none and nothing changed.
QColor take(YColorPicker *picker, const QString &text, Form form);

// Fills the picker with the standard colours and, when the colour is valid,
// adds it under the name (a colour already in the grid keeps its own name)
// and makes it current. The picker's signals are not yet connected.
void fill(YColorPicker *picker, const QColor &colour, const QString &name);

// Makes the line edit wide enough for six of the widest digits beside its
// frame and cursor, however narrow its form made it.
void fitWidth(QLineEdit *edit);

} // namespace YColorField

#endif // YCOLORFIELD_H
