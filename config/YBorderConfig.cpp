/*
 * Holds, reads and writes a border; an invalid colour stands for no border, and save then writes
 * nothing. read requires both colour and width and stops at the first one missing without reading
 * child elements.
 */
#include "YBorderConfig.h"

#include "YAttributeWriters.h"
#include "YElementReader.h"

YBorderConfig::YBorderConfig(const QColor &colour, int width)
    : m_colour(colour)
    , m_width(width)
{
}

void YBorderConfig::matchAlpha(const QColor &colour)
{
    // alphaF carries all 16 bits and converts back exactly.
    if (m_colour.isValid())
        m_colour.setAlphaF(colour.alphaF());
}

bool YBorderConfig::operator==(const YBorderConfig &other) const
{
    // Two borders without colour are equal whatever their widths; a coloured and a colourless one
    // never are.
    if (!m_colour.isValid() || !other.m_colour.isValid())
        return m_colour.isValid() == other.m_colour.isValid();
    return m_colour == other.m_colour && m_width == other.m_width;
}

bool YBorderConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("border"));
    if (!element.readColor(QStringLiteral("color"), &m_colour, YElementReader::Required)
        || !element.readUInt(QStringLiteral("width"), &m_width, YElementReader::Required))
        return false;
    return element.readChildren();
}

bool YBorderConfig::save(QXmlStreamWriter &writer) const
{
    if (!m_colour.isValid())
        return true;
    writer.writeEmptyElement(QStringLiteral("border"));
    writeColorAttribute(writer, QStringLiteral("color"), m_colour);
    writeSizeAttribute(writer, QStringLiteral("width"), m_width);
    return true;
}
