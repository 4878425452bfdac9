/*
 * Reads and writes the blinker element and compares blinkers. read resets every field to its
 * default before looking at attributes, so an attribute missing from the element gives the default
 * rather than an earlier value. save writes nothing for a disabled blinker and leaves out
 * attributes holding zero or an empty list, which read then restores as defaults. The state list
 * travels as one attribute through joinStates and splitStates.
 */
#include "YBlinkerConfig.h"

#include "YAttributeWriters.h"
#include "YElementReader.h"

YBlinkerConfig::YBlinkerConfig(bool enabled)
    : m_enabled(enabled)
{
}

bool YBlinkerConfig::operator==(const YBlinkerConfig &other) const
{
    return m_enabled == other.m_enabled && m_delay == other.m_delay && m_maxCycles == other.m_maxCycles
           && m_states == other.m_states;
}

QString YBlinkerConfig::joinStates(const QStringList &states)
{
    QStringList escaped;
    // Backslashes are doubled before commas are escaped; the other order would double the
    // backslash just put before each comma. Example: a,b\c becomes a\,b\\c.
    for (QString name : states) {
        name.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        name.replace(QLatin1Char(','), QLatin1String("\\,"));
        escaped << name;
    }
    return escaped.join(QLatin1Char(','));
}

QStringList YBlinkerConfig::splitStates(const QString &text)
{
    QStringList names;
    QString name;
    // A backslash takes the next character literally, and a lone backslash at the end is kept as
    // itself. Example: a\,b,c gives "a,b" and "c"; an empty text gives one empty name, not an
    // empty list.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            name += text.at(++i);
        } else if (c == QLatin1Char(',')) {
            names << name;
            name.clear();
        } else {
            name += c;
        }
    }
    names << name;
    return names;
}

bool YBlinkerConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("blinker"));
    // Finding the element is what enables the blinker, since save writes it only when enabled.
    m_enabled = true;
    m_delay = 0;
    m_maxCycles = 0;
    m_states.clear();
    element.readUInt(QStringLiteral("delay"), &m_delay, YElementReader::Optional, YElementReader::IgnoreValue);
    element.readUInt(QStringLiteral("max_cycles"), &m_maxCycles, YElementReader::Optional, YElementReader::IgnoreValue);
    if (element.isGiven(QStringLiteral("states")))
        m_states = splitStates(element.value(QStringLiteral("states")));
    return element.readChildren();
}

bool YBlinkerConfig::save(QXmlStreamWriter &writer) const
{
    if (!m_enabled)
        return true;
    writer.writeEmptyElement(QStringLiteral("blinker"));
    if (m_delay != 0)
        writeNumberAttribute(writer, QStringLiteral("delay"), m_delay);
    if (m_maxCycles != 0)
        writeNumberAttribute(writer, QStringLiteral("max_cycles"), m_maxCycles);
    if (!m_states.isEmpty())
        writer.writeAttribute(QStringLiteral("states"), joinStates(m_states));
    return true;
}
