/*
 * Turns the raw text of an FTP LIST answer into entries. parseListing splits the bytes on line
 * feeds, and parseLine strips the line ends and tries the Unix pattern before the DOS one. Each
 * pattern yields an entry only when its date and time form a valid QDateTime, so lines with an
 * unknown month or an impossible day are skipped rather than given a wrong date. Unix lines also
 * get their permission bits, and symlinks lose their " -> target" tail.
 */
#include "YFtpListParser.h"

#include <QByteArray>
#include <QRegularExpression>

namespace {

// Returns 1 to 12 for an English three-letter month name in any case, and 0 otherwise; a 0 month
// makes the QDate invalid, and the caller then rejects the line.
int monthNumber(const QString &name)
{
    static const char *const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString lower = name.toLower();
    for (int i = 0; i < 12; ++i) {
        if (lower == QLatin1String(months[i]))
            return i + 1;
    }
    return 0;
}

// Maps the nine permission letters to bits by position; the regex guarantees exactly nine, so
// at(i) stays in range. Any letter other than '-', 'S' or 'T' sets its bit, so "rwsr-xr-T" gives
// 04750.
int unixPermissions(const QString &flags)
{
    static const int bits[9] = {YFtpEntry::ReadOwner, YFtpEntry::WriteOwner, YFtpEntry::ExeOwner,
                                YFtpEntry::ReadGroup, YFtpEntry::WriteGroup, YFtpEntry::ExeGroup,
                                YFtpEntry::ReadOther, YFtpEntry::WriteOther, YFtpEntry::ExeOther};
    int permissions = 0;
    for (int i = 0; i < 9; ++i) {
        const QChar c = flags.at(i);
        // 's' and 't' stand in the execute place for "executable and special".
        if (c != QLatin1Char('-') && c != QLatin1Char('S') && c != QLatin1Char('T'))
            permissions |= bits[i];
    }
    return permissions;
}

} // namespace

bool YFtpListParser::parseLine(const QString &line, const QDateTime &now, YFtpEntry *entry)
{
    QString text = line;
    // Splitting on '\n' leaves the '\r' of CRLF listings at the line end; it would otherwise end
    // up in the last captured name.
    while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return parseUnixLine(text, now, entry) || parseDosLine(text, entry);
}

bool YFtpListParser::parseUnixLine(const QString &line, const QDateTime &now, YFtpEntry *entry)
{
    // type, permissions (an ACL or attribute mark may follow), links, owner,
    // optional group, size, "Mon dd hh:mm" or "Mon dd yyyy", name.
    static const QRegularExpression unixLine(
        QStringLiteral("^([-dlcbps])([-rwxsStT]{9})[+@.]?\\s+\\d+\\s+(\\S+)(?:\\s+(\\S+))?\\s+(\\d+)\\s+"
                       "([A-Za-z]{3})\\s+(\\d{1,2})\\s+(?:(\\d{1,2}):(\\d{2})|(\\d{4}))\\s+(.+)$"));
    const QRegularExpressionMatch m = unixLine.match(line);
    if (!m.hasMatch())
        return false;

    // Capture groups: 1 type, 2 permissions, 3 owner, 4 group (empty when absent), 5 size, 6
    // month, 7 day, 8 and 9 hour and minute, or 10 year, then 11 name.
    const int month = monthNumber(m.captured(6));
    const int day = m.captured(7).toInt();
    QDateTime modified;
    if (m.captured(10).isEmpty()) {
        const QTime time(m.captured(8).toInt(), m.captured(9).toInt());
        // Without a year the date lies within the last year: a date ahead of
        // today (a day of slack for time zones) belongs to the year before.
        int year = now.date().year();
        QDateTime candidate(QDate(year, month, day), time);
        if (candidate > now.addDays(1))
            candidate = QDateTime(QDate(year - 1, month, day), time);
        modified = candidate;
    } else {
        // A line that gives a year carries no time, so it is set to midnight.
        modified = QDateTime(QDate(m.captured(10).toInt(), month, day), QTime(0, 0));
    }
    if (!modified.isValid())
        return false;

    const QChar type = m.captured(1).at(0);
    YFtpEntry result;
    result.name = m.captured(11);
    result.isDir = type == QLatin1Char('d');
    result.isFile = type == QLatin1Char('-');
    result.isSymLink = type == QLatin1Char('l');
    if (result.isSymLink) {
        const int arrow = result.name.indexOf(QLatin1String(" -> "));
        // Requiring arrow > 0 keeps a name that begins with " -> " from being cut to nothing.
        if (arrow > 0)
            result.name.truncate(arrow);
    }
    result.permissions = unixPermissions(m.captured(2));
    result.owner = m.captured(3);
    result.group = m.captured(4);
    result.size = m.captured(5).toLongLong();
    result.lastModified = modified;
    *entry = result;
    return true;
}

