/*
 * A repeating timer calls trim, which asks the GNU C library to give free heap pages back;
 * elsewhere trim does nothing.
 */
#include "YHeapTrimmer.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

YHeapTrimmer::YHeapTrimmer(QObject *parent, int intervalMs)
    : QObject(parent)
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &YHeapTrimmer::trim);
    m_timer.start();
}

void YHeapTrimmer::trim()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
