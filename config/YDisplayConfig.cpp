#include "YDisplayConfig.h"

#include "YElementReader.h"

#include <QXmlStreamWriter>

YDisplayConfig::YDisplayConfig() = default;

YDisplayConfig::YDisplayConfig(const YDisplayConfig &other)
{
    *this = other;
}

YDisplayConfig &YDisplayConfig::operator=(const YDisplayConfig &other)
{
    if (this == &other)
        return *this;
    m_background = other.m_background;
    m_font = other.m_font;
    m_widgets.clear();
    m_widgets.reserve(other.m_widgets.size());
    for (const auto &widget : other.m_widgets)
        m_widgets.push_back(std::make_unique<YWidgetConfig>(*widget));
    return *this;
}

YDisplayConfig::~YDisplayConfig() = default;

int YDisplayConfig::indexOfWidget(const QString &name) const
{
    for (size_t i = 0; i < m_widgets.size(); ++i) {
        if (m_widgets[i]->name() == name)
            return int(i);
    }
    return -1;
}

YWidgetConfig &YDisplayConfig::widgetByName(const QString &name)
{
    const int index = indexOfWidget(name);
    return widget(index >= 0 ? index : setWidget(YWidgetConfig(name)));
}

int YDisplayConfig::setWidget(const YWidgetConfig &config)
{
    const int index = indexOfWidget(config.name());
    if (index >= 0) {
        *m_widgets[size_t(index)] = config;
        return index;
    }
    m_widgets.push_back(std::make_unique<YWidgetConfig>(config));
    return widgetCount() - 1;
}

bool YDisplayConfig::removeWidget(int index)
{
    if (unsigned(index) >= m_widgets.size())
        return false;
    m_widgets.erase(m_widgets.begin() + index);
    return true;
}

void YDisplayConfig::clearWidgets()
{
    m_widgets.clear();
}

void YDisplayConfig::clear()
{
    m_background = YBackgroundConfig();
    m_font = YFontConfig();
    clearWidgets();
}

YWidgetConfig &YDisplayConfig::addWidget(const QRect &geometry, const QString &name)
{
    const QString base = name.isEmpty() ? tr("New widget", "Default widget name") : name;
    QString candidate = base;
    for (int n = 1; indexOfWidget(candidate) >= 0; ++n)
        candidate = base + QStringLiteral(" %1").arg(n);
    YWidgetConfig config(candidate);
    config.setGeometry(geometry);
    return widget(setWidget(config));
}

bool YDisplayConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("yemra"));
    const QString application = QStringLiteral("application");
    if (!element.isGiven(application))
        return element.raiseMissing(application);
    if (element.value(application).toLower() != QLatin1String("yemradisplay"))
        return element.raiseInvalidApplication(element.value(application));
    const QString version = QStringLiteral("version");
    if (!element.isGiven(version))
        return element.raiseMissing(version);
    if (element.value(version) != QLatin1String("1.0"))
        return element.raiseUnreadableVersion(element.value(version));
    clear();

    const auto readWidget = [this, &reader] {
        auto widget = std::make_unique<YWidgetConfig>();
        if (!widget->read(reader))
            return false;
        m_widgets.push_back(std::move(widget));
        return true;
    };
    return element.readChildren({ { "background", [this, &reader] { return m_background.read(reader); } },
                                  { "font", [this, &reader] { return m_font.read(reader); } },
                                  { "box", readWidget } });
}

bool YDisplayConfig::save(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QStringLiteral("yemra"));
    writer.writeAttribute(QStringLiteral("application"), QStringLiteral("YemraDisplay"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    m_background.save(writer);
    m_font.save(writer);
    for (const auto &widget : m_widgets)
        widget->save(writer);
    writer.writeEndElement();
    return true;
}
