#ifndef YATTRIBUTEPARSERS_H
#define YATTRIBUTEPARSERS_H

#include <QColor>
#include <QString>
#include <QVector>

// Value parsers shared by every element reader of the layout file. Each takes
// the attribute's text and reports through ok (never null) whether it could
// be read.

// Decimal, octal with a leading 0, hexadecimal with "0x" or with a letter among
// hexadecimal digits; an optional leading minus sign. Overflow fails.
int parseIntAttribute(bool *ok, const QString &text);

// The same without the minus sign.
unsigned int parseUIntAttribute(bool *ok, const QString &text);

// An unsigned value that goes into an int field: above INT_MAX it fails.
int parseUIntAttributeAsInt(bool *ok, const QString &text);

// A colour name as QColor reads it, except the "#AARRGGBB" form, which the
// file format does not know.
QColor parseColorAttribute(bool *ok, const QString &text);

// yes/on/true, no/off/false (any case) or decimal digits, true when not 0.
bool parseFlagAttribute(bool *ok, const QString &text);

// "on" or a word beginning with "enable" is true, "off" or a word beginning
// with "disable" false (any case).
bool parseEnabledAttribute(bool *ok, const QString &text);

// on/yes/enable..., off/no/disable... (any case), else a number that is true
// when above 0.
bool parseSwitchAttribute(bool *ok, const QString &text);

// True when the whole text is a positive decimal number without leading zero,
// "true", "yes" or "enable" (any case); never fails.
bool isTruthWord(const QString &text);

struct YKeyword
{
    const char *text;
    int value;
};
using YKeywordTable = QVector<YKeyword>;

// The value of the lower-cased text in the table.
int parseKeywordAttribute(bool *ok, const QString &text, const YKeywordTable &table);

// The first keyword of the table for value; a null string when there is none.
QString keywordText(const YKeywordTable &table, int value);

#endif // YATTRIBUTEPARSERS_H
