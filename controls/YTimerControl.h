#ifndef YTIMERCONTROL_H
#define YTIMERCONTROL_H

#include "YTextControl.h"

#include <QByteArray>

class QTimer;

// A counting-up or countdown timer shown as text, with a stopped look (the
// state's background, font and format) and a started look (the timer's).
// The state's trigger stops it and the timer's start trigger starts it; the
// period comes from the default value, a watched data file or a YDM value.
// A run is measured on the monotonic clock of the time source.
class YTimerControl : public YTextControl
{
    Q_OBJECT

public:
    YTimerControl(const YBackgroundConfig &defaultBackground, const YFontConfig &defaultFont, const YStateConfig &state,
                  YStateHost *parent);
    ~YTimerControl() override;

    void setActive(bool show, bool reset) override;
    void updateBackground(bool noUpdate) override;
    void addMenuItems(QMenu *menu, bool canDelete) override;
    bool updateTextConfig(bool force) override;
    void updateFont(bool noUpdate) override;
    QString formatText() override;

    bool isStarted() const { return m_started; }
    int period() const { return m_period; }

    void startTimer();
    void stopTimer();
    void watchDataFile(const QString &path);
    void readTimerData(const QByteArray &data);
    void changeTimerData();

public slots:
    void timerTick();
    bool customMenuTriggered(QAction *pAction) override;
    void keyTrigger(const QString &strKey) override;
    void ydmTrigger(short nInput, short nValue) override;

private:
    // The value shown now; ends the run when it is over.
    qint64 currentValue(bool *over) const;

    bool m_started = false;
    int m_period;
    int m_dataPeriod;
    qint64 m_startMs = 0;
    qint64 m_endMs = 0;
    // Counts runs, so that a queued end meant for one run cannot stop the next.
    quint64 m_run = 0;
    QTimer *m_timer;
    YWatchedSource m_dataSource{watcher(), fetcher(), YWatchedSource::Contents,      QStringLiteral("data file"),
                                QString(), QString(), [this] { return logPrefix(); }};
    QByteArray m_data;
};

#endif // YTIMERCONTROL_H