bool YFtpListParser::parseDosLine(const QString &line, YFtpEntry *entry)
{
    // "MM-dd-yy  hh:mmAM  <DIR>  name" or a size instead of <DIR>; newer
    // servers write four-digit years and 24-hour times.
    static const QRegularExpression dosLine(
        QStringLiteral("^(\\d{2})-(\\d{2})-(\\d{2}|\\d{4})\\s+(\\d{1,2}):(\\d{2})\\s*([AaPp][Mm])?\\s+"
                       "(<DIR>|\\d+)\\s+(.+)$"));
    const QRegularExpressionMatch m = dosLine.match(line);
    if (!m.hasMatch())
        return false;

    int year = m.captured(3).toInt();
    // Two-digit years below 70 go to the 2000s: "05" gives 2005 and "98" gives 1998.
    if (m.captured(3).size() == 2)
        year += year < 70 ? 2000 : 1900;
    int hour = m.captured(4).toInt();
    const QString halfDay = m.captured(6).toUpper();
    if (!halfDay.isEmpty()) {
        // With an AM/PM mark only hours 1 to 12 are valid; the modulo then maps 12AM to 0, 12PM to
        // 12 and 1PM to 13. Without a mark the hour is read as 24-hour, and an hour such as 25
        // makes the time invalid.
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + (halfDay == QLatin1String("PM") ? 12 : 0);
    }
    const QDateTime modified(QDate(year, m.captured(1).toInt(), m.captured(2).toInt()),
                             QTime(hour, m.captured(5).toInt()));
    if (!modified.isValid())
        return false;

    YFtpEntry result;
    result.name = m.captured(8);
    result.isDir = m.captured(7) == QLatin1String("<DIR>");
    result.isFile = !result.isDir;
    result.size = result.isDir ? 0 : m.captured(7).toLongLong();
    // DOS lines carry no permissions, so every entry is readable and writable by all.
    result.permissions = YFtpEntry::ReadOwner | YFtpEntry::WriteOwner | YFtpEntry::ReadGroup | YFtpEntry::WriteGroup
                         | YFtpEntry::ReadOther | YFtpEntry::WriteOther;
    if (result.isDir)
        result.permissions |= YFtpEntry::ExeOwner | YFtpEntry::ExeGroup | YFtpEntry::ExeOther;
    result.lastModified = modified;
    *entry = result;
    return true;
}

QList<YFtpEntry> YFtpListParser::parseListing(const QByteArray &listing, const QDateTime &now)
{
    QList<YFtpEntry> entries;
    // A final line feed leaves an empty last piece; it matches neither pattern and is skipped.
    const QList<QByteArray> lines = listing.split('\n');
    for (const QByteArray &line : lines) {
        YFtpEntry entry;
        if (!parseLine(QString::fromUtf8(line), now, &entry))
            continue;
        if (entry.name == QLatin1String(".") || entry.name == QLatin1String(".."))
            continue;
        entries.append(entry);
    }
    return entries;
}
