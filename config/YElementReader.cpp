/*
 * Wraps a stream reader that stands on one element's start tag and reads that element in a fixed
 * order. Its attributes go first, through typed readers that share readParsed. Its text or its
 * children follow, through readContent or readChildren, which hands known children to callbacks
 * and skips the rest. Every failure is raised on the shared QXmlStreamReader with a translated
 * message naming the element and the current line, so callers only pass false upward. Attributes
 * come from the token the reader currently stands on, so it must not be advanced before they are
 * read.
 */
#include "YElementReader.h"

#include "YDebugCategories.h"

#include <QDebug>

#include <algorithm>

YElementReader::YElementReader(QXmlStreamReader &reader, const QString &element)
    : m_reader(reader)
    , m_element(element)
{
}

bool YElementReader::isGiven(const QString &attribute) const
{
    // An attribute written as empty reads as absent here, so an optional one keeps the field's
    // value and a required one raises the missing error.
    return !m_reader.attributes().value(attribute).isEmpty();
}

bool YElementReader::exists(const QString &attribute) const
{
    return m_reader.attributes().hasAttribute(attribute);
}

QString YElementReader::value(const QString &attribute) const
{
    return m_reader.attributes().value(attribute).toString();
}

bool YElementReader::raise(const QString &message)
{
    // Always returns false, so each raise helper can end a read in a single return statement.
    m_reader.raiseError(message);
    return false;
}

bool YElementReader::raiseMissing(const QString &attribute)
{
    // The line number is that of the token the reader stands on, which is the element's start tag
    // while attributes are read.
    return raise(tr("Error at line #%1: missing <%2> required attribute \"%3\"", "Error messages")
                     .arg(QString::number(m_reader.lineNumber()), m_element, attribute));
}

bool YElementReader::raiseInvalid(const QString &attribute, const QString &value)
{
    return raise(tr("Error at line #%1: invalid <%2> attribute value: %3=\"%4\"", "Error messages")
                     .arg(QString::number(m_reader.lineNumber()), m_element, attribute, value));
}

bool YElementReader::raiseInvalidApplication(const QString &value)
{
    return raise(
        tr("Error at line #%1: invalid <%2> attribute value: %3=\"%4\" (should be \"YemraDisplay\")", "Error messages")
            .arg(QString::number(m_reader.lineNumber()), m_element, QStringLiteral("application"), value));
}

bool YElementReader::raiseUnreadableVersion(const QString &value)
{
    return raise(tr("Error at line #%1: cannot read <%2> version %3", "Error messages")
                     .arg(QString::number(m_reader.lineNumber()), m_element, value));
}

bool YElementReader::raiseInvalidContent(const QString &text)
{
    return raise(tr("Error at line #%1: invalid <%2> value: %3\"", "Error messages")
                     .arg(QString::number(m_reader.lineNumber()), m_element, text));
}

namespace {

// A stream read from UTF-16 or UTF-7 may hold a half of a surrogate pair,
// which no XML file can store: such text is refused, and quoted with the
// replacement character in its place.
QString quotable(const QString &text)
{
    QString quoted = text;
    for (int i = 0; i < quoted.size(); ++i) {
        if (quoted.at(i).isHighSurrogate() && i + 1 < quoted.size() && quoted.at(i + 1).isLowSurrogate())
            ++i;
        else if (quoted.at(i).isSurrogate())
            quoted[i] = QChar::ReplacementCharacter;
    }
    return quoted;
}

} // namespace

bool YElementReader::readParsed(const QString &attribute, Presence presence, OnInvalid onInvalid,
                                const std::function<bool(const QString &)> &parse, bool quoteLowerCase)
{
    // When the attribute is not given, an optional one succeeds with the field untouched and a
    // required one ends in the missing-attribute error.
    if (!isGiven(attribute))
        return presence == Optional || raiseMissing(attribute);
    const QString text = value(attribute);
    // Text that is not valid UTF-16 is refused even under IgnoreValue, before parse can see it.
    if (!text.isValidUtf16())
        return raiseInvalid(attribute, quotable(text));
    // Each parser writes the field only on success, so IgnoreValue leaves an unreadable value's
    // field as it was and still reports success.
    if (parse(text) || onInvalid == IgnoreValue)
        return true;
    // Keyword and flag readers pass quoteLowerCase, so a refused type="Sphere" is quoted in the
    // message as "sphere".
    return raiseInvalid(attribute, quoteLowerCase ? text.toLower() : text);
}

bool YElementReader::readString(const QString &attribute, QString *field, Presence presence)
{
    return readParsed(attribute, presence, RaiseError, [field](const QString &text) {
        *field = text;
        return true;
    });
}

bool YElementReader::readExistingString(const QString &attribute, QString *field)
{
    // Unlike readString, presence alone counts here: url="" is taken as the empty string, while a
    // missing attribute raises.
    if (!exists(attribute))
        return raiseMissing(attribute);
    const QString text = value(attribute);
    if (!text.isValidUtf16())
        return raiseInvalid(attribute, quotable(text));
    *field = text;
    return true;
}

