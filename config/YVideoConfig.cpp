/*
 * Reads and writes the "video" element of a state and compares two video settings. read takes the
 * type first and reads aspect, crop, loop and url only for a type other than None. save writes
 * nothing for None and otherwise writes every attribute. operator== ignores all other fields of a
 * None video, matching what read and save leave out.
 */
#include "YVideoConfig.h"

#include "YAttributeWriters.h"
#include "YDebugCategories.h"
#include "YElementReader.h"

#include <QDebug>

namespace {

// Maps the type attribute's keywords to Type values for read; save spells out "static" and
// "reference" itself rather than using this table.
const YKeywordTable &typeKeywords()
{
    static const YKeywordTable table = {
        {"static", YVideoConfig::Static}, {"reference", YVideoConfig::Reference}, {"none", YVideoConfig::None}};
    return table;
}

// Used by both read and save, so each Aspect value has one spelling in both directions.
const YKeywordTable &aspectKeywords()
{
    static const YKeywordTable table = {{"auto", YVideoConfig::Auto},
                                        {"widget", YVideoConfig::Widget},
                                        {"4/3", YVideoConfig::Ratio4x3},
                                        {"16/9", YVideoConfig::Ratio16x9}};
    return table;
}

} // namespace

YVideoConfig::YVideoConfig(int type, int aspect, bool crop, int loop)
    : m_type(type)
    , m_aspect(aspect)
    , m_crop(crop)
    , m_loop(loop)
{
}

// Two None videos are equal whatever their other fields hold, since read skips those fields for
// None and save omits them.
bool YVideoConfig::operator==(const YVideoConfig &other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case None:
        return true;
    case Static:
    case Reference:
        return m_url == other.m_url && m_aspect == other.m_aspect && m_crop == other.m_crop && m_loop == other.m_loop;
    // An out-of-range type is logged and is never equal to anything, not even to a copy of itself.
    default:
        qCWarning(layoutLog, "Invalid YVideoConfig type: %d", m_type);
        return false;
    }
}

bool YVideoConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("video"));
    if (!element.readKeyword(QStringLiteral("type"), typeKeywords(), &m_type, YElementReader::Required))
        return false;
    if (m_type != None) {
        // Defaults are set before the optional attributes are read, so an absent attribute doesn't
        // keep a value from an earlier read.
        m_aspect = Auto;
        m_crop = false;
        m_loop = 0;
        if (!element.readKeyword(QStringLiteral("aspect"), aspectKeywords(), &m_aspect)
            || !element.readSwitch(QStringLiteral("crop"), &m_crop)
            || !element.readInt(QStringLiteral("loop"), &m_loop))
            return false;
        // A negative loop count is clamped, e.g. loop="-3" is stored as 0.
        m_loop = qMax(m_loop, 0);
        // A new video state has an empty url, and its layout must load again.
        if (!element.readExistingString(QStringLiteral("url"), &m_url))
            return false;
    }
    return element.readChildren();
}

bool YVideoConfig::save(QXmlStreamWriter &writer) const
{
    if (m_type == None)
        return true;
    writer.writeEmptyElement(QStringLiteral("video"));
    // Any type other than Static is written as "reference"; None has already returned above.
    writer.writeAttribute(QStringLiteral("type"),
                          m_type == Static ? QStringLiteral("static") : QStringLiteral("reference"));
    writeKeywordAttribute(writer, QStringLiteral("aspect"), aspectKeywords(), m_aspect);
    writer.writeAttribute(QStringLiteral("crop"), m_crop ? QStringLiteral("on") : QStringLiteral("off"));
    writeNumberAttribute(writer, QStringLiteral("loop"), m_loop);
    writer.writeAttribute(QStringLiteral("url"), m_url);
    return true;
}
