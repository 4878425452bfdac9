/*
 * Holds one clock state and maps it to the clock element. Parts live in an array indexed by their
 * type, so part, setPart and the per-kind lists all address a part by its type number, and an
 * unknown type is routed to slot None. The clock's kind decides which members matter: comparison
 * and save look only at the parts, or the font and text, that kind uses, so settings of other
 * kinds stay in memory but are neither compared nor written. read takes the type first, then
 * resets everything else before reading child elements.
 */
#include "YClockConfig.h"

#include "YAttributeWriters.h"
#include "YBoolAttributeWriters.h"
#include "YDebugCategories.h"
#include "YElementReader.h"

#include <QXmlStreamWriter>
#include <QtDebug>

#include <initializer_list>

namespace {

// Maps the words of the type attribute to Type values; built once, on first use.
const YKeywordTable &typeKeywords()
{
    static const YKeywordTable table = {
        {"analog", YClockConfig::Analog}, {"digital", YClockConfig::Digital}, {"gorgy", YClockConfig::Gorgy}};
    return table;
}

// The parts each clock kind writes, in file order.
const std::initializer_list<int> analogParts = {YPartConfig::Dial,       YPartConfig::HourDots, YPartConfig::MinuteDots,
                                                YPartConfig::CentralDot, YPartConfig::HourHand, YPartConfig::MinuteHand,
                                                YPartConfig::SecondHand};
// Includes the second hand so its settings are kept in the file, even though comparison leaves it
// out.
const std::initializer_list<int> gorgyParts = {
    YPartConfig::Dial,      YPartConfig::HourDots,    YPartConfig::MinuteDots, YPartConfig::SecondHand,
    YPartConfig::GorgyHour, YPartConfig::GorgyMinute, YPartConfig::GorgyColon};
// The LED clock draws no second hand, so it does not tell two LED clocks apart.
const std::initializer_list<int> gorgyComparedParts = {YPartConfig::Dial,        YPartConfig::HourDots,
                                                       YPartConfig::MinuteDots,  YPartConfig::GorgyHour,
                                                       YPartConfig::GorgyMinute, YPartConfig::GorgyColon};

// True only for indices of m_parts; guards every array access below.
bool isPartType(int type)
{
    return type >= 0 && type < YPartConfig::TypeCount;
}

} // namespace

YClockConfig::YClockConfig(int type)
    : m_type(type)
    , m_text(YTextConfig::None)
{
    // Each slot starts as a default part of its own type, so a slot's index and its part's type
    // agree.
    resetParts();
}

void YClockConfig::resetParts()
{
    for (int type = 0; type < YPartConfig::TypeCount; ++type)
        m_parts[type] = YPartConfig(type);
}

YPartConfig &YClockConfig::part(int type)
{
    return m_parts[isPartType(type) ? type : YPartConfig::None];
}

const YPartConfig &YClockConfig::part(int type) const
{
    return m_parts[isPartType(type) ? type : YPartConfig::None];
}

void YClockConfig::setPart(const YPartConfig &part)
{
    if (isPartType(part.type()))
        m_parts[part.type()] = part;
    else
        qCWarning(layoutLog, "Invalid YPartConfig type in setPart(): %d", part.type());
}

void YClockConfig::setOffsetFile(bool enabled, const QString &path)
{
    m_offsetFileEnabled = enabled;
    m_offsetFile = path;
}

