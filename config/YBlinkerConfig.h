#ifndef YBLINKERCONFIG_H
#define YBLINKERCONFIG_H

#include <QString>
#include <QStringList>

class QXmlStreamReader;
class QXmlStreamWriter;

// Makes a state a blinker that shows other states of its control in turn.
// The "blinker" element of the layout file.
class YBlinkerConfig
{
public:
    explicit YBlinkerConfig(bool enabled = false);

    bool isEnabled() const { return m_enabled; }
    int delay() const { return m_delay; }
    int maxCycles() const { return m_maxCycles; }
    const QStringList &states() const { return m_states; }
    void setDelay(int delay) { m_delay = delay; }
    void setMaxCycles(int maxCycles) { m_maxCycles = maxCycles; }
    void setStates(const QStringList &states) { m_states = states; }

    bool operator==(const YBlinkerConfig &other) const;
    bool operator!=(const YBlinkerConfig &other) const { return !(*this == other); }

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

    // The state names as one attribute value: "\" escapes "," and itself.
    static QString joinStates(const QStringList &states);
    static QStringList splitStates(const QString &text);

private:
    bool m_enabled;
    int m_delay = 0;
    int m_maxCycles = 0;
    QStringList m_states;
};

#endif // YBLINKERCONFIG_H