bool YElementReader::readInt(const QString &attribute, int *field, Presence presence, OnInvalid onInvalid)
{
    // A number parseIntAttribute refuses leaves the field unchanged; readParsed then raises or,
    // under IgnoreValue, reports success.
    return readParsed(attribute, presence, onInvalid, [field](const QString &text) {
        bool ok = false;
        const int number = parseIntAttribute(&ok, text);
        if (ok)
            *field = number;
        return ok;
    });
}

bool YElementReader::readUInt(const QString &attribute, int *field, Presence presence, OnInvalid onInvalid)
{
    return readParsed(attribute, presence, onInvalid, [field](const QString &text) {
        bool ok = false;
        const int number = parseUIntAttributeAsInt(&ok, text);
        if (ok)
            *field = number;
        return ok;
    });
}

bool YElementReader::readColor(const QString &attribute, QColor *field, Presence presence)
{
    return readParsed(attribute, presence, RaiseError, [field](const QString &text) {
        bool ok = false;
        const QColor colour = parseColorAttribute(&ok, text);
        if (ok)
            *field = colour;
        return ok;
    });
}

bool YElementReader::readKeyword(const QString &attribute, const YKeywordTable &table, int *field, Presence presence)
{
    // The table is captured by reference, which holds because readParsed runs the parser before
    // returning.
    return readParsed(
        attribute, presence, RaiseError,
        [field, &table](const QString &text) {
            bool ok = false;
            const int keyword = parseKeywordAttribute(&ok, text, table);
            if (ok)
                *field = keyword;
            return ok;
        },
        true);
}

namespace {

// Adapts a flag-style parser into readParsed's callback, writing the field only when the parser
// reports success.
std::function<bool(const QString &)> boolParser(bool (*parser)(bool *, const QString &), bool *field)
{
    return [parser, field](const QString &text) {
        bool ok = false;
        const bool flag = parser(&ok, text);
        if (ok)
            *field = flag;
        return ok;
    };
}

} // namespace

bool YElementReader::readFlag(const QString &attribute, bool *field, Presence presence)
{
    return readParsed(attribute, presence, RaiseError, boolParser(parseFlagAttribute, field), true);
}

bool YElementReader::readEnabled(const QString &attribute, bool *field)
{
    return readParsed(attribute, Optional, RaiseError, boolParser(parseEnabledAttribute, field), true);
}

bool YElementReader::readSwitch(const QString &attribute, bool *field)
{
    return readParsed(attribute, Optional, RaiseError, boolParser(parseSwitchAttribute, field), true);
}

void YElementReader::readTruth(const QString &attribute, bool *field)
{
    // No error is ever raised: an absent or empty attribute leaves the field as it was, and any
    // other value sets it to whether it is a truth word.
    if (isGiven(attribute))
        *field = isTruthWord(value(attribute));
}

bool YElementReader::readContent(QString *field)
{
    // readElementText consumes the end tag; an error it leaves, such as one for a nested element,
    // is passed up without a second message.
    const QString text = m_reader.readElementText();
    if (m_reader.hasError())
        return false;
    if (!text.isValidUtf16())
        return raiseInvalidContent(quotable(text));
    *field = text;
    return true;
}

bool YElementReader::readChildren(std::initializer_list<Child> children)
{
    // The reader stands on this element's start tag, counted as depth 1; depth 2 is a direct
    // child, and reaching 0 means this element's own end tag was consumed.
    int depth = 1;
    while (!m_reader.atEnd()) {
        m_reader.readNext();
        if (m_reader.isEndElement()) {
            if (--depth == 0)
                break;
        } else if (m_reader.isStartElement()) {
            ++depth;
            // An element without known children reports everything inside it.
            if (depth != 2 && children.size() != 0)
                continue;
            // Names are lowered before matching, so <Background> in the file matches the child
            // "background".
            const QString name = m_reader.name().toString().toLower();
            const auto child = std::find_if(children.begin(), children.end(),
                                            [&name](const Child &known) { return name == QLatin1String(known.name); });
            if (depth == 2 && child != children.end()) {
                // The child's reader consumes through its own end tag, so that end tag is never
                // seen here and the depth it added is taken back by hand.
                if (!child->read())
                    return false;
                --depth;
            } else {
                // An unknown direct child is only logged; the loop then walks through its
                // contents, and their start and end tags keep the depth count right.
                qCDebug(layoutLog, "Skip unknown node <%s> in <%s> at line %lld",
                        qPrintable(m_reader.name().toString()), qPrintable(m_element),
                        static_cast<long long>(m_reader.lineNumber()));
            }
        }
    }
    // The loop can also stop at the stream's end, so success is judged from the reader's error
    // state.
    return succeeded();
}
