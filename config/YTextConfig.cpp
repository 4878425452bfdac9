/*
 * Reads and writes the "text" element. Keyword tables map attribute words to enum and Qt alignment
 * values in both directions. read resets each field to its default just before reading the
 * attribute that sets it, so an absent attribute never keeps an earlier value. save skips a None
 * text, an empty url, separator or content, and a speed not above zero. Alignment is one int
 * holding Qt horizontal and vertical flags, split by two masks when written.
 */
#include "YTextConfig.h"

#include "YAttributeWriters.h"
#include "YElementReader.h"

#include <climits>

namespace {

// Qt keeps horizontal flags in the low five bits and vertical ones in the next three. For
// AlignHCenter | AlignBottom (0x44), the masks give 0x04, written as "center", and 0x40, written
// as "bottom".
const int horizontalMask = 0x1f;
const int verticalMask = 0xe0;

const YKeywordTable &typeKeywords()
{
    // "data" is an older name of "file": read, never written.
    static const YKeywordTable table = {{"static", YTextConfig::Static},
                                        {"file", YTextConfig::File},
                                        {"data", YTextConfig::File},
                                        {"reference", YTextConfig::Reference},
                                        {"none", YTextConfig::None}};
    return table;
}

const YKeywordTable &alignKeywords()
{
    // "center" is in both this table and the valign one; they are looked up apart, so it means
    // AlignHCenter here and AlignVCenter there.
    static const YKeywordTable table = {{"left", Qt::AlignLeft},
                                        {"right", Qt::AlignRight},
                                        {"center", Qt::AlignHCenter},
                                        {"justify", Qt::AlignJustify}};
    return table;
}

const YKeywordTable &valignKeywords()
{
    static const YKeywordTable table = {
        {"top", Qt::AlignTop}, {"bottom", Qt::AlignBottom}, {"center", Qt::AlignVCenter}};
    return table;
}

const YKeywordTable &scrollKeywords()
{
    static const YKeywordTable table = {{"none", YTextConfig::ScrollNone},
                                        {"left", YTextConfig::ScrollLeft},
                                        {"right", YTextConfig::ScrollRight},
                                        {"up", YTextConfig::ScrollUp},
                                        {"down", YTextConfig::ScrollDown}};
    return table;
}

// A decimal number of pixels per second, truncated toward zero; not negative
// and within an int.
bool parseSpeed(const QString &text, int *speed)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The negated range test also rejects NaN. For example "12.9" gives 12, while "-1" and
    // "2147483648" fail.
    if (!ok || !(value >= 0.0 && value < double(INT_MAX) + 1.0))
        return false;
    *speed = int(value);
    return true;
}

} // namespace

// Left and top alignment matches what read uses when align and valign are absent.
YTextConfig::YTextConfig(int type)
    : m_type(type)
    , m_alignment(Qt::AlignLeft | Qt::AlignTop)
{
}

bool YTextConfig::operator==(const YTextConfig &other) const
{
    return m_type == other.m_type && m_colour == other.m_colour && m_offset == other.m_offset && m_text == other.m_text
           && m_url == other.m_url && m_separator == other.m_separator && m_crlf == other.m_crlf
           && m_alignment == other.m_alignment && m_scroll == other.m_scroll && m_speed == other.m_speed;
}

bool YTextConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("text"));
    if (!element.readKeyword(QStringLiteral("type"), typeKeywords(), &m_type, YElementReader::Required)
        || !element.readColor(QStringLiteral("color"), &m_colour))
        return false;
    m_offset = QPoint();
    // left and top start at 0, so a missing one gives a zero coordinate.
    int left = 0;
    int top = 0;
    if (!element.readInt(QStringLiteral("left"), &left) || !element.readInt(QStringLiteral("top"), &top))
        return false;
    m_offset = QPoint(left, top);
    m_url.clear();
    // The url and separator are optional; clearing them first makes an absent one read as empty.
    element.readString(QStringLiteral("url"), &m_url);
    m_separator.clear();
    element.readString(QStringLiteral("separator"), &m_separator);
    m_crlf = false;
    int horizontal = Qt::AlignLeft;
    int vertical = Qt::AlignTop;
    m_scroll = ScrollNone;
    if (!element.readEnabled(QStringLiteral("crlf"), &m_crlf)
        || !element.readKeyword(QStringLiteral("align"), alignKeywords(), &horizontal)
        || !element.readKeyword(QStringLiteral("valign"), valignKeywords(), &vertical))
        return false;
    // For align="right" and valign="center" this is AlignRight | AlignVCenter, 0x82.
    m_alignment = horizontal | vertical;
    if (!element.readKeyword(QStringLiteral("scroll"), scrollKeywords(), &m_scroll))
        return false;
    m_speed = 0;
    if (element.isGiven(QStringLiteral("speed"))) {
        const QString speed = element.value(QStringLiteral("speed"));
        // A speed that is not a number, is negative or is beyond an int is reported as an invalid
        // value of the attribute.
        if (!parseSpeed(speed, &m_speed))
            return element.raiseInvalid(QStringLiteral("speed"), speed);
    }
    // The content is character data only; an element inside it is an error.
    return element.readContent(&m_text);
}

bool YTextConfig::save(QXmlStreamWriter &writer) const
{
    // A None text writes no element, and a state reading the file back keeps the None from its
    // constructor.
    if (m_type == None)
        return true;
    writer.writeStartElement(QStringLiteral("text"));
    writeKeywordAttribute(writer, QStringLiteral("type"), typeKeywords(), m_type);
    writeColorAttribute(writer, QStringLiteral("color"), m_colour);
    // The offset is always written, even when it is zero.
    writeNumberAttribute(writer, QStringLiteral("left"), m_offset.x());
    writeNumberAttribute(writer, QStringLiteral("top"), m_offset.y());
    if (!m_url.isEmpty())
        writer.writeAttribute(QStringLiteral("url"), m_url);
    if (!m_separator.isEmpty())
        writer.writeAttribute(QStringLiteral("separator"), m_separator);
    writer.writeAttribute(QStringLiteral("crlf"), m_crlf ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    // The two masks split m_alignment so that each word comes from its own table.
    writeKeywordAttribute(writer, QStringLiteral("align"), alignKeywords(), m_alignment & horizontalMask);
    writeKeywordAttribute(writer, QStringLiteral("valign"), valignKeywords(), m_alignment & verticalMask);
    writeKeywordAttribute(writer, QStringLiteral("scroll"), scrollKeywords(), m_scroll);
    // A negative speed cannot be read back, so it is not written.
    if (m_speed > 0)
        writeNumberAttribute(writer, QStringLiteral("speed"), m_speed);
    if (!m_text.isEmpty())
        writeContent(writer, m_text);
    writer.writeEndElement();
    return true;
}
