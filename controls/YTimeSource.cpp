/*
 * Reads the wall clock for now and QElapsedTimer's monotonic reference for periods.
 */
#include "YTimeSource.h"

#include <QElapsedTimer>

YTimeSource::~YTimeSource() = default;

QDateTime YTimeSource::now() const
{
    return QDateTime::currentDateTime();
}

qint64 YTimeSource::monotonicMs() const
{
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}