bool YClockConfig::operator==(const YClockConfig &other) const
{
    // The path counts only while the offset file is enabled, so two clocks with it off compare
    // equal whatever path they remember.
    if (m_type != other.m_type || m_offsetFileEnabled != other.m_offsetFileEnabled)
        return false;
    if (m_offsetFileEnabled && m_offsetFile != other.m_offsetFile)
        return false;
    const auto partsEqual = [this, &other](std::initializer_list<int> types) {
        for (int type : types) {
            if (m_parts[type] != other.m_parts[type])
                return false;
        }
        return true;
    };
    // Only members the kind uses are compared: two digital clocks with different dial parts are
    // equal, and an analog clock ignores font, text and colon blinking.
    switch (m_type) {
    case None:
        return true;
    case Analog:
        return partsEqual(analogParts);
    case Digital:
        // A digital clock's colon blinks as its layout says.
        return m_font == other.m_font && m_text == other.m_text && m_blinkingColon == other.m_blinkingColon;
    case Gorgy:
        return m_blinkingColon == other.m_blinkingColon && partsEqual(gorgyComparedParts);
    default:
        qCWarning(layoutLog, "Invalid YClockConfig type in ==(): %d", m_type);
        return false;
    }
}

bool YClockConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("clock"));
    if (!element.readKeyword(QStringLiteral("type"), typeKeywords(), &m_type, YElementReader::Required))
        return false;
    // Colon blinking resets to false here, unlike the constructor's true, so a file without
    // blinking_colon reads as not blinking.
    m_font = YFontConfig();
    m_text = YTextConfig(YTextConfig::None);
    resetParts();
    m_blinkingColon = false;
    m_offsetFileEnabled = false;
    m_offsetFile.clear();

    const auto readPart = [this, &reader] {
        YPartConfig part;
        // The part reads itself for this clock's type, then lands in the slot of the type it read;
        // a part of unknown type is dropped with a warning.
        if (!part.read(reader, m_type))
            return false;
        setPart(part);
        return true;
    };
    const auto readBlinkingColon = [this, &reader] {
        YElementReader child(reader, QStringLiteral("blinking_colon"));
        child.readTruth(QStringLiteral("enabled"), &m_blinkingColon);
        return child.readChildren();
    };
    const auto readOffsetFile = [this, &reader] {
        YElementReader child(reader, QStringLiteral("offset_file"));
        child.readTruth(QStringLiteral("enabled"), &m_offsetFileEnabled);
        return child.readContent(&m_offsetFile);
    };
    // A part element may appear several times, each one replacing the slot of its type.
    return element.readChildren({{"part", readPart},
                                 {"font", [this, &reader] { return m_font.read(reader); }},
                                 {"text", [this, &reader] { return m_text.read(reader); }},
                                 {"blinking_colon", readBlinkingColon},
                                 {"offset_file", readOffsetFile}});
}

bool YClockConfig::save(QXmlStreamWriter &writer) const
{
    if (m_type == None)
        return true;
    writer.writeStartElement(QStringLiteral("clock"));
    // A type missing from the table only logs a warning; saving goes on.
    if (keywordText(typeKeywords(), m_type).isNull())
        qCWarning(layoutLog, "Invalid YClockConfig type in save(): %d", m_type);
    writeKeywordAttribute(writer, QStringLiteral("type"), typeKeywords(), m_type);
    const auto saveParts = [this, &writer](std::initializer_list<int> types) {
        for (int type : types)
            m_parts[type].save(writer, m_type);
    };
    // A digital clock writes its font and text instead of parts, and a clock of another kind
    // writes no font or text.
    if (m_type == Analog) {
        saveParts(analogParts);
    } else if (m_type == Gorgy) {
        saveParts(gorgyParts);
    } else if (m_type == Digital) {
        m_font.save(writer);
        m_text.save(writer);
    }
    // Both elements are written for every kind with enabled spelled out, so reading back restores
    // these values rather than read's defaults.
    writer.writeEmptyElement(QStringLiteral("blinking_colon"));
    writeYesNoAttribute(writer, QStringLiteral("enabled"), m_blinkingColon);
    writer.writeStartElement(QStringLiteral("offset_file"));
    writeYesNoAttribute(writer, QStringLiteral("enabled"), m_offsetFileEnabled);
    // An empty path leaves offset_file without content.
    if (!m_offsetFile.isEmpty())
        writeContent(writer, m_offsetFile);
    writer.writeEndElement();
    writer.writeEndElement();
    return true;
}
