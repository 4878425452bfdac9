/*
 * Maps raw meter levels to a decibel scale and to a position along the meter, and reads and writes
 * the "vumeter" element. levelToScale turns a level into dB from the zero and half calibration, by
 * the linear or the logarithmic input law. scaleToRatio places a dB value between the dB of max
 * (ratio 0) and that of min (ratio 1), by the type's law; ratioToScale runs that back, and
 * levelToRatio chains the first two. read sets a default before each optional attribute, and zero
 * and half take defaults derived from values read just before them.
 */
#include "YVUMeterConfig.h"

#include "YAttributeWriters.h"
#include "YBoolAttributeWriters.h"
#include "YDebugCategories.h"
#include "YElementReader.h"

#include <QXmlStreamWriter>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Levels are signed 32-bit numbers; a level from elsewhere is brought into
// that range, and a level that is not a number counts as the lowest one.
double boundedLevel(double level)
{
    if (std::isnan(level))
        return std::numeric_limits<qint32>::min();
    // For example, 3e10 becomes 2147483647.
    return qBound<double>(std::numeric_limits<qint32>::min(), level, std::numeric_limits<qint32>::max());
}

// A ratio that is not a number counts as the min end of the meter.
double boundedRatio(double ratio)
{
    if (std::isnan(ratio))
        return 1.0;
    return qBound(0.0, ratio, 1.0);
}

// A calibration span that would be empty or reversed counts as one level, so
// that no division by zero and no logarithm of a non-positive number happen.
double usableSpan(qint64 span)
{
    // A span of 0 or -5 gives 1.0.
    return double(std::max<qint64>(span, 1));
}

} // namespace

YVUMeterConfig::YVUMeterConfig(int type, int input, int style, int ledSize, int orientation, int channel, bool relief,
                               int fontSize, int graduation)
    : m_type(type)
    , m_input(input)
    , m_style(style)
    , m_ledSize(ledSize)
    , m_orientation(orientation)
    , m_channel(channel)
    , m_relief(relief)
    , m_fontSize(fontSize)
    , m_graduation(graduation)
{
}

// A None meter equals any other None meter, whatever its other fields hold. A type outside the
// enum is logged and compares unequal, even with itself.
bool YVUMeterConfig::operator==(const YVUMeterConfig &other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case None:
        return true;
    case Logarithmic:
    case Linear:
        return m_input == other.m_input && m_style == other.m_style && m_ledSize == other.m_ledSize
               && m_orientation == other.m_orientation && m_channel == other.m_channel
               && m_background == other.m_background && m_relief == other.m_relief && m_fontSize == other.m_fontSize
               && m_graduation == other.m_graduation && m_ydmInput1 == other.m_ydmInput1
               && m_ydmInput2 == other.m_ydmInput2 && m_min == other.m_min && m_zero == other.m_zero
               && m_half == other.m_half && m_max == other.m_max && m_mute == other.m_mute
               && m_overload == other.m_overload;
    default:
        qCWarning(layoutLog, "Invalid YVUMeterConfig type in ==(): %d", m_type);
        return false;
    }
}

double YVUMeterConfig::logScale(double level) const
{
    // The silence point: half lies 6 dB below zero, and every further 6 dB
    // halves the distance to this point.
    const qint64 silence = 2 * qint64(m_half) - m_zero;
    // With zero 65535 and half 32767, silence is -1: level 65535 gives log2(65536 / 65536) = 0 dB,
    // 32767 gives -6 dB and 16383 gives -12 dB. The 64-bit product keeps 2 * half from
    // overflowing.
    const double v = boundedLevel(level);
    // Any level at or below the silence point gives SilenceDb, and the result below is floored at
    // it as well.
    if (v <= double(silence))
        return SilenceDb;
    // zero - silence equals 2 * (zero - half), so a half at or above zero makes the span
    // non-positive, and usableSpan turns it into 1.
    const double db = 6.0 * std::log2((v - double(silence)) / usableSpan(m_zero - silence));
    return std::max(SilenceDb, db);
}

double YVUMeterConfig::levelToScale(double level) const
{
    // Any input other than Linear uses the logarithmic law.
    if (m_input != Linear)
        return logScale(level);
    const double v = boundedLevel(level);
    // A zero equal to half counts as one level apart; a reversed pair simply
    // reverses the scale, which stays finite.
    const qint64 span = qint64(m_zero) - m_half;
    const double divisor = span == 0 ? 1.0 : double(span);
    // Under the linear law, zero maps to 0 dB and half to -6 dB. With zero 65535 and half 32767
    // the span is 32768, so level 0 gives 65535 * -6 / 32768, about -12 dB.
    return (double(m_zero) - v) * -6.0 / divisor;
}

