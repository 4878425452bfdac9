/*
 * Reads and writes the "timer" element: a type attribute followed by child elements, each handed
 * to the member of the same name.
 */
#include "YTimerConfig.h"

#include "YElementReader.h"

#include <QXmlStreamWriter>

// The trigger starts with no key and no YDM pair, the text as None and the data as Second.
YTimerConfig::YTimerConfig(int type)
    : m_type(type)
    , m_trigger(QString(), qMakePair(-1, -1))
    , m_text(YTextConfig::None)
    , m_data(YDataConfig::Second)
{
}

bool YTimerConfig::read(QXmlStreamReader &reader)
{
    static const YKeywordTable typeKeywords = {{"countup", CountUp}, {"countdown", CountDown}, {"none", None}};
    YElementReader element(reader, QStringLiteral("timer"));
    // type is optional; when it is absent the timer is None.
    m_type = None;
    if (!element.readKeyword(QStringLiteral("type"), typeKeywords, &m_type))
        return false;
    *this = YTimerConfig(m_type);
    // The rebuild just before this keeps only the type, so children absent from the element take
    // constructor values.
    return element.readChildren({{"trigger", [this, &reader] { return m_trigger.read(reader); }},
                                 {"background", [this, &reader] { return m_background.read(reader); }},
                                 {"font", [this, &reader] { return m_font.read(reader); }},
                                 {"text", [this, &reader] { return m_text.read(reader); }},
                                 {"data", [this, &reader] { return m_data.read(reader); }}});
}

bool YTimerConfig::save(QXmlStreamWriter &writer) const
{
    if (m_type == None)
        return true;
    writer.writeStartElement(QStringLiteral("timer"));
    // Any type other than CountUp is written as "countdown"; None never reaches this line.
    writer.writeAttribute(QStringLiteral("type"),
                          m_type == CountUp ? QStringLiteral("countup") : QStringLiteral("countdown"));
    m_trigger.save(writer);
    m_background.save(writer);
    m_font.save(writer);
    m_text.save(writer);
    m_data.save(writer);
    writer.writeEndElement();
    return true;
}
