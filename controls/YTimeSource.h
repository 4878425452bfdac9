#ifndef YTIMESOURCE_H
#define YTIMESOURCE_H

#include "YSeam.h"

#include <QDateTime>

// Where the display reads the time: the local date and time shown by clocks
// and a monotonic millisecond count for ages and periods (the picture cache's
// expiry, running timers). Tests install a source they step by hand.
class YTimeSource : public YSeam<YTimeSource>
{
public:
    virtual ~YTimeSource();

    // QDateTime::currentDateTime().
    virtual QDateTime now() const;
    // Milliseconds from an arbitrary start; never goes back.
    virtual qint64 monotonicMs() const;
};

#endif
