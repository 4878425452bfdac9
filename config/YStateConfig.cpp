/*
 * Reads and writes one "state" element. The constructor gives every part a switched-off value.
 * read rebuilds the whole state from its required name and hands each known child element to the
 * member of the same name. save writes the name and then each member in a fixed order, and each
 * member decides whether it writes anything.
 */
#include "YStateConfig.h"

#include "YElementReader.h"

#include <QXmlStreamWriter>

// Clock, timer, VU meter and video start as None, and the trigger has no key and a YDM pair of
// (-1, -1), so a fresh state is a text state with no trigger.
YStateConfig::YStateConfig(const QString &name)
    : m_name(name)
    , m_trigger(QString(), qMakePair(-1, -1))
    , m_text(YTextConfig::None)
    , m_clock(YClockConfig::None)
    , m_timer(YTimerConfig::None)
    , m_vuMeter(YVUMeterConfig::None, YVUMeterConfig::Linear, YVUMeterConfig::Block, 4, YVUMeterConfig::Vertical,
                YVUMeterConfig::Left, true, -1, -1)
    , m_blinker(false)
    , m_hole(false)
    , m_video(YVideoConfig::None, YVideoConfig::Auto, false, 0)
{
}

bool YStateConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("state"));
    QString name;
    // A missing name fails the read before the state is touched.
    if (!element.readString(QStringLiteral("name"), &name, YElementReader::Required))
        return false;
    *this = YStateConfig(name);
    // Because the state was just rebuilt, a part whose element is absent keeps its constructor
    // value, not one left from an earlier read.
    return element.readChildren({{"trigger", [this, &reader] { return m_trigger.read(reader); }},
                                 {"background", [this, &reader] { return m_background.read(reader); }},
                                 {"font", [this, &reader] { return m_font.read(reader); }},
                                 {"text", [this, &reader] { return m_text.read(reader); }},
                                 {"clock", [this, &reader] { return m_clock.read(reader); }},
                                 {"timer", [this, &reader] { return m_timer.read(reader); }},
                                 {"vumeter", [this, &reader] { return m_vuMeter.read(reader); }},
                                 {"blinker", [this, &reader] { return m_blinker.read(reader); }},
                                 {"hole", [this, &reader] { return m_hole.read(reader); }},
                                 {"video", [this, &reader] { return m_video.read(reader); }}});
}

// Always returns true; the members' own save results are not checked.
bool YStateConfig::save(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QStringLiteral("state"));
    writer.writeAttribute(QStringLiteral("name"), m_name);
    m_trigger.save(writer);
    m_background.save(writer);
    m_font.save(writer);
    m_text.save(writer);
    m_clock.save(writer);
    m_timer.save(writer);
    m_vuMeter.save(writer);
    m_blinker.save(writer);
    m_hole.save(writer);
    m_video.save(writer);
    writer.writeEndElement();
    return true;
}
