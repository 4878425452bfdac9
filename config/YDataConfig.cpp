/*
 * Converts timer defaults between milliseconds and text in each unit, and maps the data element to
 * a YDataConfig. The default is held only in milliseconds: parseValue turns unit text into it with
 * an overflow check, while formatValue and valueInUnit turn it back, truncating. read rebuilds the
 * object from defaults, reads the attributes, then parses the element's text as the default in the
 * unit just read. save always writes the unit and the default, and the other attributes only when
 * set.
 */
#include "YDataConfig.h"

#include "YAttributeWriters.h"
#include "YDebugCategories.h"
#include "YElementReader.h"

#include <QStringList>
#include <QXmlStreamWriter>
#include <QtDebug>

#include <limits>

namespace {

const YKeywordTable &unitKeywords()
{
    static const YKeywordTable table = {{"minute", YDataConfig::Minute},
                                        {"second", YDataConfig::Second},
                                        {"decisecond", YDataConfig::Decisecond},
                                        {"centisecond", YDataConfig::Centisecond},
                                        {"millisecond", YDataConfig::Millisecond},
                                        {"hms", YDataConfig::HMS},
                                        {"hm", YDataConfig::HM},
                                        {"ms", YDataConfig::MS}};
    return table;
}

// Milliseconds in one unit of the decimal units; 0 for the others.
quint32 unitFactor(int unit)
{
    switch (unit) {
    case YDataConfig::Minute:
        return 60000;
    case YDataConfig::Second:
        return 1000;
    case YDataConfig::Decisecond:
        return 100;
    case YDataConfig::Centisecond:
        return 10;
    case YDataConfig::Millisecond:
        return 1;
    default:
        return 0;
    }
}

// Splits "a:b[:c]" into exactly `count` runs of ASCII digits, each of which
// fits in 32 bits unsigned. No blanks or signs anywhere.
bool parseFields(const QString &text, int count, quint64 *fields)
{
    // split keeps empty pieces, so "1::2" gives three parts and fails on the empty middle one.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty())
            return false;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        // After the digit scan, toUInt still refuses runs too long for 32 bits, such as
        // 4294967296.
        bool ok = false;
        fields[i] = part.toUInt(&ok, 10);
        if (!ok)
            return false;
    }
    return true;
}

