#include "YTimeSource.h"

#include <QElapsedTimer>

namespace {

YTimeSource *s_installed = nullptr;

YTimeSource &systemClock()
{
    static YTimeSource source;
    return source;
}

} // namespace

YTimeSource::~YTimeSource() = default;

YTimeSource *YTimeSource::instance()
{
    return s_installed ? s_installed : &systemClock();
}

void YTimeSource::setInstance(YTimeSource *source)
{
    s_installed = source;
}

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
