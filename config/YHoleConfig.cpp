/*
 * The mere presence of a hole element enables it: reading turns it on and skips any children, and
 * saving writes an empty element only when it is enabled.
 */
#include "YHoleConfig.h"

#include "YElementReader.h"

#include <QXmlStreamWriter>

YHoleConfig::YHoleConfig(bool enabled)
    : m_enabled(enabled)
{
}

bool YHoleConfig::read(QXmlStreamReader &reader)
{
    m_enabled = true;
    return YElementReader(reader, QStringLiteral("hole")).readChildren();
}

bool YHoleConfig::save(QXmlStreamWriter &writer) const
{
    if (m_enabled)
        writer.writeEmptyElement(QStringLiteral("hole"));
    return true;
}
