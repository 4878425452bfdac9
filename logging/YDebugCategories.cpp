/*
 * Defines the categories the header declares; the QtInfoMsg threshold enables info and warnings by
 * default and leaves debug lines for logging rules to turn on.
 */
#include "YDebugCategories.h"

Q_LOGGING_CATEGORY(ydmLog, "yemradisplay.ydm", QtInfoMsg)
Q_LOGGING_CATEGORY(scrollingLog, "yemradisplay.scrolling", QtInfoMsg)
Q_LOGGING_CATEGORY(timerLog, "yemradisplay.timer", QtInfoMsg)
Q_LOGGING_CATEGORY(layoutLog, "yemradisplay.layout", QtInfoMsg)
Q_LOGGING_CATEGORY(startupLog, "yemradisplay.startup", QtInfoMsg)
Q_LOGGING_CATEGORY(windowLog, "yemradisplay.window", QtInfoMsg)
Q_LOGGING_CATEGORY(watcherLog, "yemradisplay.watcher", QtInfoMsg)
Q_LOGGING_CATEGORY(logThreadLog, "yemradisplay.logthread", QtInfoMsg)
