/*
 * Writes typed values as XML attributes and content in forms the parsers read back: sizes clamp at
 * 0, and false flags and unknown keywords are left out.
 */
#include "YAttributeWriters.h"

#include <algorithm>

void writeColorAttribute(QXmlStreamWriter &writer, const QString &name, const QColor &colour)
{
    writer.writeAttribute(name, colour.name());
}

void writeNumberAttribute(QXmlStreamWriter &writer, const QString &name, int number)
{
    writer.writeAttribute(name, QString::number(number));
}

void writeSizeAttribute(QXmlStreamWriter &writer, const QString &name, int size)
{
    writeNumberAttribute(writer, name, std::max(size, 0));
}

void writeFlagAttribute(QXmlStreamWriter &writer, const QString &name, bool flag)
{
    if (flag)
        writer.writeAttribute(name, QStringLiteral("true"));
}

void writeKeywordAttribute(QXmlStreamWriter &writer, const QString &name, const YKeywordTable &table, int value)
{
    const QString keyword = keywordText(table, value);
    // A null string means the table has no keyword, so the attribute is left out rather than
    // written empty.
    if (!keyword.isNull())
        writer.writeAttribute(name, keyword);
}

void writeContent(QXmlStreamWriter &writer, const QString &text)
{
    int start = 0;
    // Example: a, carriage return, b becomes the text "a", the reference &#13; and the text "b";
    // returns in a row write references with nothing between them.
    for (int cr = text.indexOf(QLatin1Char('\r')); cr >= 0; cr = text.indexOf(QLatin1Char('\r'), start)) {
        if (cr > start)
            writer.writeCharacters(text.mid(start, cr - start));
        writer.writeEntityReference(QStringLiteral("#13"));
        start = cr + 1;
    }
    if (start < text.size())
        writer.writeCharacters(text.mid(start));
}
