/*
 * Builds the autostart entry for a settings store: its name, taken from the settings format and
 * store name, and the command that restarts the program with those settings. write and applyRun
 * put it into a YAutostartStore, under Run for a start every time and under RunOnce only for
 * IfRunning with a session id.
 */
#include "YRestartEntry.h"

#include "YAutostartStore.h"
#include "YPlatform.h"
#include "YSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QSettings>

namespace {
const int MaxNameLength = 255;
}

QString YRestartEntry::name(int format, const QString &storeName)
{
    QString entry = QString::number(format) + storeName;
    entry.remove(QRegularExpression(QStringLiteral("[\\\\/]")));
    if (entry.size() > MaxNameLength)
        entry.remove(1, entry.size() - MaxNameLength);
    return entry;
}

QString YRestartEntry::name(const QSettings *settings)
{
    // An INI file names its entry as it did before it had a writer of its own.
    const int format = settings->format() == QSettings::NativeFormat ? QSettings::NativeFormat : QSettings::IniFormat;
    return name(format, YSettingsStore::name(settings));
}

QStringList YRestartEntry::arguments(const QString &program, const QSettings *settings)
{
    QString location = YSettingsStore::name(settings);
    QStringList command(program);
    // For native settings the store name becomes a backslash path without a leading backslash,
    // after -registry; e.g. "/A/B" gives "-registry A\B".
    if (settings->format() == QSettings::NativeFormat) {
        location.replace(QLatin1Char('/'), QLatin1Char('\\'));
        if (location.startsWith(QLatin1Char('\\')))
            location.remove(0, 1);
        command << QStringLiteral("-registry");
    }
    return command << location;
}

bool YRestartEntry::write(YAutostartStore &store, const QSettings *settings, int autoStart, const QString &sessionId,
                          const QString &program)
{
    const QString entry = name(settings);
    // Each step is taken even when one before failed.
    bool written = store.remove(YAutostartStore::RunOnce, entry);
    // The call comes before && so that it runs even when written is already false.
    written = applyRun(store, settings, autoStart, program) && written;
    if (autoStart == IfRunning && !sessionId.isNull())
        written = store.set(YAutostartStore::RunOnce, entry, arguments(program, settings)) && written;
    return written;
}

bool YRestartEntry::applyRun(YAutostartStore &store, const QSettings *settings, int autoStart, const QString &program)
{
    const QString entry = name(settings);
    // Any other autoStart value removes the Run entry.
    if (autoStart == Always || autoStart == AlwaysToo)
        return store.set(YAutostartStore::Run, entry, arguments(program, settings));
    return store.remove(YAutostartStore::Run, entry);
}

QString YRestartEntry::programPath(const QString &argument, const QString &startFolder, const QString &executable)
{
    QString path;
    // A name with a slash is taken relative to the start folder, and a bare name is looked up in
    // PATH; if neither yields an executable file, the given executable is used.
    if (argument.contains(QLatin1Char('/')))
        path = QDir::cleanPath(QDir(startFolder).absoluteFilePath(argument));
    else if (!argument.isEmpty())
        path = QStandardPaths::findExecutable(argument);
    if (!path.isEmpty() && QFileInfo(path).isExecutable())
        return path;
    path = executable;
    // Ten is the length of " (deleted)".
    if (path.endsWith(QLatin1String(" (deleted)")))
        path.chop(10);
    return path;
}

QString YRestartEntry::program()
{
    // The working folder is the start folder: the program never changes it.
    static const QString path = [] {
        const QString executable = YPlatform::executablePath();
        return programPath(QCoreApplication::arguments().value(0), QDir::currentPath(),
                           executable.isEmpty() ? QCoreApplication::applicationFilePath() : executable);
    }();
    return path;
}
