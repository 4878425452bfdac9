#ifndef YANALOGCLOCKCONTROL_H
#define YANALOGCLOCKCONTROL_H

#include "YVirtualControl.h"

#include <QTime>
#include <QTimer>

// The state widget of an analog or LED clock: keeps the time (the local time
// plus an offset in seconds read from a watched file), repaints once a second
// while it is the current state, and paints the face of its clock type.
class YAnalogClockControl : public YVirtualControl
{
    Q_OBJECT

public:
    YAnalogClockControl(const YBackgroundConfig &defaultBackground, const YStateConfig &state, YStateHost *parent);
    ~YAnalogClockControl() override;

    void setActive(bool show, bool reset) override;
    void paintState(QPainter *painter, QPaintEvent *event) override;
    void addMenuItems(QMenu *menu, bool canDelete) override;

    virtual void drawAnalogClock(QPainter *painter, QPaintEvent *event);
    virtual void drawLedClock(QPainter *painter, QPaintEvent *event);

    // The time shown: local time plus the offset, in whole seconds.
    QTime clockTime() const;

public slots:
    // Repaints when the shown second changed.
    virtual void clockTick();
    bool customMenuTriggered(QAction *pAction) override;

private:
    void changeClockLayout();
    // Watches and fetches the offset file of the clock, or stops watching.
    void watchOffsetFile(const YClockConfig &clock);
    void readOffset(const QByteArray &data);

    QTimer m_timer;
    QTime m_shownTime;
    qint32 m_offset = 0;
    // A removed or unreadable offset file leaves the offset as it was.
    YWatchedSource m_offsetSource{
        watcher(), fetcher(), YWatchedSource::Contents,      QStringLiteral("time offset file"),
        QString(), QString(), [this] { return logPrefix(); }};
};

#endif // YANALOGCLOCKCONTROL_H