double YVUMeterConfig::scaleToRatio(double db) const
{
    if (std::isnan(db))
        return 1.0;
    // The dB values of the calibrated min and max levels are the two ends of the meter.
    const double minDb = levelToScale(m_min);
    const double maxDb = levelToScale(m_max);
    // The linear type is a straight line from ratio 0 at maxDb to ratio 1 at minDb. With minDb -12
    // and maxDb 0, -6 dB gives 0.5.
    if (m_type == Linear) {
        const double span = minDb - maxDb;
        // When min and max map to the same dB, anything below it sits at the min end and
        // everything else at the max end.
        if (span == 0.0)
            return db < maxDb ? 1.0 : 0.0;
        return boundedRatio((db - maxDb) / span);
    }
    // The exact ends return exactly; minDb enters the logarithmic law only here.
    if (db == maxDb)
        return 0.0;
    if (db == minDb)
        return 1.0;
    // exp(ln2 * x / 6) is 2 to the power x / 6, so 6 dB below maxDb gives 0.5 and 12 dB below
    // gives 0.75; values above maxDb clamp to 0.
    return boundedRatio(1.0 - std::exp(M_LN2 * (db - maxDb) / 6.0));
}

double YVUMeterConfig::ratioToScale(double ratio) const
{
    const double r = boundedRatio(ratio);
    const double minDb = levelToScale(m_min);
    const double maxDb = levelToScale(m_max);
    if (m_type == Linear)
        return (minDb - maxDb) * r + maxDb;
    // Ratio 1 would need an infinite logarithm, so it returns minDb, which scaleToRatio maps back
    // to 1.
    if (r == 1.0)
        return minDb;
    // This inverts the logarithmic law: ratio 0.75 gives maxDb - 6 * log2(4), which is 12 dB below
    // maxDb.
    return maxDb - 6.0 * std::log(1.0 / (1.0 - r)) / M_LN2;
}

double YVUMeterConfig::levelToRatio(double level) const
{
    return scaleToRatio(levelToScale(level));
}

namespace {

const YKeywordTable &typeKeywords()
{
    static const YKeywordTable table = {{"none", YVUMeterConfig::None},
                                        {"logarithmic", YVUMeterConfig::Logarithmic},
                                        {"linear", YVUMeterConfig::Linear}};
    return table;
}

const YKeywordTable &styleKeywords()
{
    static const YKeywordTable table = {{"analog", YVUMeterConfig::Analog},
                                        {"digital", YVUMeterConfig::Digital},
                                        {"led", YVUMeterConfig::Led},
                                        {"block", YVUMeterConfig::Block}};
    return table;
}

const YKeywordTable &orientationKeywords()
{
    static const YKeywordTable table = {{"horizontal", YVUMeterConfig::Horizontal},
                                        {"vertical", YVUMeterConfig::Vertical}};
    return table;
}

const YKeywordTable &channelKeywords()
{
    static const YKeywordTable table = {
        {"right", YVUMeterConfig::Right}, {"left", YVUMeterConfig::Left}, {"stereo", YVUMeterConfig::Stereo}};
    return table;
}

} // namespace

