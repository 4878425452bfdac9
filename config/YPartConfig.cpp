/*
 * Describes one part of a clock and maps it to and from a part element whose attributes depend on
 * the part type and on the clock type the caller passes in. The constructor fills enable, sizes
 * and colours from a per-type defaults table. Reading and saving handle the same per-type
 * attributes that operator== compares. Hands get a style and a percentage length only on an analog
 * clock, dots always have a length, and a dial has no width.
 */
#include "YPartConfig.h"

#include "YAttributeWriters.h"
#include "YBoolAttributeWriters.h"
#include "YClockConfig.h"
#include "YDebugCategories.h"
#include "YElementReader.h"

#include <QXmlStreamWriter>
#include <QtDebug>

#include <algorithm>

namespace {

struct PartDefaults
{
    bool enable;
    int width;
    int length;
    QRgb colour;
    int borderWidth;
    QRgb borderColour;
};

// Indexed by part type; slot 0 is unused.
const PartDefaults partDefaults[YPartConfig::TypeCount] = {
    {false, 0, 0, 0, 0, 0},
    {true, 1, 1, qRgb(255, 255, 255), 1, qRgb(0, 0, 0)},
    {true, 3, 5, qRgb(0, 255, 0), 1, qRgb(0, 127, 0)},
    {true, 2, 3, qRgb(0, 255, 0), 1, qRgb(0, 127, 0)},
    {true, 2, 1, qRgb(16, 16, 16), 1, qRgb(0, 0, 0)},
    {true, 3, 50, qRgb(0, 0, 255), 1, qRgb(0, 0, 127)},
    {true, 2, 75, qRgb(0, 0, 255), 1, qRgb(0, 0, 127)},
    {true, 1, 85, qRgb(255, 0, 0), 0, qRgb(127, 0, 0)},
    {true, 3, 0, qRgb(0, 255, 0), 1, qRgb(0, 127, 0)},
    {true, 3, 0, qRgb(0, 255, 0), 1, qRgb(0, 127, 0)},
    {true, 3, 0, qRgb(255, 255, 0), 1, qRgb(127, 127, 0)},
};

const YKeywordTable &typeKeywords()
{
    static const YKeywordTable table = {
        {"dial", YPartConfig::Dial},
        {"hour dots", YPartConfig::HourDots},
        {"minute dots", YPartConfig::MinuteDots},
        {"central dot", YPartConfig::CentralDot},
        {"hour hand", YPartConfig::HourHand},
        {"minute hand", YPartConfig::MinuteHand},
        {"second hand", YPartConfig::SecondHand},
        {"gorgy hour", YPartConfig::GorgyHour},
        {"gorgy minute", YPartConfig::GorgyMinute},
        {"gorgy colon", YPartConfig::GorgyColon},
    };
    return table;
}

const YKeywordTable &styleKeywords()
{
    static const YKeywordTable table = {
        {"rectangle", YPartConfig::Rectangle}, {"triangle", YPartConfig::Triangle}, {"losange", YPartConfig::Losange}};
    return table;
}

bool isValidType(int type)
{
    // Values outside Dial through GorgyColon fail, so this check guards the partDefaults lookup.
    return type >= YPartConfig::Dial && type <= YPartConfig::GorgyColon;
}

bool isDots(int type)
{
    return type == YPartConfig::HourDots || type == YPartConfig::MinuteDots;
}

bool isHand(int type)
{
    return type == YPartConfig::HourHand || type == YPartConfig::MinuteHand || type == YPartConfig::SecondHand;
}

// A size may carry a trailing "%" (hand lengths are written so); the number
// before it is what counts.
bool readSize(YElementReader &element, const QString &attribute, int *field, YElementReader::Presence presence)
{
    // Follows readParsed's presence rule: an absent or empty attribute is fine when optional and
    // raises a missing-attribute error when required.
    if (!element.isGiven(attribute))
        return presence == YElementReader::Optional || element.raiseMissing(attribute);
    const QString text = element.value(attribute);
    bool ok = false;
    // Only the text before the first "%" is parsed, so "85%" and "85" both give 85; the refusal
    // message quotes the whole text.
    const int size = parseUIntAttributeAsInt(&ok, text.section(QLatin1Char('%'), 0, 0));
    if (!ok)
        return element.raiseInvalid(attribute, text);
    *field = size;
    return true;
}

} // namespace

