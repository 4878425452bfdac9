#ifndef YATTRIBUTEWRITERS_H
#define YATTRIBUTEWRITERS_H

#include "YAttributeParsers.h"

#include <QColor>
#include <QString>
#include <QXmlStreamWriter>

// Attribute forms shared by every element writer of the layout file.

// The colour's name: a number sign and six lower-case hexadecimal digits, no alpha.
void writeColorAttribute(QXmlStreamWriter &writer, const QString &name, const QColor &colour);

// Decimal.
void writeNumberAttribute(QXmlStreamWriter &writer, const QString &name, int number);

// Decimal; sizes are read as unsigned numbers, so a negative one is written as
// 0 and the file always loads again.
void writeSizeAttribute(QXmlStreamWriter &writer, const QString &name, int size);

// "true", and only when set.
void writeFlagAttribute(QXmlStreamWriter &writer, const QString &name, bool flag);

// The value's keyword; nothing when the table has none for it.
void writeKeywordAttribute(QXmlStreamWriter &writer, const QString &name, const YKeywordTable &table, int value);

// Character content. A carriage return is written as a character reference:
// written raw, XML reads it back as a line feed.
void writeContent(QXmlStreamWriter &writer, const QString &text);

#endif // YATTRIBUTEWRITERS_H
