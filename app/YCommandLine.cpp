/*
 * Parses the program's arguments once, in the constructor, into a store choice with its path, an
 * optional layout file, help and version flags, and messages for arguments that are not used.
 * isLayoutFile separately tells a layout file from INI settings by its first bytes.
 */
#include "YCommandLine.h"

#include <QFile>
#include <QFileInfo>

namespace {
bool isOption(const QString &argument, const char *name)
{
    return argument.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}
}

// An option whose value is missing lets the argument after it be examined in
// its place (or the option itself when it is the last one); that argument is
// examined again in the next step.
YCommandLine::YCommandLine(const QStringList &arguments)
{
    const int count = arguments.size();
    const auto valueFollows = [&](int index) {
        // A value is any next argument that does not start with "-", so a path beginning with "-"
        // is read as an option.
        return index + 1 < count && !arguments.at(index + 1).startsWith(QLatin1Char('-'));
    };
    // i moves past j only when a value was consumed. When j was advanced over a missing value, the
    // next step starts at i + 1, which is j again: for "-newconfig -h", "-h" is examined at j and
    // again in the next step.
    for (int i = 1; i < count; ++i) {
        int j = i;
        if (isOption(arguments.at(j), "-newconfig")) {
            if (valueFollows(j)) {
                m_newConfig = arguments.at(j + 1);
                i = j + 1;
                continue;
            }
            if (j + 1 < count)
                ++j;
        }
        if (isOption(arguments.at(j), "-registry")) {
            if (valueFollows(j)) {
                QString path = arguments.at(j + 1);
                path.replace(QLatin1Char('/'), QLatin1Char('\\'));
                if (!path.startsWith(QLatin1String("HKEY_")) && !path.startsWith(QLatin1String("\\HKEY_")))
                    path.prepend(QLatin1String("HKEY_CURRENT_USER\\Software\\Tervane\\"));
                m_store = RegistryStore;
                m_path = path;
                i = j + 1;
                continue;
            }
            m_store = NativeStore;
            m_path.clear();
            if (j + 1 < count)
                ++j;
            ignoreOption(arguments.at(j));
            continue;
        }
        const QString &argument = arguments.at(j);
        if (isOption(argument, "-h") || isOption(argument, "--help")) {
            m_help = true;
        } else if (isOption(argument, "-v") || isOption(argument, "--version")) {
            m_version = true;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            ignoreOption(argument);
        } else if (m_store == NoStore) {
            m_store = IniStore;
            m_path = argument;
        } else {
            m_messages << QStringLiteral("Ignore extra argument: ") + argument;
        }
    }
}

void YCommandLine::ignoreOption(const QString &argument)
{
    m_messages << QStringLiteral("Ignore unknown option: ") + argument;
}

bool YCommandLine::isLayoutFile(const QString &path)
{
    // Only a plain file is read: a pipe could keep the start waiting.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray start = file.read(4096);
    // A UTF-8 byte order mark and leading white space are skipped, so only the first real
    // character of the first 4096 bytes decides.
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    const QByteArray text = start.trimmed();
    return text.startsWith('<');
}
