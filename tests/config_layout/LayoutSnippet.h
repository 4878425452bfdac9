#ifndef LAYOUTSNIPPET_H
#define LAYOUTSNIPPET_H

#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Reads one value from an XML snippet whose first element is the value's own,
// the way a parent element's reader hands it over.
template <typename T, typename... Args>
bool readSnippet(const QString &xml, T &value, QString *error, Args... args)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    const bool ok = value.read(reader, args...);
    if (error)
        *error = reader.errorString();
    return ok;
}

// Writes one value with the layout file's formatting.
template <typename T, typename... Args>
QString saveSnippet(const T &value, Args... args)
{
    QString out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    value.save(writer, args...);
    return out.trimmed();
}

#endif
