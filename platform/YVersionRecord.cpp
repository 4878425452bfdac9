/*
 * Holds a file's version information as a fixed part, string tables keyed by upper-cased table
 * name, and a translation list. forFile() builds one from what Linux can offer: the build's
 * version macros for the running executable, the numbers of a versioned shared-object name,
 * otherwise an empty record.
 */
#include "YVersionRecord.h"

#include "YPlatform.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {
// U.S. English, Unicode: the table a program's own record is written in.
const YVersionRecord::Translation programTranslation = {0x0409, 0x04B0};
}

bool YVersionRecord::isNull() const
{
    return !m_hasFixedInfo && m_tables.isEmpty() && m_translations.isEmpty();
}

void YVersionRecord::setFixedInfo(quint64 fileVersion, const QDateTime &fileDate)
{
    m_hasFixedInfo = true;
    m_fileVersion = fileVersion;
    m_fileDate = fileDate;
}

bool YVersionRecord::string(const QString &table, const QString &name, QString *value) const
{
    // Table names are upper-cased here and in setString, so "040904b0" and "040904B0" are one
    // table; string names stay case-sensitive.
    const auto t = m_tables.constFind(table.toUpper());
    if (t == m_tables.constEnd())
        return false;
    const auto s = t->constFind(name);
    if (s == t->constEnd())
        return false;
    *value = *s;
    return true;
}

void YVersionRecord::setString(const QString &table, const QString &name, const QString &value)
{
    // A repeated name in the same table replaces the earlier value.
    m_tables[table.toUpper()].insert(name, value);
}

void YVersionRecord::addTranslation(quint16 language, quint16 codePage)
{
    m_translations.append({language, codePage});
}

QString YVersionRecord::tableName(const Translation &translation)
{
    // E.g. language 0x0409, code page 0x04B0 give "040904B0".
    return QStringLiteral("%1%2")
        .arg(translation.language, 4, 16, QLatin1Char('0'))
        .arg(translation.codePage, 4, 16, QLatin1Char('0'))
        .toUpper();
}

quint64 YVersionRecord::packVersion(const QVector<quint16> &parts)
{
    quint64 version = 0;
    // Parts beyond the fourth are ignored. E.g. {1, 2, 3} shifts to 0x0001000200030000.
    for (int i = 0; i < 4; ++i)
        version = (version << 16) | (i < parts.size() ? parts.at(i) : 0);
    return version;
}

QString YVersionRecord::versionText(quint64 version)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(quint16(version >> 48))
        .arg(quint16(version >> 32))
        .arg(quint16(version >> 16))
        .arg(quint16(version));
}

YVersionRecord YVersionRecord::forFile(const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists())
        return YVersionRecord();
    const QString executable = YPlatform::executablePath();
    // Canonical paths compare equal through symbolic links; an unreadable executable path skips
    // this test.
    if (!executable.isEmpty() && file.canonicalFilePath() == QFileInfo(executable).canonicalFilePath())
        return program();
    // Only the file name matters from here on.
    return sharedObject(file.fileName());
}

YVersionRecord YVersionRecord::program()
{
    YVersionRecord record;
    const quint64 version = packVersion({YD_VERSION_MAJOR, YD_VERSION_MINOR, YD_VERSION_PATCH, YD_VERSION_TWEAK});
    // No file date is given, so fileDate() stays invalid.
    record.setFixedInfo(version);
    record.addTranslation(programTranslation.language, programTranslation.codePage);
    const QString table = tableName(programTranslation);
    record.setString(table, QStringLiteral("FileVersion"), versionText(version));
    record.setString(table, QStringLiteral("ProductName"), QStringLiteral(YD_PRODUCT_NAME));
    record.setString(table, QStringLiteral("CompanyName"), QStringLiteral(YD_COMPANY_NAME));
    return record;
}

YVersionRecord YVersionRecord::sharedObject(const QString &fileName)
{
    static const QRegularExpression soname(QStringLiteral("^.+\\.so((\\.\\d+)+)$"));
    const QRegularExpressionMatch match = soname.match(fileName);
    if (!match.hasMatch())
        return YVersionRecord();
    QVector<quint16> parts;
    // E.g. "libfoo.so.1.2.3" captures ".1.2.3" and yields parts {1, 2, 3}; "libfoo.so" does not
    // match and gives an empty record.
    const QStringList numbers = match.captured(1).mid(1).split(QLatin1Char('.'));
    for (int i = 0; i < 4 && i < numbers.size(); ++i) {
        bool ok = false;
        const quint16 value = numbers.at(i).toUShort(&ok);
        // A number above 65535 fails toUShort and counts as 0.
        parts.append(ok ? value : 0);
    }
    YVersionRecord record;
    record.setFixedInfo(packVersion(parts));
    return record;
}
