#ifndef YDEBUGCATEGORIES_H
#define YDEBUGCATEGORIES_H

#include <QLoggingCategory>

// The program's debug lines, one category per concern. They are off by
// default, so that a running display writes nothing to stderr (which a
// service sends to the system journal); QT_LOGGING_RULES turns them on, for
// example "yemradisplay.ydm.debug=true" or "yemradisplay.*.debug=true".
// The log files do not depend on them.

// Every received YDM output pair, as the socket and as the receiver see it.
Q_DECLARE_LOGGING_CATEGORY(ydmLog)
// The update interval a scrolling text takes.
Q_DECLARE_LOGGING_CATEGORY(scrollingLog)
// A running timer's value at every paint.
Q_DECLARE_LOGGING_CATEGORY(timerLog)
// Skipped nodes and invalid values met while reading a layout.
Q_DECLARE_LOGGING_CATEGORY(layoutLog)
// Command-line options and settings stores that were ignored.
Q_DECLARE_LOGGING_CATEGORY(startupLog)
// Pointer moves, language changes and drags of the main window.
Q_DECLARE_LOGGING_CATEGORY(windowLog)
// The checks of watched URLs.
Q_DECLARE_LOGGING_CATEGORY(watcherLog)
// The log writer's own thread.
Q_DECLARE_LOGGING_CATEGORY(logThreadLog)

#endif // YDEBUGCATEGORIES_H
