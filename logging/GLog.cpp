/*
 * Keeps one process-wide CLog, created on first use and deleted by an exit handler, and forwards
 * the static GLog calls to it. Each forward marks the thread busy inside the log, holds one facade
 * mutex, fetches the log, runs an optional step first and turns any exception into a fallback
 * value. Until a file-name format is chosen explicitly or read from settings, the executable's
 * base name is put in front of the log's format, once. The printf-style log checks the filters
 * before it formats the text, and it formats with the mutex released.
 */
#include "GLog.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QMutex>
#include <QRegularExpression>

#include <cstdarg>
#include <cstdlib>

namespace {

QAtomicPointer<CLog> s_log;
// Raised once by the exit handler; from then on instance gives null rather than building a new
// log.
QAtomicInt s_destroyed;
// Read and set with the facade mutex held, by the default-name step, setFileNameFormat and
// fromSettings.
bool s_formatSettled = false;

// Lives for the whole process: a log call that comes after the exit handler
// still finds the mutex, and then no log.
QMutex &facadeMutex()
{
    static QMutex *mutex = new QMutex;
    return *mutex;
}

// Holding the mutex waits out any forward in progress; the flag goes up before the delete so no
// later call recreates the log.
void destroyLog()
{
    QMutexLocker locker(&facadeMutex());
    s_destroyed.storeRelease(1);
    delete s_log.fetchAndStoreOrdered(nullptr);
}

} // namespace

// Racing first calls may each build a log; only the one whose compare-and-set wins keeps it and
// registers the exit handler, so that runs once, and the others delete theirs.
CLog *GLog::instance()
{
    if (s_destroyed.loadAcquire())
        return nullptr;
    CLog *log = s_log.loadAcquire();
    if (log)
        return log;
    auto *created = new CLog;
    if (s_log.testAndSetOrdered(nullptr, created)) {
        std::atexit(destroyLog);
        return created;
    }
    delete created;
    return s_log.loadAcquire();
}

// /opt/app/display.bin gives the last component display.bin, then display, everything before the
// first dot.
void GLog::initDefaultFileName()
{
    // Without an application object or its file path the flag stays unset, so a later call tries
    // again.
    if (s_formatSettled || !QCoreApplication::instance())
        return;
    const QString file = QCoreApplication::applicationFilePath();
    if (file.isEmpty())
        return;
    s_formatSettled = true;
    QString base = file;
    static const QRegularExpression lastComponent(QStringLiteral("^.*[\\/\\\\]([^\\/\\\\]+)$"));
    const QRegularExpressionMatch component = lastComponent.match(base);
    if (component.hasMatch())
        base = component.captured(1);
    static const QRegularExpression stem(QStringLiteral("^([^\\.]+)(\\..*)?$"));
    const QRegularExpressionMatch withoutExtension = stem.match(base);
    if (withoutExtension.hasMatch())
        base = withoutExtension.captured(1);
    if (base.isEmpty())
        return;
    if (CLog *log = instance()) {
        QString format = QLatin1Char('\'') + base + QStringLiteral("_'") + log->fileNameFormat();
        // Dropping doubled quotes joins the prefix to a quoted literal that opens the format:
        // 'display_''log'yyyy becomes 'display_log'yyyy.
        format.replace(QLatin1String("''"), QString());
        log->setFileNameFormat(format);
    }
}

// fallback answers for a missing log or any exception; before runs under the mutex just ahead of
// the forwarded call, and the busy mark is set before locking.
#define GLOG_FORWARD(ret, fallback, name, params, args, before)                                                        \
    ret GLog::name params                                                                                              \
    {                                                                                                                  \
        try {                                                                                                          \
            CLog::BusyScope busy;                                                                                      \
            QMutexLocker locker(&facadeMutex());                                                                       \
            CLog *log = instance();                                                                                    \
            if (!log)                                                                                                  \
                return fallback;                                                                                       \
            before;                                                                                                    \
            return log->name args;                                                                                     \
        } catch (...) {                                                                                                \
            return fallback;                                                                                           \
        }                                                                                                              \
    }

