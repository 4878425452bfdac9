#ifndef YFAKETIMESOURCE_H
#define YFAKETIMESOURCE_H

#include "YTimeSource.h"

// A clock for tests, installed for its lifetime (the previous source comes
// back afterwards). It stands still until set or advanced; advancing moves
// the date-time and the monotonic count together.
class YFakeTimeSource : public YTimeSource
{
public:
    explicit YFakeTimeSource(const QDateTime &start = QDateTime(QDate(2026, 1, 15), QTime(12, 0)));
    ~YFakeTimeSource() override;

    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_monotonic; }

    // Sets the date-time only; the monotonic count never goes back.
    void setNow(const QDateTime &now) { m_now = now; }
    void advance(qint64 ms);

private:
    QDateTime m_now;
    qint64 m_monotonic = 1000000;
    YTimeSource *m_previous;
};

#endif
