/*
 * Registers a QSettings format named ini with its own reader and writer. toIni turns a settings
 * map into text: one section per first group, keys percent-escaped, values escaped and typed by @
 * prefixes. fromIni parses that text back line by line through nextLine, unescapedKey and
 * unescapedValue. writeFile writes through YFileWriter::writeDevice when the device is a file, and
 * keeps any failure text in a mutex-guarded global. sync clears that text before QSettings::sync
 * and reads it afterwards to return a readable reason. readFile keeps whatever it can parse and
 * never reports failure.
 */
#include "YIniFormat.h"

#include "YFileWriter.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileDevice>
#include <QMutex>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <iterator>

namespace {
// Syncs may run in any thread that owns a QSettings.
QMutex errorMutex;
// Holds only the latest failure, and is read or written only under errorMutex.
QString lastWriteError;

bool isHexDigit(uint c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The result is upper-case hex padded on the left. Examples: hex(0x20, 2) is "20" and hex(0xE9, 4)
// is "00E9".
QByteArray hex(uint value, int digits)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

// Letters, digits, "_-." stand as they are; "/" becomes "\", any other
// character %XX or %UXXXX.
QByteArray escapedKey(const QString &key)
{
    // Example: "a b/é" becomes "a%20b\%E9", and "€" (U+20AC) becomes "%U20AC".
    QByteArray result;
    for (const QChar character : key) {
        const uint c = character.unicode();
        if (c == '/')
            result += '\\';
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
                 || c == '.')
            result += char(c);
        else if (c <= 0xFF)
            result += '%' + hex(c, 2);
        else
            result += "%U" + hex(c, 4);
    }
    return result;
}

// Reverses escapedKey between from and to. A % without enough hex digits before to stays a literal
// %. Example: "a%2" keeps "%2", since the two digits would reach past the end.
QString unescapedKey(const QByteArray &data, int from, int to)
{
    QString key;
    int i = from;
    while (i < to) {
        const char c = data.at(i);
        if (c == '\\') {
            key += QLatin1Char('/');
            ++i;
            continue;
        }
        const int digits = c == '%' && i + 1 < to && data.at(i + 1) == 'U' ? 4 : 2;
        const int first = i + (digits == 4 ? 2 : 1);
        bool ok = false;
        const uint code = c == '%' && first + digits <= to ? data.mid(first, digits).toUInt(&ok, 16) : 0;
        if (ok) {
            key += QChar(code);
            i = first + digits;
        } else {
            key += QLatin1Char(c);
            ++i;
        }
    }
    return key;
}

// Control characters and anything past ASCII as escapes; quoted when the text
// holds ";", "," or "=" or begins or ends with a blank.
void appendEscaped(const QString &text, QByteArray &out)
{
    // start marks where this value begins in out, so the quoting check and the opening quote touch
    // only this value.
    const int start = out.size();
    bool quote = false;
    // After \x or \0, a hex digit would read as part of the escape.
    bool digitEscaped = false;
    for (const QChar character : text) {
        const uint c = character.unicode();
        quote = quote || c == ';' || c == ',' || c == '=';
        // Example: a NUL followed by "1" gives \0\x31, not \01, which the reader would take as one
        // octal escape. The flag stays set while hex digits follow, so each one is escaped.
        if (digitEscaped && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        digitEscaped = false;
        switch (c) {
        case 0:
            out += "\\0";
            digitEscaped = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        default:
            // Every character from 0x7F up is written as \x with the lower-case hex of its UTF-16
            // unit, so the output is plain ASCII. Examples: é is \xe9 and € is \x20ac.
            if (c <= 0x1F || c >= 0x7F) {
                out += "\\x" + QByteArray::number(c, 16);
                digitEscaped = true;
            } else {
                out += char(c);
            }
        }
    }
    // Quotes keep what the reader would change. Example: a=b is written in quotes, since "=" would
    // split the line, and so is " x", since its leading blank would be dropped.
    if (quote || (out.size() > start && (out.at(start) == ' ' || out.endsWith(' ')))) {
        out.insert(start, '"');
        out += '"';
    }
}

// Every byte, zeros too.
QString latin1(const QByteArray &bytes)
{
    // The explicit size keeps embedded zero bytes, mapping each byte to one character.
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

QString variantText(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray:
        return QStringLiteral("@ByteArray(") + latin1(value.toByteArray()) + QLatin1Char(')');
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double: {
        const QString text = value.toString();
        if (text.contains(QChar::Null))
            return QStringLiteral("@String(") + text + QLatin1Char(')');
        // Plain text beginning with @ gets a second @ so that it is not read as a typed value;
        // textVariant drops it again. Example: "@home" is written "@@home".
        return text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QStringLiteral("@Rect(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QSize:
        return QStringLiteral("@Size(%1 %2)").arg(value.toSize().width()).arg(value.toSize().height());
    case QMetaType::QPoint:
        return QStringLiteral("@Point(%1 %2)").arg(value.toPoint().x()).arg(value.toPoint().y());
    // Any other type goes through QDataStream, with each byte becoming one Latin-1 character;
    // appendEscaped later turns control and high bytes into \x escapes.
    default: {
        // A date and time keeps its time zone only in the newer stream.
        const bool dateTime = value.userType() == QMetaType::QDateTime;
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
        stream << value;
        return (dateTime ? QStringLiteral("@DateTime(") : QStringLiteral("@Variant(")) + latin1(bytes)
               + QLatin1Char(')');
    }
    }
}

// Splits the text between the opening parenthesis and the last character on single spaces; a part
// that is not a number reads as 0. Example: "@Size(3 4)" with open 5 gives 3 and 4.
QList<int> arguments(const QString &text, int open)
{
    QList<int> numbers;
    for (const QString &argument : text.mid(open + 1, text.size() - open - 2).split(QLatin1Char(' ')))
        numbers << argument.toInt();
    return numbers;
}

QVariant textVariant(const QString &text)
{
    // Text without @ is a plain string. A known @Type(...) form becomes that value, and any other
    // @ text stays a string, with one @ dropped when it was doubled.
    if (!text.startsWith(QLatin1Char('@')))
        return text;
    if (text.endsWith(QLatin1Char(')'))) {
        if (text.startsWith(QLatin1String("@ByteArray(")))
            return text.mid(11, text.size() - 12).toLatin1();
        if (text.startsWith(QLatin1String("@String(")))
            return text.mid(8, text.size() - 9);
        const bool dateTime = text.startsWith(QLatin1String("@DateTime("));
        if (dateTime || text.startsWith(QLatin1String("@Variant("))) {
            // The bytes still end with ")"; the stream reads only as many bytes as the value needs
            // and leaves it unread.
            QByteArray bytes = text.mid(dateTime ? 10 : 9).toLatin1();
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            QVariant value;
            stream >> value;
            return value;
        }
        const QList<int> numbers = arguments(text, text.indexOf(QLatin1Char('(')));
        if (text.startsWith(QLatin1String("@Rect(")) && numbers.size() == 4)
            return QRect(numbers.at(0), numbers.at(1), numbers.at(2), numbers.at(3));
        if (text.startsWith(QLatin1String("@Size(")) && numbers.size() == 2)
            return QSize(numbers.at(0), numbers.at(1));
        if (text.startsWith(QLatin1String("@Point(")) && numbers.size() == 2)
            return QPoint(numbers.at(0), numbers.at(1));
        if (text == QLatin1String("@Invalid()"))
            return QVariant();
    }
    return text.startsWith(QLatin1String("@@")) ? QVariant(text.mid(1)) : QVariant(text);
}

// A list of plain strings, or of values when an item names a type.
QVariant listVariant(const QStringList &items)
{
    // As long as all items are plain, one @ is dropped from each @@ item. As soon as one item
    // begins with a single @, the whole list is rebuilt from the original items, each read by
    // textVariant. Example: "@@a","b" gives the strings "@a","b".
    QStringList strings = items;
    for (QString &item : strings) {
        if (item.startsWith(QLatin1String("@@"))) {
            item.remove(0, 1);
        } else if (item.startsWith(QLatin1Char('@'))) {
            QVariantList values;
            for (const QString &text : items)
                values << textVariant(text);
            return values;
        }
    }
    return strings;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A value: a string, or a list when a comma stands outside quotes. Blanks
// around an unquoted item are dropped; escapes keep theirs.
QVariant unescapedValue(const QByteArray &data, int from, int to, bool utf8)
{
    // Walks the bytes once: quotes toggle inQuotes and mark the item quoted, and a comma outside
    // quotes ends an item. kept keeps chop from removing blanks that came from escapes. Example:
    // a\t , b gives "a" plus a tab, and "b": the escaped tab stays, the blank after it goes.
    QStringList items;
    bool list = false;
    QString item;
    bool itemQuoted = false;
    bool inQuotes = false;
    bool chopAtEnd = true;
    int kept = 0; // blanks before this index of the item were escaped
    int i = from;
    const auto skipBlanks = [&] {
        while (i < to && isBlank(data.at(i)))
            ++i;
        kept = item.size();
    };
    const auto chop = [&] {
        int end = item.size();
        while (!itemQuoted && end > kept
               && (item.at(end - 1) == QLatin1Char(' ') || item.at(end - 1) == QLatin1Char('\t')))
            --end;
        item.truncate(end);
    };
    // Reads further digits of the base after an \x or octal escape, starting from value, and keeps
    // only the low 16 bits. Example: \101 reads 1, then 8, then 65, giving "A".
    const auto number = [&](uint base, uint value) {
        while (i < to) {
            const char c = data.at(i);
            const uint digit =
                c >= '0' && c <= '9' ? uint(c - '0') : (isHexDigit(uchar(c)) ? uint((c | 0x20) - 'a' + 10) : base);
            if (digit >= base)
                break;
            value = value * base + digit;
            ++i;
        }
        item += QChar(ushort(value & 0xFFFF));
    };
    static const char simple[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                     {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    skipBlanks();
    while (i < to) {
        const char c = data.at(i);
        if (c == '\\') {
            // A backslash at the very end adds nothing. chopAtEnd false then keeps the blanks
            // before it: "a \" gives "a ".
            if (++i >= to) {
                chopAtEnd = false;
                break;
            }
            const char e = data.at(i++);
            const auto escape =
                std::find_if(std::begin(simple), std::end(simple), [e](const char *pair) { return pair[0] == e; });
            if (escape != std::end(simple)) {
                item += QLatin1Char((*escape)[1]);
            } else if (e == 'x') {
                if (i >= to) {
                    chopAtEnd = false;
                    break;
                }
                // \x without a following hex digit adds nothing.
                if (isHexDigit(uchar(data.at(i))))
                    number(16, 0);
            } else if (e >= '0' && e <= '7') {
                number(8, e - '0');
            } else if ((e == '\n' || e == '\r') && i < to && (data.at(i) == '\n' || data.at(i) == '\r')
                       && data.at(i) != e) {
                ++i;
            }
            kept = item.size();
        } else if (c == '"') {
            ++i;
            itemQuoted = true;
            inQuotes = !inQuotes;
            // Quotes may open and close several times within one item. Once an item has had
            // quotes, chop removes no blanks from it.
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            chop();
            list = true;
            items << item;
            item.clear();
            itemQuoted = false;
            ++i;
            skipBlanks();
        } else {
            // A plain run ends only at a backslash, quote or comma, so multi-byte UTF-8 sequences
            // are decoded whole.
            int end = i + 1;
            while (end < to && data.at(end) != '\\' && data.at(end) != '"' && data.at(end) != ',')
                ++end;
            item += utf8 ? QString::fromUtf8(data.constData() + i, end - i)
                         : QString::fromLatin1(data.constData() + i, end - i);
            i = end;
        }
    }
    if (chopAtEnd)
        chop();
    // Without a comma the single item may still be a typed @ value. With one, "a," gives two
    // items, the second empty.
    if (!list)
        return textVariant(item);
    items << item;
    return listVariant(items);
}

bool isSpace(char c)
{
    return isBlank(c) || c == '\n' || c == '\r';
}

// The next line from pos, with its first "=" outside quotes: blank space and
// comment lines are skipped; a line break or ";" outside quotes ends a line
// (a ";" begins a comment), and a backslash takes the character after it along.
bool nextLine(const QByteArray &data, int &pos, int &start, int &length, int &equals)
{
    // pos is left on the break or ";" that ended the line, and the next call skips it as blank
    // space or comment. Example: "a=1 ;x\nb=2" gives the line "a=1 " and then "b=2".
    const int size = data.size();
    bool inQuotes = false;
    equals = -1;
    start = pos;
    // Blank space and comment lines before the line.
    while (start < size && (isSpace(data.at(start)) || data.at(start) == ';')) {
        if (data.at(start) == ';') {
            while (start < size && data.at(start) != '\n' && data.at(start) != '\r')
                ++start;
        } else {
            ++start;
        }
    }
    int i = start;
    while (i < size) {
        const char c = data.at(i++);
        if (c == '=') {
            if (!inQuotes && equals < 0)
                equals = i - 1;
        } else if ((c == '\n' || c == '\r') && !inQuotes) {
            --i;
            break;
        } else if (c == '\\') {
            if (i < size) {
                const char next = data.at(i++);
                // After a backslash, both bytes of a \r\n or \n\r pair are taken, so the line goes
                // on past the break.
                if (i < size && ((next == '\n' && data.at(i) == '\r') || (next == '\r' && data.at(i) == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';' && !inQuotes) {
            --i;
            break;
        }
    }
    pos = i;
    length = i - start;
    // Blank and comment lines were skipped before start, so the length is 0 only when the data ran
    // out, which ends the caller's loop.
    return length > 0;
}

bool readFile(QIODevice &device, QSettings::SettingsMap &map)
{
    // Lines that are neither keys nor sections are skipped, as QSettings
    // does; what can be read is kept.
    map = YIniFormat::fromIni(device.readAll());
    return true;
}

bool writeFile(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QByteArray data = YIniFormat::toIni(map);
    QString error;
    auto *file = qobject_cast<QFileDevice *>(&device);
    // A file is written past its buffer, so each write and the sync are checked. Any other device
    // gets one write whose byte count is compared.
    const bool written = file ? YFileWriter::writeDevice(*file, data, &error) : device.write(data) == data.size();
    if (!written) {
        const QMutexLocker locker(&errorMutex);
        // QSettings reports only a status code, so the text is kept here for sync to find.
        lastWriteError = file ? error : device.errorString();
    }
    return written;
}
}

QSettings::Format YIniFormat::format()
{
    // The format is registered once, on the first call, and every caller gets the same value.
    static const QSettings::Format registered = QSettings::registerFormat(QStringLiteral("ini"), readFile, writeFile);
    return registered;
}

QString YIniFormat::sync(QSettings &settings)
{
    {
        const QMutexLocker locker(&errorMutex);
        lastWriteError.clear();
    }
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return QString();
    // The kept text belongs to this format only; for any other format, or when no text was kept,
    // the generic message below is used.
    const QString error = settings.format() == format() ? lastError() : QString();
    // QSettings found the file or its lock file unwritable before writing.
    return error.isEmpty() ? QCoreApplication::translate("YIniFormat", "\"%1\" or its lock file cannot be written",
                                                         "Error messages")
                                 .arg(settings.fileName())
                           : error;
}

QString YIniFormat::lastError()
{
    const QMutexLocker locker(&errorMutex);
    return lastWriteError;
}

QByteArray YIniFormat::toIni(const QSettings::SettingsMap &map)
{
    // Keys without a group in [General]; then one section a group, the rest
    // of a key's groups in its name.
    QMap<QString, QByteArray> sections;
    // Example: "a/b/c" goes into section [a] as the key b\c, and "x" goes into [General].
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const int slash = it.key().indexOf(QLatin1Char('/'));
        QByteArray &lines = sections[slash < 0 ? QString() : it.key().left(slash)];
        lines += escapedKey(it.key().mid(slash + 1)) + '=';
        const QVariant &value = it.value();
        // A one-item string list is written as plain text and reads back as a string. A one-item
        // variant list goes whole through variantText as @Variant(...), and an empty list is
        // written as @Invalid().
        if (value.userType() == QMetaType::QStringList
            || (value.userType() == QMetaType::QVariantList && value.toList().size() != 1)) {
            const QVariantList items = value.toList();
            if (items.isEmpty())
                lines += "@Invalid()";
            for (int n = 0; n < items.size(); ++n) {
                if (n > 0)
                    lines += ", ";
                appendEscaped(variantText(items.at(n)), lines);
            }
        } else {
            appendEscaped(variantText(value), lines);
        }
        lines += '\n';
    }
    QByteArray text;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        const QByteArray name = escapedKey(it.key());
        if (!text.isEmpty())
            text += '\n';
        // A group named general in any case is written as [%General], so the reader does not take
        // it for the section of keys without a group.
        if (name.isEmpty())
            text += "[General]\n";
        else if (qstricmp(name.constData(), "general") == 0)
            text += "[%General]\n";
        else
            text += '[' + name + "]\n";
        text += it.value();
    }
    return text;
}

QSettings::SettingsMap YIniFormat::fromIni(const QByteArray &data)
{
    QSettings::SettingsMap map;
    // A UTF-8 byte-order mark makes plain text read as UTF-8 and is skipped; without one, plain
    // bytes are read as Latin-1.
    const bool utf8 = data.startsWith("\xEF\xBB\xBF");
    int pos = utf8 ? 3 : 0;
    QString section;
    int start = 0;
    int length = 0;
    int equals = -1;
    while (nextLine(data, pos, start, length, equals)) {
        if (data.at(start) == '[') {
            // The section name ends at the first "]" within the line, or at the line's end when
            // there is none, and blanks around it are dropped. Example: "[ a b ] x" gives "a b".
            const int close = data.indexOf(']', start);
            const QByteArray name = (close < 0 || close >= start + length ? data.mid(start + 1, length - 1)
                                                                          : data.mid(start + 1, close - start - 1))
                                        .trimmed();
            if (qstricmp(name.constData(), "general") == 0)
                section.clear();
            else if (qstricmp(name.constData(), "%general") == 0)
                section = QString::fromLatin1(name.mid(1)) + QLatin1Char('/');
            else
                section = unescapedKey(name, 0, name.size()) + QLatin1Char('/');
            continue;
        }
        // Lines without an "=" outside quotes, and not starting with "[", are skipped.
        if (equals < 0)
            continue;
        int keyEnd = equals;
        // Blanks before "=" are not part of the key, and unescapedValue skips those after it.
        // Example: "k = v" reads the key k with the value v.
        while (keyEnd > start && isBlank(data.at(keyEnd - 1)))
            --keyEnd;
        // "=value" names no key.
        if (keyEnd == start)
            continue;
        // A later duplicate key replaces the earlier one.
        map.insert(section + unescapedKey(data, start, keyEnd), unescapedValue(data, equals + 1, start + length, utf8));
    }
    return map;
}
