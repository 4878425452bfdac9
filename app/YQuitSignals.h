#ifndef YQUITSIGNALS_H
#define YQUITSIGNALS_H

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into the quit the session manager asks
// for: the windows close without a question and the event loop ends, so that
// the log is written out and closed as on any other quit. The handler only
// writes the signal's number to a socket pair; the event loop reads it. One
// object at a time; once it is gone the signals are ignored, so that one
// more cannot cut short the end of the log.
class YQuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit YQuitSignals(QObject *parent = nullptr);
    ~YQuitSignals() override;

    bool isActive() const { return m_notifier != nullptr; }

signals:
    // A signal arrived; the quit is already on its way.
    void received(int signal);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
};

#endif
