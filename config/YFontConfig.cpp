/*
 * Holds a font that stays undefined until a setter or a read marks it defined, and turns it to and
 * from a font element. Reading resets every attribute but the name to its default, and saving
 * omits values equal to those defaults, so an omitted attribute round-trips to the same value.
 */
#include "YFontConfig.h"

#include "YAttributeWriters.h"
#include "YElementReader.h"

#include <QFont>
#include <QGuiApplication>

namespace {

// These match the initial values the header gives m_weight and m_stretch; save omits values equal
// to them.
const int normalWeight = 50;
const int normalStretch = 100;

} // namespace

YFontConfig::YFontConfig()
{
    const QFont application = QGuiApplication::font();
    m_family = application.family();
    // The application font reports -1 for whichever of point or pixel size it was not set in; when
    // neither is positive the size stays 0.
    if (application.pointSize() > 0)
        m_size = application.pointSize();
    else if (application.pixelSize() > 0)
        m_size = application.pixelSize();
}

void YFontConfig::setName(const QString &family)
{
    m_family = family;
    m_defined = true;
}

void YFontConfig::setSize(int size)
{
    m_size = size;
    m_defined = true;
}

void YFontConfig::setWeight(int weight)
{
    m_weight = weight;
    m_defined = true;
}

void YFontConfig::setStretch(int stretch)
{
    m_stretch = stretch;
    m_defined = true;
}

void YFontConfig::setItalic(bool italic)
{
    m_italic = italic;
    m_defined = true;
}

void YFontConfig::setUnderline(bool underline)
{
    m_underline = underline;
    m_defined = true;
}

void YFontConfig::setOverline(bool overline)
{
    m_overline = overline;
    m_defined = true;
}

void YFontConfig::setStrikeout(bool strikeout)
{
    m_strikeout = strikeout;
    m_defined = true;
}

bool YFontConfig::operator==(const YFontConfig &other) const
{
    // m_defined takes part in the comparison, so an undefined font differs from a defined one with
    // the same values.
    return m_defined == other.m_defined && m_family == other.m_family && m_size == other.m_size
           && m_weight == other.m_weight && m_stretch == other.m_stretch && m_italic == other.m_italic
           && m_underline == other.m_underline && m_overline == other.m_overline && m_strikeout == other.m_strikeout;
}

bool YFontConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("font"));
    // Any font element defines the font, even one with no attributes.
    m_defined = true;
    // The name is read before the resets and is never reset itself, so an omitted name keeps the
    // family already held, such as the application font's from the constructor.
    element.readString(QStringLiteral("name"), &m_family);
    m_size = 0;
    m_weight = normalWeight;
    m_stretch = normalStretch;
    m_italic = m_underline = m_overline = m_strikeout = false;
    // The chain stops at the first attribute that fails; its error is already on the reader.
    if (!element.readInt(QStringLiteral("size"), &m_size) || !element.readUInt(QStringLiteral("weight"), &m_weight)
        || !element.readUInt(QStringLiteral("stretch"), &m_stretch)
        || !element.readFlag(QStringLiteral("italic"), &m_italic)
        || !element.readFlag(QStringLiteral("underline"), &m_underline)
        || !element.readFlag(QStringLiteral("overline"), &m_overline)
        || !element.readFlag(QStringLiteral("strikeout"), &m_strikeout))
        return false;
    // No children are known for a font, so any found are skipped.
    return element.readChildren();
}

bool YFontConfig::save(QXmlStreamWriter &writer) const
{
    // An undefined font writes nothing and still counts as a successful save.
    if (!m_defined)
        return true;
    writer.writeEmptyElement(QStringLiteral("font"));
    if (!m_family.isEmpty())
        writer.writeAttribute(QStringLiteral("name"), m_family);
    // A size of 0 is omitted, and read turns a missing size back into 0.
    if (m_size != 0)
        writeNumberAttribute(writer, QStringLiteral("size"), m_size);
    if (m_weight != normalWeight)
        writeNumberAttribute(writer, QStringLiteral("weight"), m_weight);
    if (m_stretch != normalStretch)
        writeNumberAttribute(writer, QStringLiteral("stretch"), m_stretch);
    writeFlagAttribute(writer, QStringLiteral("italic"), m_italic);
    writeFlagAttribute(writer, QStringLiteral("underline"), m_underline);
    writeFlagAttribute(writer, QStringLiteral("overline"), m_overline);
    writeFlagAttribute(writer, QStringLiteral("strikeout"), m_strikeout);
    return true;
}
