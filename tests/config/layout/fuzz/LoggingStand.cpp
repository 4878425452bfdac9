// The logging service the layout calls, standing in for the logging library
// so the fuzz target builds from the layout's sources alone.
#include "GLog.h"

bool GLog::log(CLog::Type, CLog::Level, const QString &)
{
    return true;
}
