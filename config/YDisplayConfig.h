#ifndef YDISPLAYCONFIG_H
#define YDISPLAYCONFIG_H

#include "YBackgroundConfig.h"
#include "YFontConfig.h"
#include "YWidgetConfig.h"

#include <QCoreApplication>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

// The whole layout: the display's background, its default font and the
// ordered controls. The root element "yemra" of the layout file.
class YDisplayConfig
{
    Q_DECLARE_TR_FUNCTIONS(YDisplayConfig)

public:
    YDisplayConfig();
    YDisplayConfig(const YDisplayConfig &other);
    YDisplayConfig &operator=(const YDisplayConfig &other);
    ~YDisplayConfig();

    YBackgroundConfig &background() { return m_background; }
    const YBackgroundConfig &background() const { return m_background; }
    void setBackground(const YBackgroundConfig &background) { m_background = background; }
    YFontConfig &font() { return m_font; }
    const YFontConfig &font() const { return m_font; }

    int widgetCount() const { return int(m_widgets.size()); }
    int indexOfWidget(const QString &name) const;
    YWidgetConfig &widget(int index) { return *m_widgets[size_t(index)]; }
    const YWidgetConfig &widget(int index) const { return *m_widgets[size_t(index)]; }
    YWidgetConfig &widgetByName(const QString &name);
    int setWidget(const YWidgetConfig &config);
    bool removeWidget(int index);
    void clearWidgets();
    void clear();
    YWidgetConfig &addWidget(const QRect &geometry, const QString &name = QString());

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    YBackgroundConfig m_background;
    YFontConfig m_font;
    // Held by pointer so that references to a control survive later additions.
    std::vector<std::unique_ptr<YWidgetConfig>> m_widgets;
};

#endif
