#ifndef YRESTARTENTRY_H
#define YRESTARTENTRY_H

#include <QString>
#include <QStringList>

class QSettings;
class YAutostartStore;

// The automatic-start entry that starts the display again with the same
// settings store at the next log-on.
class YRestartEntry
{
public:
    // The AutoStart setting.
    enum AutoStart { IfRunning = 0, Always = 1, AlwaysToo = 2, Never = 3 };

    // The format digit and the store's name without "\" and "/", cut to 255
    // characters by dropping characters just after the digit.
    static QString name(int format, const QString &storeName);
    static QString name(const QSettings *settings);

    // The command: the program, then "-registry" for a native store, then the
    // store's location.
    static QStringList arguments(const QString &program, const QSettings *settings);

    // Removes both entries of the store, then writes the one AutoStart asks
    // for: a Run entry for Always, a RunOnce entry for IfRunning when the
    // session has an identifier, none otherwise. False when the store failed.
    static bool write(YAutostartStore &store, const QSettings *settings, int autoStart, const QString &sessionId,
                      const QString &program);

    // Writes the Run entry when AutoStart says Always and removes it
    // otherwise, so that the setting holds without a session manager. The
    // RunOnce entry belongs to the session and is left alone. False when the
    // store failed (its errorString says why).
    static bool applyRun(YAutostartStore &store, const QSettings *settings, int autoStart, const QString &program);

    // The program an entry starts: this executable, by the path it was
    // started from (an installed program as installed, not as a link's target).
    static QString program();
    // That path from the first argument, the folder it was started in and
    // the running executable's file: a name with a folder is taken from the
    // start folder, a bare name from PATH, and the executable's file (without
    // the mark of a file replaced by an upgrade) serves when neither is found.
    static QString programPath(const QString &argument, const QString &startFolder, const QString &executable);

private:
    YRestartEntry() = delete;
};

#endif
