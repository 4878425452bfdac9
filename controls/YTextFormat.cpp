/*
 * Turns a text configuration and the fetched text into the text to show. fill returns static text
 * as it is. It strips the final line break from fetched text and either shows it whole or splits
 * it into fields that a template's markers take. bounded limits the length of the result.
 */
#include "YTextFormat.h"

#include "YTextConfig.h"

#include <QRegularExpression>

namespace {

// A text file ends its last line with a line break, which is no empty line
// to show: one at the end (CR LF, LF or CR) goes.
QString withoutFinalLineBreak(const QString &text)
{
    if (text.endsWith(QLatin1String("\r\n")))
        return text.left(text.size() - 2);
    if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        return text.left(text.size() - 1);
    return text;
}

} // namespace

QString YTextFormat::bounded(const QString &text, bool *cut)
{
    *cut = text.size() > MaxShownLength;
    if (!*cut)
        return text;
    // This keeps a surrogate pair whole: when the last kept unit is a high surrogate, one unit
    // fewer is kept.
    const int length = text.at(MaxShownLength - 1).isHighSurrogate() ? MaxShownLength - 1 : MaxShownLength;
    return text.left(length);
}

QStringList YTextFormat::splitFields(const QString &text, const QString &separator, bool lineBreaks)
{
    QStringList fields;
    // An empty separator makes the whole text one field.
    if (separator.isEmpty())
        fields << text;
    else
        fields = text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (!lineBreaks)
        return fields;
    // CR LF is tried first, so it counts as one break and not two.
    static const QRegularExpression lineBreak(QStringLiteral("(\r\n|\r|\n)"));
    QStringList pieces;
    for (const QString &field : qAsConst(fields))
        pieces << field.split(lineBreak, Qt::KeepEmptyParts);
    return pieces;
}

QString YTextFormat::substitute(const QString &templ, const QStringList &fields)
{
    // %% gives a percent sign, and %1 to %99 give a field. %0 is not matched and stays literal,
    // and %123 is field 12 followed by 3.
    static const QRegularExpression marker(QStringLiteral("%(%|[1-9]\\d?)"));
    QString result;
    result.reserve(templ.size());
    int from = 0;
    QRegularExpressionMatchIterator it = marker.globalMatch(templ);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += templ.midRef(from, match.capturedStart() - from);
        const QStringRef capture = match.capturedRef(1);
        if (capture == QLatin1String("%")) {
            result += QLatin1Char('%');
        } else {
            const int n = capture.toInt();
            // A marker past the last field gives nothing: "%1-%3" with fields a and b becomes
            // "a-".
            if (n <= fields.size())
                result += fields.at(n - 1);
        }
        from = match.capturedEnd();
    }
    result += templ.midRef(from);
    return result;
}

QString YTextFormat::fill(const YTextConfig &config, const QString &fetched)
{
    switch (config.type()) {
    case YTextConfig::Static:
        return config.text();
    case YTextConfig::File:
    case YTextConfig::Reference: {
        const QString text = withoutFinalLineBreak(fetched);
        // An empty template shows the fetched text without splitting it.
        if (config.text().isEmpty())
            return text;
        return substitute(config.text(), splitFields(text, config.separator(), config.crlf()));
    }
    default:
        return QString();
    }
}