// Setting the format or reading settings settles it so the name prefix never lands on top; reading
// the format, setting the level, logging and saving add the prefix first.
GLOG_FORWARD(bool, false, setPath, (const QString &path), (path), (void)0)
GLOG_FORWARD(QString, QString(), path, (), (), (void)0)
GLOG_FORWARD(bool, false, setFileNameFormat, (const QString &format), (format), s_formatSettled = true)
GLOG_FORWARD(QString, QString(), fileNameFormat, (), (), initDefaultFileName())
GLOG_FORWARD(bool, false, setDateTimeFormat, (const QString &format), (format), (void)0)
GLOG_FORWARD(QString, QString(), dateTimeFormat, (), (), (void)0)
GLOG_FORWARD(bool, false, setDelayedWrite, (bool delayed), (delayed), (void)0)
GLOG_FORWARD(bool, false, delayedWrite, (), (), (void)0)
GLOG_FORWARD(bool, false, enableStartupInfo, (bool enable), (enable), (void)0)
GLOG_FORWARD(bool, false, startupInfoEnabled, (), (), (void)0)
GLOG_FORWARD(bool, false, setTextFormat, (CLog::Format format), (format), (void)0)
GLOG_FORWARD(CLog::Format, CLog::Format(0), textFormat, (), (), (void)0)
GLOG_FORWARD(bool, false, enableThreadIDLogging, (bool enable), (enable), (void)0)
GLOG_FORWARD(bool, false, threadIDLoggingEnabled, (), (), (void)0)
GLOG_FORWARD(bool, false, setLevel, (quint32 mask), (mask), initDefaultFileName())
GLOG_FORWARD(quint32, 0, level, (), (), (void)0)
GLOG_FORWARD(bool, false, isLogging, (), (), (void)0)
GLOG_FORWARD(bool, false, log, (const QString &message), (message), initDefaultFileName())
GLOG_FORWARD(bool, false, log, (CLog::Type type, CLog::Level level, const QString &message), (type, level, message),
             initDefaultFileName())
GLOG_FORWARD(bool, false, fromSettings, (QSettings * settings, bool fillIn), (settings, fillIn), s_formatSettled = true)
GLOG_FORWARD(bool, false, toSettings, (QSettings * settings), (settings), initDefaultFileName())

#undef GLOG_FORWARD

bool GLog::log(int type, int level, const char *format, ...)
{
    try {
        CLog::BusyScope busy;
        if (!format)
            return false;
        // Nothing is formatted unless a file is written or a tap listens and the mask passes this
        // category and level; these calls lock the facade mutex themselves, so it is not held
        // here.
        if (!(isLogging() || CLog::isTapped()) || !CLog::passes(GLog::level(), type, level))
            return false;
        {
            QMutexLocker locker(&facadeMutex());
            CLog *log = instance();
            if (!log)
                return false;
            initDefaultFileName();
            if (log->isLogging())
                log->logDueStartupInfo();
        }
        // Formatting runs with no lock held; the log is then fetched again under the mutex, as the
        // exit handler may have deleted it meanwhile.
        va_list args;
        va_start(args, format);
        const QString text = QString::vasprintf(format, args);
        va_end(args);
        QMutexLocker locker(&facadeMutex());
        CLog *log = instance();
        if (!log)
            return false;
        return log->write(CLog::Type(type), CLog::Level(level), text);
    } catch (...) {
        return false;
    }
}

bool GLog::slotLog(const QString &message)
{
    return log(message);
}

bool GLog::slotLog(CLog::Type type, CLog::Level level, const QString &message)
{
    return log(type, level, message);
}

// The ints are cast to the enum types without a range check.
bool GLog::slotLog(int type, int level, const QString &message)
{
    return log(CLog::Type(type), CLog::Level(level), message);
}
