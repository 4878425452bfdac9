/*
 * Declares the static facade, whose calls mirror the CLog members of the same names and forward to
 * the process-wide log, plus slots that forward to the static log.
 */
#ifndef GLOG_H
#define GLOG_H

#include "CLog.h"

#include <QObject>

class QSettings;

// The one door through which the whole program logs: a static facade over the
// process-wide CLog. Every call serialises on one mutex and never throws.
class GLog : public QObject
{
    Q_OBJECT

public:
    // The shared log, built on first call; null once the exit handler has deleted it.
    static CLog *instance();

    static bool setPath(const QString &path);
    static QString path();
    static bool setFileNameFormat(const QString &format);
    static QString fileNameFormat();
    static bool setDateTimeFormat(const QString &format);
    static QString dateTimeFormat();
    static bool setDelayedWrite(bool delayed);
    static bool delayedWrite();
    static bool enableStartupInfo(bool enable);
    static bool startupInfoEnabled();
    static bool setTextFormat(CLog::Format format);
    static CLog::Format textFormat();
    static bool enableThreadIDLogging(bool enable);
    static bool threadIDLoggingEnabled();
    static bool setLevel(quint32 mask);
    static quint32 level();
    static bool isLogging();

    static bool log(const QString &message);
    static bool log(CLog::Type type, CLog::Level level, const QString &message);
    // Lets GCC and Clang check the arguments against the format: the format is parameter 3 and the
    // variadic arguments start at 4, as a static member has no implicit this.
    static bool log(int type, int level, const char *format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;

    static bool fromSettings(QSettings *settings, bool fillIn = true);
    static bool toSettings(QSettings *settings);

public slots:
    bool slotLog(const QString &message);
    bool slotLog(CLog::Type type, CLog::Level level, const QString &message);
    bool slotLog(int type, int level, const QString &message);

private:
    GLog() = delete;
    // Puts the executable's base name in front of the file-name format, once.
    static void initDefaultFileName();
};

#endif
