#ifndef QLOGTHREAD_H
#define QLOGTHREAD_H

#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

class CLog;
class QTimer;

// Background writer of a CLog in delayed mode: once a period it moves the
// log's queue into its own list and appends it to the current log file.
class QLogThread : public QThread
{
    Q_OBJECT

public:
    explicit QLogThread(CLog *log, int intervalMs = 1000);
    ~QLogThread() override;

public slots:
    void flush();
    void quit();
    void logAdded();

protected:
    void run() override;

private slots:
    void doFlush();
    void appTerminating();

private:
    void stop();
    void writePending();
    void keepNewest(const QString &failure);

    CLog *m_log;
    QStringList m_pending;
    QMutex m_mutex;
    QWaitCondition m_condition;
    QTimer *m_timer = nullptr;
    int m_interval;
    // Notes this writer put in front of the pending lines, and the lines lost
    // since the last successful write.
    int m_notes = 0;
    int m_dropped = 0;
    QString m_droppedStamp;
    std::atomic<bool> m_stopped{false};
};

#endif
