#ifndef YCLOCKCONFIG_H
#define YCLOCKCONFIG_H

#include "YFontConfig.h"
#include "YPartConfig.h"
#include "YTextConfig.h"

class QXmlStreamReader;
class QXmlStreamWriter;

// A clock state: analog, digital or LED, the digital clock's font and format
// text, one part per part type, the LED colon's blinking and an optional file
// giving the clock's time offset.
class YClockConfig
{
public:
    enum Type { None = 0, Analog = 1, Digital = 2, Gorgy = 3 };

    explicit YClockConfig(int type = None);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    YFontConfig &font() { return m_font; }
    const YFontConfig &font() const { return m_font; }
    void setFont(const YFontConfig &font) { m_font = font; }
    YTextConfig &text() { return m_text; }
    const YTextConfig &text() const { return m_text; }
    void setText(const YTextConfig &text) { m_text = text; }

    // The slot of a part type; an unknown type gives the unused slot 0.
    YPartConfig &part(int type);
    const YPartConfig &part(int type) const;
    // Stores the part in the slot of its own type (a part of unknown type is dropped).
    void setPart(const YPartConfig &part);

    bool blinkingColon() const { return m_blinkingColon; }
    void setBlinkingColon(bool blinking) { m_blinkingColon = blinking; }
    void setOffsetFile(bool enabled, const QString &path);
    bool offsetFileEnabled() const { return m_offsetFileEnabled; }
    const QString &offsetFile() const { return m_offsetFile; }

    bool operator==(const YClockConfig &other) const;
    bool operator!=(const YClockConfig &other) const { return !(*this == other); }

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    void resetParts();

    int m_type;
    YFontConfig m_font;
    YTextConfig m_text;
    YPartConfig m_parts[YPartConfig::TypeCount];
    bool m_blinkingColon = true;
    bool m_offsetFileEnabled = false;
    QString m_offsetFile;
};

#endif
