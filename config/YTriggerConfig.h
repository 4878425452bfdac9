#ifndef YTRIGGERCONFIG_H
#define YTRIGGERCONFIG_H

#include <QPair>
#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

// What makes a state current: a key text and a YDM pair (input, value). An
// empty key means no key trigger, an input of -1 no YDM trigger. The
// "trigger" element of the layout file.
class YTriggerConfig
{
public:
    explicit YTriggerConfig(const QString &key = QString(), const QPair<int, int> &ydm = qMakePair(-1, -1));

    const QString &key() const { return m_key; }
    int ydmInput() const { return m_ydmInput; }
    int ydmValue() const { return m_ydmValue; }
    void setKey(const QString &key) { m_key = key; }
    void setYdmInput(int input) { m_ydmInput = input; }
    void setYdmValue(int value) { m_ydmValue = value; }

    // The YDM numbers keep their values when the element does not give them.
    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    QString m_key;
    int m_ydmInput;
    int m_ydmValue;
};

#endif // YTRIGGERCONFIG_H
