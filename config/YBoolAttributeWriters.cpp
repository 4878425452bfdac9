/*
 * Writes a flag attribute as one of two fixed words, emitting it for false as well as for true.
 */
#include "YBoolAttributeWriters.h"

#include <QXmlStreamWriter>

void writeTrueFalseAttribute(QXmlStreamWriter &writer, const QString &name, bool flag)
{
    writer.writeAttribute(name, flag ? QStringLiteral("true") : QStringLiteral("false"));
}

void writeYesNoAttribute(QXmlStreamWriter &writer, const QString &name, bool flag)
{
    writer.writeAttribute(name, flag ? QStringLiteral("yes") : QStringLiteral("no"));
}
