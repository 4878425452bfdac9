#ifndef YDATACONFIG_H
#define YDATACONFIG_H

#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

// Where a timer takes its value from: the unit values are given in, a file or
// URL and a filter for its contents, a YDM input, the default value (held in
// milliseconds) and whether the timer starts by itself.
class YDataConfig
{
public:
    enum Unit { Minute = 0, Second = 1, Decisecond = 2, Centisecond = 3, Millisecond = 4, HMS = 5, HM = 6, MS = 7 };

    explicit YDataConfig(int unit = Second);

    int unit() const { return m_unit; }
    void setUnit(int unit) { m_unit = unit; }
    const QString &url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    const QString &filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }
    int ydmInput() const { return m_ydmInput; }
    void setYdmInput(int input) { m_ydmInput = input; }
    bool autostart() const { return m_autostart; }
    void setAutostart(bool autostart) { m_autostart = autostart; }
    // The default value in milliseconds.
    quint32 defaultMs() const { return m_defaultMs; }
    void setDefaultMs(quint32 ms) { m_defaultMs = ms; }

    // Parses a default written in the current unit; false (default kept) when
    // the text is malformed or the value does not fit in 32 bits unsigned.
    bool setDefault(const QString &text);
    // The default converted back to the current unit (truncated).
    quint32 defaultValue() const;

    // The text form of a value of milliseconds in a unit, and the parsing of
    // that form back into milliseconds (false when it is malformed or too big).
    static QString formatValue(int unit, quint32 ms);
    static bool parseValue(int unit, const QString &text, quint32 *ms);
    // Milliseconds converted to a unit (truncated); 0 for an unknown unit.
    static quint32 valueInUnit(int unit, quint32 ms);

    bool operator==(const YDataConfig &other) const;
    bool operator!=(const YDataConfig &other) const { return !(*this == other); }

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    int m_unit;
    QString m_url;
    quint32 m_defaultMs = 60000;
    QString m_filter;
    int m_ydmInput = -1;
    bool m_autostart = false;
};

#endif
