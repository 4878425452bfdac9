#ifndef YPARTCONFIG_H
#define YPARTCONFIG_H

#include "YBackgroundConfig.h"

class QXmlStreamReader;
class QXmlStreamWriter;

// One part of an analog or LED clock: a dial, dots, a hand or an LED digit
// group, with its shape, size and colours.
class YPartConfig
{
public:
    enum Type {
        None = 0,
        Dial = 1,
        HourDots = 2,
        MinuteDots = 3,
        CentralDot = 4,
        HourHand = 5,
        MinuteHand = 6,
        SecondHand = 7,
        GorgyHour = 8,
        GorgyMinute = 9,
        GorgyColon = 10
    };
    enum { TypeCount = 11 };
    enum Style { Rectangle = 0, Triangle = 1, Losange = 2 };

    explicit YPartConfig(int type = None, int style = Rectangle);

    int type() const { return m_type; }
    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }
    bool isEnabled() const { return m_enable; }
    void setEnabled(bool enable) { m_enable = enable; }
    int width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    int length() const { return m_length; }
    void setLength(int length) { m_length = length; }
    YBackgroundConfig &background() { return m_background; }
    const YBackgroundConfig &background() const { return m_background; }
    void setBackground(const YBackgroundConfig &background) { m_background = background; }

    bool operator==(const YPartConfig &other) const;
    bool operator!=(const YPartConfig &other) const { return !(*this == other); }

    // The clock's type decides which attributes a part has in the file.
    bool read(QXmlStreamReader &reader, int clockType);
    bool save(QXmlStreamWriter &writer, int clockType) const;

private:
    int m_type;
    int m_style;
    bool m_enable = false;
    int m_width = 0;
    int m_length = 0;
    YBackgroundConfig m_background;
};

#endif
