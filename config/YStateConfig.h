/*
 * Declares a state of a control as a name plus one member of each settings kind, each reachable
 * through a mutable and a const reference. The has predicates tell which kinds are on: four test
 * that a member's type is not None, and blinker and hole test an enabled flag. Nothing stops
 * several of them from being true at once. read and save carry the whole state to and from one XML
 * element.
 */
#ifndef YSTATECONFIG_H
#define YSTATECONFIG_H

#include "YBackgroundConfig.h"
#include "YBlinkerConfig.h"
#include "YClockConfig.h"
#include "YFontConfig.h"
#include "YHoleConfig.h"
#include "YTextConfig.h"
#include "YTimerConfig.h"
#include "YTriggerConfig.h"
#include "YVUMeterConfig.h"
#include "YVideoConfig.h"

#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

// One named state of a control: its trigger and the settings of every kind it
// can show. Which kind it is follows from which of them is switched on; a state
// that is none of the others is a text state.
class YStateConfig
{
public:
    // Besides the name, the constructor sets clock, timer, VU meter and video to None, so a
    // default state is a text state.
    explicit YStateConfig(const QString &name = QString());

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // Trigger, text, timer, hole and video have no setter; callers change them only through these
    // mutable references, which write straight into the state.
    YTriggerConfig &trigger() { return m_trigger; }
    const YTriggerConfig &trigger() const { return m_trigger; }
    YBackgroundConfig &background() { return m_background; }
    const YBackgroundConfig &background() const { return m_background; }
    void setBackground(const YBackgroundConfig &background) { m_background = background; }
    YFontConfig &font() { return m_font; }
    const YFontConfig &font() const { return m_font; }
    void setFont(const YFontConfig &font) { m_font = font; }
    YTextConfig &text() { return m_text; }
    const YTextConfig &text() const { return m_text; }
    YClockConfig &clock() { return m_clock; }
    const YClockConfig &clock() const { return m_clock; }
    void setClock(const YClockConfig &clock) { m_clock = clock; }
    YTimerConfig &timer() { return m_timer; }
    const YTimerConfig &timer() const { return m_timer; }
    YVUMeterConfig &vuMeter() { return m_vuMeter; }
    const YVUMeterConfig &vuMeter() const { return m_vuMeter; }
    void setVUMeter(const YVUMeterConfig &vuMeter) { m_vuMeter = vuMeter; }
    YBlinkerConfig &blinker() { return m_blinker; }
    const YBlinkerConfig &blinker() const { return m_blinker; }
    void setBlinker(const YBlinkerConfig &blinker) { m_blinker = blinker; }
    YHoleConfig &hole() { return m_hole; }
    const YHoleConfig &hole() const { return m_hole; }
    YVideoConfig &video() { return m_video; }
    const YVideoConfig &video() const { return m_video; }

    bool hasClock() const { return m_clock.type() != YClockConfig::None; }
    bool hasTimer() const { return m_timer.type() != YTimerConfig::None; }
    bool hasVUMeter() const { return m_vuMeter.type() != YVUMeterConfig::None; }
    bool hasVideo() const { return m_video.type() != YVideoConfig::None; }
    // Blinker and hole have no type; they count only when switched on.
    bool hasBlinker() const { return m_blinker.isEnabled(); }
    bool hasHole() const { return m_hole.isEnabled(); }

    // On a failed read the state may hold only part of the element, because it was already reset
    // to the new name.
    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    // Written as the "name" attribute and required when reading.
    QString m_name;
    YTriggerConfig m_trigger;
    YBackgroundConfig m_background;
    YFontConfig m_font;
    YTextConfig m_text;
    YClockConfig m_clock;
    YTimerConfig m_timer;
    YVUMeterConfig m_vuMeter;
    YBlinkerConfig m_blinker;
    YHoleConfig m_hole;
    YVideoConfig m_video;
};

#endif
