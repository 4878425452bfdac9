/*
 * Declares a timer as a direction plus a trigger, background, font, text and data source, each
 * exposed by mutable and const reference, with read and save for its XML element.
 */
#ifndef YTIMERCONFIG_H
#define YTIMERCONFIG_H

#include "YBackgroundConfig.h"
#include "YDataConfig.h"
#include "YFontConfig.h"
#include "YTextConfig.h"
#include "YTriggerConfig.h"

class QXmlStreamReader;
class QXmlStreamWriter;

// A counting timer: its direction, the trigger that starts it, its look while
// it runs and where its value comes from.
class YTimerConfig
{
public:
    // None means the owning state has no timer, and such a timer writes no element.
    enum Type { None = 0, CountUp = 1, CountDown = 2 };

    explicit YTimerConfig(int type = None);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    YTriggerConfig &trigger() { return m_trigger; }
    const YTriggerConfig &trigger() const { return m_trigger; }
    YBackgroundConfig &background() { return m_background; }
    const YBackgroundConfig &background() const { return m_background; }
    YFontConfig &font() { return m_font; }
    const YFontConfig &font() const { return m_font; }
    YTextConfig &text() { return m_text; }
    const YTextConfig &text() const { return m_text; }
    YDataConfig &data() { return m_data; }
    const YDataConfig &data() const { return m_data; }
    // Besides type, data is the only part with a setter; the others are changed through their
    // references.
    void setData(const YDataConfig &data) { m_data = data; }

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    int m_type;
    YTriggerConfig m_trigger;
    YBackgroundConfig m_background;
    YFontConfig m_font;
    YTextConfig m_text;
    YDataConfig m_data;
};

#endif
