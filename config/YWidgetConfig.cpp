#include "YWidgetConfig.h"

#include "GLog.h"
#include "YAttributeWriters.h"
#include "YElementReader.h"

#include <QXmlStreamWriter>

#include <algorithm>

YWidgetConfig::YWidgetConfig(const QString &name)
    : m_name(name)
{
}

YWidgetConfig::YWidgetConfig(const YWidgetConfig &other)
{
    *this = other;
}

YWidgetConfig &YWidgetConfig::operator=(const YWidgetConfig &other)
{
    if (this == &other)
        return *this;
    m_name = other.m_name;
    m_geometry = other.m_geometry;
    m_background = other.m_background;
    m_font = other.m_font;
    m_states.clear();
    m_states.reserve(other.m_states.size());
    for (const auto &state : other.m_states)
        m_states.push_back(std::make_unique<YStateConfig>(*state));
    m_defaultState = other.m_defaultState;
    return *this;
}

YWidgetConfig::~YWidgetConfig() = default;

int YWidgetConfig::indexOfState(const QString &name) const
{
    for (size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i]->name() == name)
            return int(i);
    }
    return -1;
}

YStateConfig &YWidgetConfig::stateByName(const QString &name)
{
    const int index = indexOfState(name);
    return state(index >= 0 ? index : setState(YStateConfig(name)));
}

int YWidgetConfig::setState(const YStateConfig &config)
{
    const int index = indexOfState(config.name());
    if (index >= 0) {
        *m_states[size_t(index)] = config;
        return index;
    }
    m_states.push_back(std::make_unique<YStateConfig>(config));
    return stateCount() - 1;
}

bool YWidgetConfig::removeState(int index)
{
    if (unsigned(index) >= m_states.size())
        return false;
    m_states.erase(m_states.begin() + index);
    return true;
}

YStateConfig &YWidgetConfig::addState(const QString &name)
{
    const QString base = name.isEmpty() ? tr("New state", "Default state name") : name;
    QString candidate = base;
    for (int n = 1; indexOfState(candidate) >= 0; ++n)
        candidate = base + QStringLiteral(" #%1").arg(n);
    return state(setState(YStateConfig(candidate)));
}

bool YWidgetConfig::setDefaultState(int index)
{
    if (unsigned(index) >= m_states.size())
        return false;
    m_defaultState = m_states[size_t(index)]->name();
    return true;
}

int YWidgetConfig::defaultStateIndex() const
{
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
    if (*field < 0)
        GLog::log(CLog::IO, CLog::Warn, QString::fromLatin1(warning).arg(name).arg(*field));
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
    m_geometry = QRect(0, 0, 0, 0);
    if (!readPosition(element, QStringLiteral("left"), m_name, &left,
                      "Negative left position for widget \"%1\" (%2)")
        || !readPosition(element, QStringLiteral("top"), m_name, &top,
                         "Negative top position for widget \"%1\" (%2)")
        || !element.readUInt(QStringLiteral("width"), &width, YElementReader::Required)
        || !element.readUInt(QStringLiteral("height"), &height, YElementReader::Required))
        return false;
    m_geometry = QRect(left, top, width, height);
    m_defaultState.clear();
    element.readString(QStringLiteral("default"), &m_defaultState);
    m_background = YBackgroundConfig();
    m_font = YFontConfig();
    m_states.clear();

    const auto readState = [this, &reader] {
        auto state = std::make_unique<YStateConfig>();
        if (!state->read(reader))
            return false;
        m_states.push_back(std::move(state));
        return true;
    };
    if (!element.readChildren({ { "background", [this, &reader] { return m_background.read(reader); } },
                                { "font", [this, &reader] { return m_font.read(reader); } },
                                { "state", readState } }))
        return false;
    if (m_defaultState.isEmpty() && !m_states.empty())
        m_defaultState = m_states.back()->name();
    return element.succeeded();
}

bool YWidgetConfig::save(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QStringLiteral("box"));
    writer.writeAttribute(QStringLiteral("name"), m_name);
    writeNumberAttribute(writer, QStringLiteral("left"), m_geometry.left());
    writeNumberAttribute(writer, QStringLiteral("top"), m_geometry.top());
    // Sizes are read as unsigned numbers: a negative one is written as 0 so
    // that the file always loads again.
    writeNumberAttribute(writer, QStringLiteral("width"), std::max(m_geometry.width(), 0));
    writeNumberAttribute(writer, QStringLiteral("height"), std::max(m_geometry.height(), 0));
    writer.writeAttribute(QStringLiteral("default"), m_defaultState);
    m_background.save(writer);
    m_font.save(writer);
    for (const auto &state : m_states)
        state->save(writer);
    writer.writeEndElement();
    return true;
}
