/*
 * Keeps one window per kind of trouble and peer. report() sends a window's first trouble out whole
 * and opens the window for one interval, and later troubles only add to its count. schedule() arms
 * a single-shot timer for the earliest window end. slotFlush() then sends one summary line for
 * each ended window that counted something and restarts it, and drops ended windows that counted
 * nothing.
 */
#include "YDMReportLimiter.h"

#include <QPointer>

#include <limits>

YDMReportLimiter::YDMReportLimiter(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &YDMReportLimiter::slotFlush);
}

void YDMReportLimiter::report(Kind kind, const QString &peer, int count, const QString &text)
{
    if (count <= 0)
        return;
    Key key(kind, peer);
    // Once MaxPeers keys are held, a new peer's report goes under one shared "other peers" key
    // instead.
    if (!m_windows.contains(key) && m_windows.size() >= MaxPeers)
        key.second = tr("other peers");
    auto window = m_windows.find(key);
    if (window != m_windows.end()) {
        window->counted += count;
        return;
    }
    // The emitted text covers one trouble, so the window counts the rest: a report of 5 leaves 4
    // to be summed up.
    m_windows.insert(key, Window{m_clock.elapsed() + m_interval, count - 1});
    schedule();
    emit message(text);
}

QString YDMReportLimiter::summary(const Key &key, int count) const
{
    // The interval is shown in seconds, e.g. 5000 ms gives "5".
    const QString seconds = QString::number(m_interval / 1000.0);
    switch (key.first) {
    case Refused:
        return tr("%1 connections from %2 refused in the last %3 s").arg(count).arg(key.second, seconds);
    case Dropped:
        return tr("%1 connections from %2 dropped in the last %3 s").arg(count).arg(key.second, seconds);
    default:
        return tr("%1 malformed frames from %2 in the last %3 s").arg(count).arg(key.second, seconds);
    }
}

// Sums up every window that ended; a window without troubles closes, so the
// next trouble of that peer is reported whole again.
void YDMReportLimiter::slotFlush()
{
    const qint64 now = m_clock.elapsed();
    QStringList lines;
    for (auto window = m_windows.begin(); window != m_windows.end();) {
        if (window->end > now) {
            ++window;
        } else if (window->counted == 0) {
            window = m_windows.erase(window);
        } else {
            lines << summary(window.key(), window->counted);
            window->counted = 0;
            window->end = now + m_interval;
            ++window;
        }
    }
    // The timer is rearmed before any line goes out, since a slot may delete the limiter.
    schedule();
    // A slot may delete us with the receiver.
    QPointer<YDMReportLimiter> self(this);
    for (const QString &line : qAsConst(lines)) {
        emit message(line);
        if (!self)
            return;
    }
}

void YDMReportLimiter::schedule()
{
    qint64 next = std::numeric_limits<qint64>::max();
    for (const Window &window : qAsConst(m_windows))
        next = qMin(next, window.end);
    if (m_windows.isEmpty())
        m_timer.stop();
    else
        m_timer.start(int(qBound<qint64>(0, next - m_clock.elapsed(), m_interval)));
}
