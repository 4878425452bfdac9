#ifndef LAYOUTXMLFIXTURE_H
#define LAYOUTXMLFIXTURE_H

#include <QString>
#include <QStringList>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Reads value from an XML snippet placed inside an outer element and followed
// by a sibling, so that a reader that stops short of its end tag or runs past
// it is caught. Returns the error text, empty on success.
template<class Value> QString readSnippet(Value &value, const QString &snippet)
{
    QXmlStreamReader reader(QStringLiteral("<outer>\n") + snippet + QStringLiteral("<next/></outer>"));
    reader.readNextStartElement();
    reader.readNextStartElement();
    const bool ok = value.read(reader);
    if (ok != !reader.hasError())
        return QStringLiteral("read() returned %1 with error \"%2\"").arg(ok).arg(reader.errorString());
    if (!ok)
        return reader.errorString();
    if (!reader.isEndElement())
        return QStringLiteral("read() did not stop on an end tag");
    reader.readNextStartElement();
    if (reader.name() != QLatin1String("next"))
        return QStringLiteral("read() did not stop on its own end tag");
    return QString();
}

// The value's element as the layout file writes it, lines joined by '\n'.
template<class Value> QString saveSnippet(const Value &value)
{
    // Written inside an outer element, so that an empty element is closed.
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.writeStartElement(QStringLiteral("outer"));
    if (!value.save(writer))
        return QStringLiteral("save() returned false");
    writer.writeEndElement();
    QStringList lines = text.trimmed().split(QLatin1Char('\n'));
    if (lines.size() < 3)
        return QString();
    lines = lines.mid(1, lines.size() - 2);
    for (QString &line : lines)
        line.remove(0, 4);
    return lines.join(QLatin1Char('\n'));
}

#endif // LAYOUTXMLFIXTURE_H
