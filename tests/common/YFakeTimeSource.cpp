/*
 * Installs itself as the global time source while it lives and puts the previous one back when
 * destroyed; advance() moves both clocks by the same amount.
 */
#include "YFakeTimeSource.h"

YFakeTimeSource::YFakeTimeSource(const QDateTime &start)
    : m_now(start)
    , m_previous(YTimeSource::instance())
{
    YTimeSource::setInstance(this);
}

YFakeTimeSource::~YFakeTimeSource()
{
    YTimeSource::setInstance(m_previous);
}

void YFakeTimeSource::advance(qint64 ms)
{
    m_now = m_now.addMSecs(ms);
    m_monotonic += ms;
}
