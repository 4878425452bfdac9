#ifndef YDMREPORTLIMITER_H
#define YDMREPORTLIMITER_H

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

// Keeps the log quiet while peers misbehave: per peer and kind of trouble,
// the first report goes out whole, the ones after it are counted and summed
// up in one line per interval for as long as they go on.
class YDMReportLimiter : public QObject
{
    Q_OBJECT

public:
    enum Kind {
        Malformed, // broken packets
        Refused,   // connections beyond the limit
        Dropped    // peers disconnected for what they held
    };

    static constexpr int DefaultInterval = 5000;
    // Peers remembered at once; the reports of further ones are summed up
    // together, so a crowd of addresses cannot fill the log either.
    static constexpr int MaxPeers = 256;

    explicit YDMReportLimiter(QObject *parent = nullptr);

    void setInterval(int msec) { m_interval = msec; }
    int interval() const { return m_interval; }

    // `count` troubles of `kind` from `peer`; `text` is the whole report,
    // given out when nothing was reported of them for an interval.
    void report(Kind kind, const QString &peer, int count, const QString &text);

signals:
    void message(const QString &text);

private slots:
    void slotFlush();

private:
    using Key = QPair<int, QString>;
    struct Window
    {
        qint64 end = 0;  // when the counted troubles are summed up
        int counted = 0; // troubles since the last line
    };

    QString summary(const Key &key, int count) const;
    void schedule();

    QHash<Key, Window> m_windows;
    QElapsedTimer m_clock;
    QTimer m_timer;
    int m_interval = DefaultInterval;
};

#endif
