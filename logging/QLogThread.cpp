#include "QLogThread.h"

#include "CLog.h"
#include "YDebugCategories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

namespace {
const int stopLockTimeoutMs = 1000;
const int stopLoopTimeoutMs = 5000;
const int pendingLimit = 1000;
}

QLogThread::QLogThread(CLog *log, int intervalMs)
    : m_log(log)
    , m_interval(intervalMs)
{
    moveToThread(this);
    QMutexLocker locker(&m_mutex);
    start(QThread::InheritPriority);
    m_condition.wait(&m_mutex);
}

QLogThread::~QLogThread()
{
    stop();
    // A stop from inside the loop could only end it; destroying a running
    // thread would abort the program.
    if (QThread::currentThread() != this)
        wait();
}

void QLogThread::run()
{
    CLog::BusyScope busy;
    QMutexLocker locker(&m_mutex);
    if (!m_log) {
        m_condition.wakeAll();
        return;
    }
    m_timer = new QTimer;
    const QMetaObject::Connection tick =
        connect(m_timer, &QTimer::timeout, this, &QLogThread::doFlush, Qt::DirectConnection);
    QMetaObject::Connection quitting;
    if (QCoreApplication *app = QCoreApplication::instance())
        quitting =
            connect(app, &QCoreApplication::aboutToQuit, this, &QLogThread::appTerminating, Qt::DirectConnection);
    m_timer->setSingleShot(false);
    m_timer->start(m_interval);
    m_condition.wakeAll();
    locker.unlock();

    exec();

    locker.relock();
    m_timer->stop();
    disconnect(tick);
    disconnect(quitting);
    delete m_timer;
    m_timer = nullptr;
    m_condition.wakeAll();
}

void QLogThread::doFlush()
{
    if (QThread::currentThread() != this)
        qCDebug(logThreadLog, "Wrong thread");
    if (m_log && !m_log->queueIsEmpty())
        flush();
}

void QLogThread::flush()
{
    QMutexLocker locker(&m_mutex);
    if (!m_log || !m_log->isLogging() || !m_log->delayedWrite())
        return;
    for (;;) {
        QMutexLocker fileLocker(&CLog::fileMutex());
        m_pending += m_log->takeQueue();
        if (m_pending.isEmpty())
            return;
        const int before = m_pending.size();
        if (CLog::writeLines(&m_pending, m_log->currentFile(), m_log->dateTimeFormat(), m_log->textFormat())) {
            m_notes = 0;
            m_dropped = 0;
            continue;
        }
        // The writer put its note first, before the lines it could not write.
        const QString failure = m_pending.takeFirst();
        const int written = before - m_pending.size();
        // The notes of the previous pass lead the list; a dropped-lines note
        // that reached the file has told its count.
        if (written > 0 && m_dropped > 0)
            m_dropped = 0;
        const int staleNotes = qMax(0, m_notes - written);
        m_pending.erase(m_pending.begin(), m_pending.begin() + staleNotes);
        keepNewest(failure);
        // A failed write is retried at the next tick rather than at once.
        return;
    }
}

// While the file cannot be written only the newest lines are kept, led by a
// note that counts every line lost since the last successful write and by
// the latest failure note.
void QLogThread::keepNewest(const QString &failure)
{
    if (m_pending.size() > pendingLimit) {
        const int lost = m_pending.size() - pendingLimit;
        const int stampLength = m_log->now().toString(m_log->dateTimeFormat()).length();
        m_droppedStamp = m_pending.at(lost - 1).left(stampLength);
        m_pending.erase(m_pending.begin(), m_pending.begin() + lost);
        m_dropped += lost;
    }
    m_pending.prepend(failure);
    m_notes = 1;
    if (m_dropped > 0) {
        m_pending.prepend(QStringLiteral("%1 Dropped %2 lines (could not write to log file fast enough)")
                              .arg(m_droppedStamp)
                              .arg(m_dropped));
        ++m_notes;
    }
}

void QLogThread::quit()
{
    stop();
}

void QLogThread::logAdded() { }

void QLogThread::appTerminating()
{
    stop();
}

// Writes what was taken and what is still queued, then the closing line.
// Called with the mutex held.
void QLogThread::writePending()
{
    if (!m_log)
        return;
    QMutexLocker fileLocker(&CLog::fileMutex());
    m_pending += m_log->takeQueue();
    if (m_log->isLogging() && m_log->startupInfoLogged())
        m_pending.append(
            QStringLiteral("%1 Exiting logging thread...\n").arg(m_log->now().toString(m_log->dateTimeFormat())));
    // Lines taken while logging was on are written even when it is off now;
    // without a directory they cannot be.
    if (!m_pending.isEmpty() && !m_log->path().isEmpty())
        CLog::writeLines(&m_pending, m_log->currentFile(), m_log->dateTimeFormat(), m_log->textFormat());
    // What could not be written goes back to the log, which now writes synchronously.
    m_log->requeue(m_pending);
    m_pending.clear();
}

void QLogThread::stop()
{
    if (m_stopped.exchange(true))
        return;
    CLog::BusyScope busy;

    // Synchronous writing starts only once a running pass has written its lines.
    if (!m_mutex.tryLock(stopLockTimeoutMs)) {
        if (m_log)
            m_log->setDelayedWrite(false);
        qCWarning(logThreadLog, "Timeout locking mutex to stop QLogThread");
        terminate();
        wait();
        return;
    }
    if (m_log)
        m_log->setDelayedWrite(false);
    writePending();
    if (QThread::currentThread() == this) {
        // Stopped from inside its own loop: ending the loop is all that can be done here.
        exit();
        m_mutex.unlock();
        return;
    }
    if (isRunning()) {
        exit();
        if (!m_condition.wait(&m_mutex, stopLoopTimeoutMs) && isRunning()) {
            qCWarning(logThreadLog, "Timeout stopping QLogThread");
            m_mutex.unlock();
            terminate();
            wait();
            return;
        }
    }
    m_mutex.unlock();
    wait();
}
