/*
 * Keeps autostart entries as .desktop files in one folder, one file per kind and entry name. The
 * file name comes from a SHA-1 hex digest of the entry name, so any name fits. set builds the
 * whole entry text and hands it to YFileWriter. That text holds the Exec line (each argument
 * quoted, then escaped as a string value), the current folder as Path, and the entry name and kind
 * in extra keys. contains and remove only derive the file name, so an entry is found by kind and
 * name alone. set and remove clear errorString when they start and fill it when they fail.
 */
#include "YDesktopAutostart.h"

#include "YFileWriter.h"
#include "YRegistryPath.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {
// Characters that make an argument need quotes in an Exec line.
const QString Reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

QString quoteArgument(const QString &argument)
{
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || Reserved.contains(c);
    QString text;
    for (const QChar c : argument) {
        if (quote
            && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')))
            text += QLatin1Char('\\');
        text += c;
        if (c == QLatin1Char('%'))
            text += QLatin1Char('%');
    }
    return quote ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}
}

YDesktopAutostart::YDesktopAutostart(const QString &folder)
    : m_folder(folder.isEmpty() ? YRegistryPath::configRoot() + QStringLiteral("/autostart") : folder)
{
}

QString YDesktopAutostart::fileName(Kind kind, const QString &name) const
{
    // The digest keeps the file name a fixed 40 hex digits long, whatever the length or characters
    // of the entry name; the same name always maps to the same file.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex();
    return m_folder + (kind == Run ? QStringLiteral("/yemradisplay-run-") : QStringLiteral("/yemradisplay-runonce-"))
           + QString::fromLatin1(digest) + QStringLiteral(".desktop");
}

bool YDesktopAutostart::contains(Kind kind, const QString &name) const
{
    return QFile::exists(fileName(kind, name));
}

bool YDesktopAutostart::set(Kind kind, const QString &name, const QStringList &arguments)
{
    m_errorString.clear();
    if (!QDir().mkpath(m_folder)) {
        m_errorString = QCoreApplication::translate("YFileWriter", "Cannot create the folder \"%1\"", "Error messages")
                            .arg(m_folder);
        return false;
    }
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=YemraDisplay\n");
    // Quoting runs first and escapeValue second, so a backslash added by quoting is doubled again.
    // Example: the argument a\b becomes "a\\b" from quoting and "a\\\\b" in the file.
    text += QStringLiteral("Exec=") + escapeValue(execLine(arguments)) + QLatin1Char('\n');
    // Relative names in the settings and the layout are found from the folder the program was started from.
    text += QStringLiteral("Path=") + escapeValue(QDir::currentPath()) + QLatin1Char('\n');
    // The digest cannot be turned back into the name, so the name is written into the entry
    // itself.
    text += QStringLiteral("X-YemraDisplay-Entry=") + escapeValue(name) + QLatin1Char('\n');
    text += QStringLiteral("X-YemraDisplay-Kind=") + (kind == Run ? QStringLiteral("Run") : QStringLiteral("RunOnce"))
            + QLatin1Char('\n');
    return YFileWriter::write(fileName(kind, name), text.toUtf8(), &m_errorString);
}

bool YDesktopAutostart::remove(Kind kind, const QString &name)
{
    QFile file(fileName(kind, name));
    m_errorString.clear();
    // Removing an entry that has no file counts as success and leaves no error.
    if (!file.exists() || file.remove())
        return true;
    m_errorString = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
    return false;
}

QString YDesktopAutostart::execLine(const QStringList &arguments)
{
    QStringList quoted;
    for (const QString &argument : arguments)
        quoted << quoteArgument(argument);
    return quoted.join(QLatin1Char(' '));
}

QString YDesktopAutostart::escapeValue(const QString &text)
{
    QString value;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            value += QStringLiteral("\\\\");
            break;
        case '\n':
            value += QStringLiteral("\\n");
            break;
        case '\t':
            value += QStringLiteral("\\t");
            break;
        case '\r':
            value += QStringLiteral("\\r");
            break;
        default:
            value += c;
        }
    }
    // Only a leading space needs the \s escape; spaces further in are kept. Example: " x" becomes
    // "\sx".
    if (value.startsWith(QLatin1Char(' ')))
        value.replace(0, 1, QStringLiteral("\\s"));
    return value;
}
