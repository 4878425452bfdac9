/*
 * Turns attribute text from the layout file into numbers, colours, flags and keyword values,
 * reporting success through ok. The numeric readers first match the whole text against a pattern,
 * then let integerBase choose the base Qt's conversion uses, so overflow fails in that conversion.
 * The word readers lower-case the text and compare it with fixed words.
 */
#include "YAttributeParsers.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace {

QRegularExpression wholePattern(const char *pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern)),
                              QRegularExpression::CaseInsensitiveOption);
}

bool isDecimal(const QString &text)
{
    static const QRegularExpression decimal = wholePattern("[0-9]+");
    return decimal.match(text).hasMatch();
}

// Base 0 lets the conversion take "0x" as hexadecimal and a leading 0 as octal;
// hexadecimal digits with a letter and no prefix are read in base 16.
int integerBase(const QString &digits)
{
    static const QRegularExpression hexadecimal = wholePattern("[0-9A-F]+");
    // Examples: "017" takes base 0 and reads as octal 15; "1f" reads in base 16 as 31; "0x1f"
    // matches neither pattern and base 0 reads it as 31.
    if (isDecimal(digits))
        return 0;
    return hexadecimal.match(digits).hasMatch() ? 16 : 0;
}

QString withoutSign(const QString &text)
{
    return text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
}

} // namespace

int parseIntAttribute(bool *ok, const QString &text)
{
    // The prefix must be a lower-case "0x" while the digits may be either case; the sign is
    // stripped only to choose the base, so "-0x10" reads as -16.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("-?(0x)?[0-9A-Fa-f]+")));
    if (!pattern.match(text).hasMatch()) {
        *ok = false;
        return 0;
    }
    return text.toInt(ok, integerBase(withoutSign(text)));
}

unsigned int parseUIntAttribute(bool *ok, const QString &text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("(0x)?[0-9A-Fa-f]+")));
    if (!pattern.match(text).hasMatch()) {
        *ok = false;
        return 0;
    }
    return text.toUInt(ok, integerBase(text));
}

int parseUIntAttributeAsInt(bool *ok, const QString &text)
{
    const unsigned int value = parseUIntAttribute(ok, text);
    // Example: "0x80000000" reads as 2147483648, above INT_MAX, so it fails.
    if (!*ok || value > unsigned(INT_MAX)) {
        *ok = false;
        return 0;
    }
    return int(value);
}

QColor parseColorAttribute(bool *ok, const QString &text)
{
    const QColor colour(text);
    const QString trimmed = text.trimmed();
    *ok = colour.isValid() && !(trimmed.startsWith(QLatin1Char('#')) && trimmed.size() == 9);
    return *ok ? colour : QColor();
}

bool parseFlagAttribute(bool *ok, const QString &text)
{
    const QString word = text.toLower();
    *ok = true;
    if (word == QLatin1String("yes") || word == QLatin1String("on") || word == QLatin1String("true"))
        return true;
    if (word == QLatin1String("no") || word == QLatin1String("off") || word == QLatin1String("false"))
        return false;
    if (isDecimal(word)) {
        // Decided on the digits, so that a number too long for an int still reads.
        return std::any_of(word.cbegin(), word.cend(), [](QChar digit) { return digit != QLatin1Char('0'); });
    }
    *ok = false;
    return false;
}

bool parseEnabledAttribute(bool *ok, const QString &text)
{
    const QString word = text.toLower();
    *ok = true;
    if (word.startsWith(QLatin1String("enable")) || word == QLatin1String("on"))
        return true;
    if (word.startsWith(QLatin1String("disable")) || word == QLatin1String("off"))
        return false;
    *ok = false;
    return false;
}

bool parseSwitchAttribute(bool *ok, const QString &text)
{
    const QString word = text.toLower();
    if (word == QLatin1String("on") || word == QLatin1String("yes") || word.startsWith(QLatin1String("enable"))) {
        *ok = true;
        return true;
    }
    if (word == QLatin1String("off") || word == QLatin1String("no") || word.startsWith(QLatin1String("disable"))) {
        *ok = true;
        return false;
    }
    // Anything else falls to the integer reader, which sets ok; a bare hexadecimal word such as
    // "ab" reads in base 16 and counts as true.
    return parseIntAttribute(ok, word) > 0;
}

bool isTruthWord(const QString &text)
{
    static const QRegularExpression truth = wholePattern("[1-9][0-9]*|true|yes|enable");
    return truth.match(text).hasMatch();
}

int parseKeywordAttribute(bool *ok, const QString &text, const YKeywordTable &table)
{
    const QString word = text.toLower();
    for (const YKeyword &keyword : table) {
        // Only the text is lower-cased, so a table entry with an upper-case letter never matches.
        if (word == QLatin1String(keyword.text)) {
            *ok = true;
            return keyword.value;
        }
    }
    *ok = false;
    return 0;
}

QString keywordText(const YKeywordTable &table, int value)
{
    for (const YKeyword &keyword : table) {
        // When several words map to one value, the first one is written back.
        if (keyword.value == value)
            return QString::fromLatin1(keyword.text);
    }
    return QString();
}
