/*
 * Reads and writes the "trigger" element, which carries only attributes: a key and the two YDM
 * numbers.
 */
#include "YTriggerConfig.h"

#include "YAttributeWriters.h"
#include "YElementReader.h"

YTriggerConfig::YTriggerConfig(const QString &key, const QPair<int, int> &ydm)
    : m_key(key)
    , m_ydmInput(ydm.first)
    , m_ydmValue(ydm.second)
{
}

bool YTriggerConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("trigger"));
    m_key.clear();
    element.readString(QStringLiteral("key"), &m_key);
    // The read results are not checked, so a bad number does not fail the trigger.
    element.readInt(QStringLiteral("ydm_input"), &m_ydmInput, YElementReader::Optional, YElementReader::IgnoreValue);
    element.readInt(QStringLiteral("ydm_value"), &m_ydmValue, YElementReader::Optional, YElementReader::IgnoreValue);
    return element.readChildren();
}

bool YTriggerConfig::save(QXmlStreamWriter &writer) const
{
    // With no key and both numbers negative, the trigger writes nothing, which matches the
    // no-trigger default.
    if (m_key.isEmpty() && m_ydmInput < 0 && m_ydmValue < 0)
        return true;
    writer.writeEmptyElement(QStringLiteral("trigger"));
    // The attributes follow writeEmptyElement, which Qt allows until the next element is written.
    if (!m_key.isEmpty())
        writer.writeAttribute(QStringLiteral("key"), m_key);
    if (m_ydmInput >= 0)
        writeNumberAttribute(writer, QStringLiteral("ydm_input"), m_ydmInput);
    if (m_ydmValue >= 0)
        writeNumberAttribute(writer, QStringLiteral("ydm_value"), m_ydmValue);
    return true;
}
