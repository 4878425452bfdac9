#ifndef YDISPLAYCONFIG_H
#define YDISPLAYCONFIG_H

#include "YBackgroundConfig.h"
#include "YFontConfig.h"
#include "YNamedList.h"
#include "YWidgetConfig.h"

#include <QCoreApplication>
#include <QRect>
#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

// The whole layout: the display's background, its default font and the
// ordered controls. The root element "yemra" of the layout file.
class YDisplayConfig
{
    Q_DECLARE_TR_FUNCTIONS(YDisplayConfig)

public:
    // The most controls and states a layout may hold: what a display can
    // show and keep in memory, far beyond what a screen has room for. A
    // larger layout is refused as it is read.
    static constexpr int MaxControls = 20000;
    static constexpr int MaxStates = 50000;

    YBackgroundConfig &background() { return m_background; }
    const YBackgroundConfig &background() const { return m_background; }
    void setBackground(const YBackgroundConfig &background) { m_background = background; }
    YFontConfig &font() { return m_font; }
    const YFontConfig &font() const { return m_font; }

    int widgetCount() const { return m_widgets.count(); }
    int indexOfWidget(const QString &name) const { return m_widgets.indexOf(name); }
    YWidgetConfig &widget(int index) { return m_widgets.at(index); }
    const YWidgetConfig &widget(int index) const { return m_widgets.at(index); }
    YWidgetConfig &widgetByName(const QString &name) { return m_widgets.byName(name); }
    int setWidget(const YWidgetConfig &config) { return m_widgets.set(config); }
    int appendWidget(const YWidgetConfig &config) { return m_widgets.append(config); }
    bool removeWidget(int index) { return m_widgets.remove(index); }
    void clearWidgets() { m_widgets.clear(); }
    void clear();
    YWidgetConfig &addWidget(const QRect &geometry, const QString &name = QString());

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    YBackgroundConfig m_background;
    YFontConfig m_font;
    YNamedList<YWidgetConfig> m_widgets;
};

#endif
