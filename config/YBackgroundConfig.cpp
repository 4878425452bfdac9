/*
 * Holds a background's colour, image and border and reads or writes them as a background element.
 * Every path that changes the colour or the border, copies included, ends with matchAlpha, which
 * brings the border in line with the colour. read resets the image and the border before reading
 * the children, so a missing child element leaves its default.
 */
#include "YBackgroundConfig.h"

#include "YAttributeParsers.h"
#include "YAttributeWriters.h"
#include "YElementReader.h"

namespace {

// Transparent white: it differs from Qt::transparent, which is transparent black, so save writes
// it as a colour with alpha "0x0".
const QColor defaultColour(255, 255, 255, 0);

} // namespace

YBackgroundConfig::YBackgroundConfig()
    : m_colour(defaultColour)
    , m_border(defaultColour, 0)
{
}

YBackgroundConfig::YBackgroundConfig(const YBackgroundConfig &other)
    : m_colour(other.m_colour)
    , m_image(other.m_image)
    , m_border(other.m_border)
{
    m_border.matchAlpha(m_colour);
}

YBackgroundConfig &YBackgroundConfig::operator=(const YBackgroundConfig &other)
{
    m_colour = other.m_colour;
    m_image = other.m_image;
    m_border = other.m_border;
    m_border.matchAlpha(m_colour);
    return *this;
}

void YBackgroundConfig::setColor(const QColor &colour)
{
    m_colour = colour;
    m_border.matchAlpha(m_colour);
}

void YBackgroundConfig::setBorder(const YBorderConfig &border)
{
    m_border = border;
    m_border.matchAlpha(m_colour);
}

bool YBackgroundConfig::operator==(const YBackgroundConfig &other) const
{
    return m_colour == other.m_colour && m_colour.alpha() == other.m_colour.alpha() && m_image == other.m_image
           && m_border == other.m_border;
}

bool YBackgroundConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("background"));
    QString colourText = QStringLiteral("transparent");
    QString alphaText = QStringLiteral("ff");
    element.readString(QStringLiteral("color"), &colourText);
    // A missing colour means transparent, whose alpha defaults to 0; other colours default to
    // "ff", which reads as 255 in base 16.
    if (colourText.toLower() == QLatin1String("transparent"))
        alphaText = QStringLiteral("0");
    bool ok = false;
    m_colour = parseColorAttribute(&ok, colourText);
    if (!ok)
        return element.raiseInvalid(QStringLiteral("color"), colourText);
    element.readString(QStringLiteral("alpha"), &alphaText);
    const int alpha = parseUIntAttributeAsInt(&ok, alphaText);
    if (!ok)
        return element.raiseInvalid(QStringLiteral("alpha"), alphaText);
    // An alpha above 255, such as "300", is held at 255.
    m_colour.setAlpha(qMin(alpha, 255));

    m_image = YImageConfig();
    m_border = YBorderConfig();
    return element.readChildren(
        {{"image", [&] { return m_image.read(reader); }}, {"border", [&] { return m_border.read(reader); }}});
}

bool YBackgroundConfig::save(QXmlStreamWriter &writer) const
{
    // An invalid colour writes no element at all.
    if (!m_colour.isValid())
        return true;
    writer.writeStartElement(QStringLiteral("background"));
    if (m_colour.rgba() == QColor(Qt::transparent).rgba()) {
        writer.writeAttribute(QStringLiteral("color"), QStringLiteral("transparent"));
    } else {
        writeColorAttribute(writer, QStringLiteral("color"), m_colour);
        // The colour name carries no alpha, so the alpha goes in its own attribute as hexadecimal,
        // e.g. 128 as "0x80", which read parses back.
        writer.writeAttribute(QStringLiteral("alpha"), QStringLiteral("0x") + QString::number(m_colour.alpha(), 16));
    }
    // A border of the background's own colour is invisible unless it has a
    // width: a one-pixel frame on a transparent black area must survive a save.
    // Colours are compared as they are held, not rounded to 8 bits.
    if (m_border.color() != m_colour || m_border.width() != 0)
        m_border.save(writer);
    m_image.save(writer);
    writer.writeEndElement();
    return true;
}