bool YVUMeterConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("vumeter"));
    const YElementReader::Presence optional = YElementReader::Optional;
    const YElementReader::OnInvalid ignore = YElementReader::IgnoreValue;
    // Unlike type, input has no "none" word.
    static const YKeywordTable inputKeywords = {{"logarithmic", Logarithmic}, {"linear", Linear}};

    // type is optional; when it is absent the meter is None.
    m_type = None;
    if (!element.readKeyword(QStringLiteral("type"), typeKeywords(), &m_type)
        || !element.readKeyword(QStringLiteral("input"), inputKeywords, &m_input))
        return false;
    m_style = Block;
    if (!element.readKeyword(QStringLiteral("style"), styleKeywords(), &m_style))
        return false;
    // led_size defaults to 4, and its read result is not checked.
    m_ledSize = 4;
    element.readUInt(QStringLiteral("led_size"), &m_ledSize, optional, ignore);
    m_orientation = Vertical;
    m_channel = Left;
    m_relief = true;
    if (!element.readKeyword(QStringLiteral("orientation"), orientationKeywords(), &m_orientation)
        || !element.readKeyword(QStringLiteral("channel"), channelKeywords(), &m_channel)
        || !element.readFlag(QStringLiteral("relief"), &m_relief))
        return false;
    m_fontSize = -1;
    m_graduation = -1;
    m_ydmInput1 = -1;
    m_ydmInput2 = -1;
    m_min = 0;
    m_max = 65535;
    element.readInt(QStringLiteral("font_size"), &m_fontSize, optional, ignore);
    element.readInt(QStringLiteral("graduation"), &m_graduation, optional, ignore);
    element.readInt(QStringLiteral("ydm_input1"), &m_ydmInput1, optional, ignore);
    element.readInt(QStringLiteral("ydm_input2"), &m_ydmInput2, optional, ignore);
    element.readInt(QStringLiteral("min"), &m_min, optional, ignore);
    element.readInt(QStringLiteral("max"), &m_max, optional, ignore);
    // zero defaults to max and half to zero / 2, so these reads must follow max and zero. Given
    // only max="1000", zero is 1000 and half is 500.
    m_zero = m_max;
    element.readInt(QStringLiteral("zero"), &m_zero, optional, ignore);
    m_half = m_zero / 2;
    element.readInt(QStringLiteral("half"), &m_half, optional, ignore);
    m_mute = false;
    m_overload = false;
    if (!element.readFlag(QStringLiteral("mute"), &m_mute)
        || !element.readFlag(QStringLiteral("overload"), &m_overload))
        return false;

    // The background is reset so that an element without a background child gets a default one.
    m_background = YBackgroundConfig();
    return element.readChildren({{"background", [this, &reader] { return m_background.read(reader); }}});
}

bool YVUMeterConfig::save(QXmlStreamWriter &writer) const
{
    // A None meter writes no element.
    if (m_type == None)
        return true;
    const QString scaleLinear = QStringLiteral("linear");
    const QString scaleLog = QStringLiteral("logarithmic");
    writer.writeStartElement(QStringLiteral("vumeter"));
    // Past the None check, any type other than Linear is written as "logarithmic". input is
    // written the same way, and any orientation other than Horizontal is written as "vertical".
    writer.writeAttribute(QStringLiteral("type"), m_type == Linear ? scaleLinear : scaleLog);
    writer.writeAttribute(QStringLiteral("input"), m_input == Linear ? scaleLinear : scaleLog);
    writeKeywordAttribute(writer, QStringLiteral("style"), styleKeywords(), m_style);
    // led_size is written only for the Led style; other styles read it back as 4.
    if (m_style == Led)
        writeNumberAttribute(writer, QStringLiteral("led_size"), m_ledSize);
    writer.writeAttribute(QStringLiteral("orientation"),
                          m_orientation != Horizontal ? QStringLiteral("vertical") : QStringLiteral("horizontal"));
    writeKeywordAttribute(writer, QStringLiteral("channel"), channelKeywords(), m_channel);
    writeTrueFalseAttribute(writer, QStringLiteral("relief"), m_relief);
    // A negative font size is left out and reads back as -1, while graduation is written even when
    // it is -1.
    if (m_fontSize >= 0)
        writeNumberAttribute(writer, QStringLiteral("font_size"), m_fontSize);
    writeNumberAttribute(writer, QStringLiteral("graduation"), m_graduation);
    if (m_ydmInput1 >= 0)
        writeNumberAttribute(writer, QStringLiteral("ydm_input1"), m_ydmInput1);
    if (m_ydmInput2 >= 0)
        writeNumberAttribute(writer, QStringLiteral("ydm_input2"), m_ydmInput2);
    // The calibration is always written, so a saved meter never relies on the zero and half
    // defaults when it is read back.
    writeNumberAttribute(writer, QStringLiteral("min"), m_min);
    writeNumberAttribute(writer, QStringLiteral("max"), m_max);
    writeNumberAttribute(writer, QStringLiteral("zero"), m_zero);
    writeNumberAttribute(writer, QStringLiteral("half"), m_half);
    writeTrueFalseAttribute(writer, QStringLiteral("mute"), m_mute);
    writeTrueFalseAttribute(writer, QStringLiteral("overload"), m_overload);
    m_background.save(writer);
    writer.writeEndElement();
    return true;
}
