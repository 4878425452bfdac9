#include "YColorField.h"

#include "YColorPicker.h"

#include <QRegularExpression>

QString YColorField::text(const QColor &colour)
{
    return colour.name().right(6).toUpper();
}

QColor YColorField::parse(const QString &text, Form form)
{
    if (form == Strict) {
        static const QRegularExpression sixDigits(QStringLiteral("\\A[\\da-fA-F]{6}\\z"));
        if (!sixDigits.match(text).hasMatch())
            return QColor();
    }
    return QColor(QLatin1Char('#') + text);
}

QColor YColorField::take(YColorPicker *picker, const QString &text, Form form)
{
    const QColor colour = parse(text, form);
    if (colour.isValid() && colour != picker->currentColor())
        picker->setCurrentColor(colour);
    return colour;
}

void YColorField::fill(YColorPicker *picker, const QColor &colour, const QString &name)
{
    picker->standardColors();
    if (!colour.isValid())
        return;
    picker->insertColor(colour, name);
    picker->setCurrentColor(colour);
}