QString twoDigits(quint32 value)
{
    // Pads to at least two digits; larger values keep all their digits, so 100 hours prints as
    // 100.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

YDataConfig::YDataConfig(int unit)
    : m_unit(unit)
{
}

bool YDataConfig::parseValue(int unit, const QString &text, quint32 *ms)
{
    quint64 f[3] = {0, 0, 0};
    quint64 value = 0;
    switch (unit) {
    case Minute:
    case Second:
    case Decisecond:
    case Centisecond:
    case Millisecond:
        if (!parseFields(text, 1, f))
            return false;
        // Example: "5" in Minute is 5 × 60000 = 300000 ms.
        value = f[0] * unitFactor(unit);
        break;
    case HMS:
        if (!parseFields(text, 3, f))
            return false;
        // Example: "01:02:03" is ((1 × 60 + 2) × 60 + 3) × 1000 = 3723000 ms.
        value = ((f[0] * 60 + f[1]) * 60 + f[2]) * 1000;
        break;
    case HM:
    case MS:
        if (!parseFields(text, 2, f))
            return false;
        // HM reads hours and minutes, MS minutes and seconds: "02:30" is 9000000 ms as HM and
        // 150000 ms as MS.
        value = (f[0] * 60 + f[1]) * (unit == HM ? 60000 : 1000);
        break;
    default:
        qCWarning(layoutLog, "Invalid YDataConfig unit in setDefault(%s): %d", qPrintable(text), unit);
        return false;
    }
    // Each field is below 2^32, so the products above stay far below 2^64;
    // a value that does not fit the stored 32 bits is refused, not wrapped.
    if (value > std::numeric_limits<quint32>::max())
        return false;
    *ms = quint32(value);
    return true;
}

bool YDataConfig::setDefault(const QString &text)
{
    // parseValue writes only on success, so a refused text keeps the previous default.
    return parseValue(m_unit, text, &m_defaultMs);
}

quint32 YDataConfig::valueInUnit(int unit, quint32 ms)
{
    // Compound units report their smallest field: HM gives whole minutes, HMS and MS whole
    // seconds, so 3723999 ms is 3723 in HMS.
    switch (unit) {
    case HM:
        return ms / 60000;
    case HMS:
    case MS:
        return ms / 1000;
    default:
        break;
    }
    const quint32 factor = unitFactor(unit);
    if (factor == 0) {
        qCWarning(layoutLog, "Invalid YDataConfig unit in defaultValue(): %d", unit);
        return 0;
    }
    return ms / factor;
}

quint32 YDataConfig::defaultValue() const
{
    return valueInUnit(m_unit, m_defaultMs);
}

QString YDataConfig::formatValue(int unit, quint32 ms)
{
    switch (unit) {
    case HMS:
        // Hours are not wrapped at 24, only minutes and seconds at 60: 3723000 ms prints as
        // 01:02:03 in HMS, 01:02 in HM and 62:03 in MS.
        return QStringLiteral("%1:%2:%3")
            .arg(twoDigits(ms / 3600000), twoDigits((ms / 60000) % 60), twoDigits((ms / 1000) % 60));
    case HM:
        return QStringLiteral("%1:%2").arg(twoDigits(ms / 3600000), twoDigits((ms / 60000) % 60));
    case MS:
        return QStringLiteral("%1:%2").arg(twoDigits(ms / 60000), twoDigits((ms / 1000) % 60));
    default:
        // Decimal units print the truncated count, so 1999 ms in Second is saved as 1 and reads
        // back as 1000 ms.
        return QString::number(valueInUnit(unit, ms));
    }
}

bool YDataConfig::operator==(const YDataConfig &other) const
{
    return m_unit == other.m_unit && m_defaultMs == other.m_defaultMs && m_ydmInput == other.m_ydmInput
           && m_autostart == other.m_autostart && m_url == other.m_url && m_filter == other.m_filter;
}

bool YDataConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("data"));
    *this = YDataConfig(Second);
    // The unit is read before the content because the content is parsed in that unit.
    if (!element.readKeyword(QStringLiteral("unit"), unitKeywords(), &m_unit)
        || !element.readString(QStringLiteral("url"), &m_url)
        || !element.readString(QStringLiteral("filter"), &m_filter)
        || !element.readInt(QStringLiteral("ydm_input"), &m_ydmInput)
        || !element.readSwitch(QStringLiteral("autostart"), &m_autostart))
        return false;
    QString text;
    if (!element.readContent(&text))
        return false;
    // Empty content keeps the 60000 ms default; malformed or oversized content is reported as
    // invalid element content.
    if (!text.isEmpty() && !setDefault(text))
        return element.raiseInvalidContent(text);
    return element.succeeded();
}

bool YDataConfig::save(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QStringLiteral("data"));
    if (keywordText(unitKeywords(), m_unit).isNull())
        qCWarning(layoutLog, "Invalid YDataConfig unit in save(): %d", m_unit);
    writeKeywordAttribute(writer, QStringLiteral("unit"), unitKeywords(), m_unit);
    if (m_ydmInput >= 0)
        writeNumberAttribute(writer, QStringLiteral("ydm_input"), m_ydmInput);
    if (m_autostart)
        writer.writeAttribute(QStringLiteral("autostart"), QStringLiteral("yes"));
    if (!m_url.isEmpty())
        writer.writeAttribute(QStringLiteral("url"), m_url);
    if (!m_filter.isEmpty())
        writer.writeAttribute(QStringLiteral("filter"), m_filter);
    writer.writeCharacters(formatValue(m_unit, m_defaultMs));
    writer.writeEndElement();
    return true;
}
