#ifndef YMESSAGEHANDLER_H
#define YMESSAGEHANDLER_H

#include "CLog.h"

#include <QString>
#include <QtGlobal>

// Qt's message handler of the program: a running display writes nothing to
// stdout or stderr. Warnings, critical messages and the plain debug lines of
// libraries (the video backend's) go to the log, as System lines for the
// program's own logging categories and Library lines for the rest. Debug
// lines of named categories, which only QT_LOGGING_RULES turns on, still go
// to stderr, and so does a fatal message, which must be seen even when there
// is no log yet. A message that comes before the log is set up, or from
// inside the log itself (a call of it, its writer thread), waits and is
// logged later from the main thread, so that the log never re-enters itself.
class YMessageHandler
{
public:
    struct Route
    {
        bool toLog = false;
        CLog::Type type = CLog::Library;
        CLog::Level level = CLog::Info;
        QString text;
    };

    // Installs the handler; what it does not log goes to the handler it replaces.
    static void install();
    // Where a message goes, and as what.
    static Route route(QtMsgType type, const char *category, const QString &message);
    // Logs the messages that waited, when the log takes lines.
    static void deliverPending();
};

#endif
