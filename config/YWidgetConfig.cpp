/*
 * Holds one control of a layout and reads it from or writes it to a "box" element. read takes the
 * name, then the position and size, and builds the rectangle from its corners once both far edges
 * are known to fit an int. It then reads the optional default state name and the background, font
 * and state children, resetting each first so nothing from an earlier read survives. The default
 * state is kept by name and resolved to an index when asked, falling back to the last state.
 * addState makes each new state's name unique within the list.
 */
#include "YWidgetConfig.h"

#include "GLog.h"
#include "YAttributeWriters.h"
#include "YElementReader.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <limits>

YWidgetConfig::YWidgetConfig(const QString &name)
    : m_name(name)
{
}

YStateConfig &YWidgetConfig::addState(const QString &name)
{
    // An empty name becomes the translated default; uniqueName then adds the " #%1" pattern when
    // needed, and the index that setState returns gives a reference to the stored copy rather than
    // to the temporary.
    const QString base = name.isEmpty() ? tr("New state", "Default state name") : name;
    return state(setState(YStateConfig(m_states.uniqueName(base, QStringLiteral(" #%1")))));
}

bool YWidgetConfig::setDefaultState(int index)
{
    // The unsigned cast folds the negative case into one test: index -1 becomes a huge value and
    // fails just like an index past the end.
    if (unsigned(index) >= unsigned(m_states.count()))
        return false;
    m_defaultState = m_states.at(index).name();
    return true;
}

int YWidgetConfig::defaultStateIndex() const
{
    // A name that matches no state, or an empty one, falls back to the last state, and to 0 when
    // there are no states, so 0 is returned for an empty list as well and callers must check
    // stateCount.
    const int index = indexOfState(m_defaultState);
    if (index >= 0)
        return index;
    return std::max(stateCount() - 1, 0);
}

namespace {

// A negative position is allowed (a control may stick out of the screen) but
// worth a line in the log.
bool readPosition(YElementReader &element, const QString &attribute, const QString &name, int *field,
                  const char *warning)
{
    if (!element.readInt(attribute, field, YElementReader::Required))
        return false;
    // Only logged, e.g. left="-5" for widget "A" gives the line with "A" and -5, and the read goes
    // on.
    if (*field < 0)
        GLog::log(CLog::IO, CLog::Warn, QString::fromLatin1(warning).arg(name, QString::number(*field)));
    return true;
}

// The far edge (start + extent - 1) must be an int for the rectangle to hold
// it: computed in 64 bits, an edge outside the range is an invalid value.
bool readExtent(YElementReader &element, const QString &attribute, int start, int *field, int *farEdge)
{
    if (!element.readUInt(attribute, field, YElementReader::Required))
        return false;
    // Example: start 2147483000 and extent 1000 give edge 2147483999, above INT_MAX, so the
    // attribute is rejected; extent 0 gives edge start - 1, which QRect takes as an empty side.
    const qint64 edge = qint64(start) + *field - 1;
    if (edge < std::numeric_limits<int>::min() || edge > std::numeric_limits<int>::max())
        return element.raiseInvalid(attribute, element.value(attribute));
    *farEdge = int(edge);
    return true;
}

} // namespace

bool YWidgetConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("box"));
    if (!element.readString(QStringLiteral("name"), &m_name, YElementReader::Required))
        return false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right = 0;
    int bottom = 0;
    // Cleared first so a failure below leaves an empty rectangle instead of the previous one.
    m_geometry = QRect(0, 0, 0, 0);
    if (!readPosition(element, QStringLiteral("left"), m_name, &left, "Negative left position for widget \"%1\" (%2)")
        || !readPosition(element, QStringLiteral("top"), m_name, &top, "Negative top position for widget \"%1\" (%2)")
        || !readExtent(element, QStringLiteral("width"), left, &width, &right)
        || !readExtent(element, QStringLiteral("height"), top, &height, &bottom))
        return false;
    // Built from its corners: left + width may itself lie beyond the int range.
    m_geometry = QRect(QPoint(left, top), QPoint(right, bottom));
    m_defaultState.clear();
    // Optional and not checked: without the attribute the name stays empty and is filled in after
    // the states are read.
    element.readString(QStringLiteral("default"), &m_defaultState);
    m_background = YBackgroundConfig();
    m_font = YFontConfig();
    m_states.clear();
    if (!element.readChildren({{"background", [this, &reader] { return m_background.read(reader); }},
                               {"font", [this, &reader] { return m_font.read(reader); }},
                               {"state", [this, &reader] { return m_states.appendRead(reader); }}}))
        return false;
    // With no default attribute the last state read becomes the default, the same state
    // defaultStateIndex falls back to.
    if (m_defaultState.isEmpty() && !m_states.isEmpty())
        m_defaultState = m_states.last().name();
    return element.succeeded();
}

bool YWidgetConfig::save(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QStringLiteral("box"));
    writer.writeAttribute(QStringLiteral("name"), m_name);
    writeNumberAttribute(writer, QStringLiteral("left"), m_geometry.left());
    writeNumberAttribute(writer, QStringLiteral("top"), m_geometry.top());
    writeSizeAttribute(writer, QStringLiteral("width"), m_geometry.width());
    writeSizeAttribute(writer, QStringLiteral("height"), m_geometry.height());
    // Written even when empty; read then treats it as missing and picks the last state.
    writer.writeAttribute(QStringLiteral("default"), m_defaultState);
    m_background.save(writer);
    m_font.save(writer);
    // States are written in list order, one element each, after the background and font.
    for (int i = 0; i < m_states.count(); ++i)
        m_states.at(i).save(writer);
    writer.writeEndElement();
    return true;
}
