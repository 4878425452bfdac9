/*
 * Declares the configuration of one control: geometry accessors forward to a single QRect, state
 * accessors forward to a named list of states, and the default state is held as a name. move
 * changes only the position and resize only the size, so each leaves the other half of the
 * rectangle as it was.
 */
#ifndef YWIDGETCONFIG_H
#define YWIDGETCONFIG_H

#include "YBackgroundConfig.h"
#include "YFontConfig.h"
#include "YNamedList.h"
#include "YStateConfig.h"

#include <QCoreApplication>
#include <QRect>
#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

// One control of the display: its name and rectangle, the background and font
// its states inherit, its ordered states and the name of the state shown first.
class YWidgetConfig
{
    // Gives the class tr(), which addState uses for the default state name.
    Q_DECLARE_TR_FUNCTIONS(YWidgetConfig)

public:
    explicit YWidgetConfig(const QString &name = QString());

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    const QRect &geometry() const { return m_geometry; }
    void setGeometry(const QRect &geometry) { m_geometry = geometry; }
    // moveTopLeft keeps width and height; only the position changes.
    void move(const QPoint &topLeft) { m_geometry.moveTopLeft(topLeft); }
    // setSize keeps the top-left corner and moves the right and bottom edges.
    void resize(const QSize &size) { m_geometry.setSize(size); }
    QPoint pos() const { return m_geometry.topLeft(); }
    int left() const { return m_geometry.left(); }
    int top() const { return m_geometry.top(); }
    QSize size() const { return m_geometry.size(); }
    int width() const { return m_geometry.width(); }
    int height() const { return m_geometry.height(); }

    YBackgroundConfig &background() { return m_background; }
    const YBackgroundConfig &background() const { return m_background; }
    YFontConfig &font() { return m_font; }
    const YFontConfig &font() const { return m_font; }

    int stateCount() const { return m_states.count(); }
    int indexOfState(const QString &name) const { return m_states.indexOf(name); }
    YStateConfig &state(int index) { return m_states.at(index); }
    const YStateConfig &state(int index) const { return m_states.at(index); }
    YStateConfig &stateByName(const QString &name) { return m_states.byName(name); }
    // Returns the index of the stored state, which addState uses to reach the stored copy.
    int setState(const YStateConfig &config) { return m_states.set(config); }
    bool removeState(int index) { return m_states.remove(index); }
    YStateConfig &addState(const QString &name);

    // The stored name, which may match no state; defaultStateIndex turns it into a usable index.
    const QString &defaultState() const { return m_defaultState; }
    bool setDefaultState(int index);
    int defaultStateIndex() const;

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    QString m_name;
    QRect m_geometry;
    YBackgroundConfig m_background;
    YFontConfig m_font;
    YNamedList<YStateConfig> m_states;
    // A name rather than an index, so the default follows its state when other states are removed
    // or reordered.
    QString m_defaultState;
};

#endif
