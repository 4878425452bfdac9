/*
 * Maps an image's type, layout and file name to and from the image element, using keyword tables
 * for type and layout. Type None means no picture: saving writes nothing, and reading skips the
 * layout and url attributes.
 */
#include "YImageConfig.h"

#include "YAttributeWriters.h"
#include "YDebugCategories.h"
#include "YElementReader.h"

#include <QDebug>

namespace {

const YKeywordTable &typeKeywords()
{
    static const YKeywordTable table = {
        {"static", YImageConfig::Static}, {"reference", YImageConfig::Reference}, {"none", YImageConfig::None}};
    return table;
}

const YKeywordTable &layoutKeywords()
{
    static const YKeywordTable table = {
        {"centered", YImageConfig::Centered}, {"tiled", YImageConfig::Tiled}, {"scaled", YImageConfig::Scaled}};
    return table;
}

} // namespace

YImageConfig::YImageConfig(int type, int layout)
    : m_type(type)
    , m_layout(layout)
{
}

bool YImageConfig::operator==(const YImageConfig &other) const
{
    if (m_type != other.m_type)
        return false;
    // Path and layout count only for a type that has a picture, so two None images are equal
    // whatever else they hold.
    switch (m_type) {
    case None:
        return true;
    case Static:
    case Reference:
        return m_path == other.m_path && m_layout == other.m_layout;
    default:
        qCWarning(layoutLog, "Invalid YImageConfig type: %d", m_type);
        return false;
    }
}

bool YImageConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("image"));
    if (!element.readKeyword(QStringLiteral("type"), typeKeywords(), &m_type, YElementReader::Required))
        return false;
    if (m_type != None) {
        // Layout stays centred when the attribute is absent.
        m_layout = Centered;
        // An empty path is a path.
        if (!element.readKeyword(QStringLiteral("layout"), layoutKeywords(), &m_layout)
            || !element.readExistingString(QStringLiteral("url"), &m_path))
            return false;
    }
    return element.readChildren();
}

bool YImageConfig::save(QXmlStreamWriter &writer) const
{
    if (m_type == None)
        return true;
    writer.writeEmptyElement(QStringLiteral("image"));
    // Any type other than Static is written as reference here.
    writer.writeAttribute(QStringLiteral("type"),
                          m_type == Static ? QStringLiteral("static") : QStringLiteral("reference"));
    writeKeywordAttribute(writer, QStringLiteral("layout"), layoutKeywords(), m_layout);
    // The url is always written, even when empty, because read requires the attribute to exist.
    writer.writeAttribute(QStringLiteral("url"), m_path);
    return true;
}