YPartConfig::YPartConfig(int type, int style)
    : m_type(type)
    , m_style(style)
{
    // A None part keeps the members' initial values, since no defaults slot applies to it.
    if (type == None)
        return;
    if (!isValidType(type)) {
        qCWarning(layoutLog, "Invalid YPartConfig type in constructor: %d", type);
        return;
    }
    const PartDefaults &defaults = partDefaults[type];
    m_enable = defaults.enable;
    m_width = defaults.width;
    m_length = defaults.length;
    // The colour and border defaults go into the part's own background.
    m_background.setColor(QColor(defaults.colour));
    m_background.setBorder(YBorderConfig(QColor(defaults.borderColour), defaults.borderWidth));
}

bool YPartConfig::operator==(const YPartConfig &other) const
{
    if (m_type != other.m_type)
        return false;
    if (!isValidType(m_type)) {
        qCWarning(layoutLog, "Invalid YPartConfig type in ==(): %d", m_type);
        return true;
    }
    if (m_enable != other.m_enable || m_background != other.m_background)
        return false;
    // A dial compares only enable and background, which matches the attributes save writes for it.
    if (m_type == Dial)
        return true;
    if (m_width != other.m_width)
        return false;
    if (isDots(m_type))
        return m_length == other.m_length;
    if (isHand(m_type))
        return m_style == other.m_style && m_length == other.m_length;
    // The remaining types compare their width alone.
    return true;
}

bool YPartConfig::read(QXmlStreamReader &reader, int clockType)
{
    YElementReader element(reader, QStringLiteral("part"));
    if (!element.readKeyword(QStringLiteral("type"), typeKeywords(), &m_type, YElementReader::Required))
        return false;
    // A hand's style and length belong to the analog clock only; on other clock types they are not
    // read.
    const bool analogHand = isHand(m_type) && clockType == YClockConfig::Analog;
    m_style = Rectangle;
    if (analogHand && !element.readKeyword(QStringLiteral("style"), styleKeywords(), &m_style))
        return false;
    if (!element.readFlag(QStringLiteral("enable"), &m_enable, YElementReader::Required))
        return false;
    m_width = 0;
    // A dial has no width and reads as 0; every other type requires one.
    if (m_type != Dial && !readSize(element, QStringLiteral("width"), &m_width, YElementReader::Required))
        return false;
    // Length falls back to the width when not given, so width="3" with no length gives a length of
    // 3; types that have no length attribute also take their width.
    m_length = m_width;
    if ((isDots(m_type) || analogHand)
        && !readSize(element, QStringLiteral("length"), &m_length, YElementReader::Optional))
        return false;
    // A part read from the file starts from a plain background rather than the constructor's
    // per-type colours, so an absent background child leaves it at the default.
    m_background = YBackgroundConfig();
    // The lambda reads into m_background through the same reader; background is the only child
    // this element knows.
    return element.readChildren({{"background", [this, &reader] { return m_background.read(reader); }}});
}

bool YPartConfig::save(QXmlStreamWriter &writer, int clockType) const
{
    if (!isValidType(m_type)) {
        qCWarning(layoutLog, "Invalid YPartConfig type in save(): %d", m_type);
        writer.writeEmptyElement(QStringLiteral("part"));
        return true;
    }
    const bool analog = clockType == YClockConfig::Analog;
    writer.writeStartElement(QStringLiteral("part"));
    writeKeywordAttribute(writer, QStringLiteral("type"), typeKeywords(), m_type);
    if (isHand(m_type)) {
        if (analog) {
            const QString style = keywordText(styleKeywords(), m_style);
            // A style with no keyword is written as rectangle, which is also the style read
            // assumes when the attribute is absent.
            writer.writeAttribute(QStringLiteral("style"), style.isNull() ? QStringLiteral("rectangle") : style);
        }
        writeSizeAttribute(writer, QStringLiteral("width"), m_width);
        if (analog)
            writer.writeAttribute(QStringLiteral("length"), QString::number(std::max(m_length, 0)) + QLatin1Char('%'));
    } else if (m_type != Dial) {
        writeSizeAttribute(writer, QStringLiteral("width"), m_width);
        if (isDots(m_type))
            writeSizeAttribute(writer, QStringLiteral("length"), m_length);
    }
    // enable comes after the sizes, and the background follows as the part's only child element.
    writeTrueFalseAttribute(writer, QStringLiteral("enable"), m_enable);
    m_background.save(writer);
    writer.writeEndElement();
    return true;
}
