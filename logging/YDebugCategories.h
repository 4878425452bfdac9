#ifndef YDEBUGCATEGORIES_H
#define YDEBUGCATEGORIES_H

#include <QLoggingCategory>

// The program's debug lines, one category per concern. They are off by
// default, so that a running display writes nothing to stderr (which a
// service sends to the system journal); QT_LOGGING_RULES turns them on, for
// example "yemradisplay.ydm.debug=true" or "yemradisplay.*.debug=true".
// The log files do not depend on them. Warnings in these categories (a
// value that cannot be, a log writer that had to be killed) are on.

// Every received YDM output pair, as the socket and as the receiver see it.
Q_DECLARE_LOGGING_CATEGORY(ydmLog)
// The update interval a scrolling text takes.
Q_DECLARE_LOGGING_CATEGORY(scrollingLog)
// A running timer's value at every paint.
Q_DECLARE_LOGGING_CATEGORY(timerLog)
// Skipped nodes met while reading a layout; invalid values (warnings).
Q_DECLARE_LOGGING_CATEGORY(layoutLog)
// Command-line options and settings stores that were ignored.
Q_DECLARE_LOGGING_CATEGORY(startupLog)
// Pointer moves, language changes and drags of the main window.
Q_DECLARE_LOGGING_CATEGORY(windowLog)
// The checks of watched URLs.
Q_DECLARE_LOGGING_CATEGORY(watcherLog)
// The log writer's own thread; its forced stops (warnings).
Q_DECLARE_LOGGING_CATEGORY(logThreadLog)

#endif // YDEBUGCATEGORIES_H
