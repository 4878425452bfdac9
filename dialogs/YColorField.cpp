/*
 * Converts between a QColor and the six-digit hexadecimal text of a colour field, and works on the
 * picker beside the field. parse and take carry typed text to the picker, text carries a colour
 * back to the field, fill seeds the picker's grid, and fitWidth sizes the line edit.
 */
#include "YColorField.h"

#include "YColorPicker.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>

QString YColorField::text(const QColor &colour)
{
    // name() gives "#rrggbb", so right(6) drops the "#"; pure red becomes "FF0000".
    return colour.name().right(6).toUpper();
}

QColor YColorField::parse(const QString &text, Form form)
{
    if (form == Strict) {
        // Strict refuses anything but exactly six digits before QColor sees it, so "F00" is
        // invalid here but red in Loose.
        static const QRegularExpression sixDigits(QStringLiteral("\\A[\\da-fA-F]{6}\\z"));
        if (!sixDigits.match(text).hasMatch())
            return QColor();
    }
    return QColor(QLatin1Char('#') + text);
}

QColor YColorField::take(YColorPicker *picker, const QString &text, Form form)
{
    const QColor colour = parse(text, form);
    // Invalid text leaves the picker untouched, and an unchanged colour is not passed on, so
    // typing causes no needless colorChanged.
    if (colour.isValid() && colour != picker->currentColor())
        picker->setCurrentColor(colour);
    return colour;
}

void YColorField::fill(YColorPicker *picker, const QColor &colour, const QString &name)
{
    // The standard colours go in first, so black, as the first inserted, becomes current; the
    // given colour then replaces it.
    picker->standardColors();
    if (!colour.isValid())
        return;
    picker->insertColor(colour, name);
    picker->setCurrentColor(colour);
}

void YColorField::fitWidth(QLineEdit *edit)
{
    const QFontMetrics metrics(edit->font());
    int digit = 0;
    for (const QChar c : QStringLiteral("0123456789ABCDEFabcdef"))
        digit = qMax(digit, metrics.horizontalAdvance(c));
    // The line edit's own margins and cursor, as its size hint counts them.
    const QMargins margins = edit->textMargins();
    // Example: with a widest digit of 8 pixels and no text margins, the text area is 6*8 + 4 + 0 +
    // 1 = 53 pixels before the style adds the frame.
    const QSize text(6 * digit + 2 * 2 + margins.left() + margins.right() + 1, metrics.height());
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const int width = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width();
    // The maximum is raised before the minimum is set, so the minimum never exceeds the maximum.
    edit->setMaximumWidth(qMax(edit->maximumWidth(), width));
    edit->setMinimumWidth(width);
}
