#ifndef YDIGITALCLOCKCONTROL_H
#define YDIGITALCLOCKCONTROL_H

#include "YTextControl.h"

class QTimer;

// A digital clock: a text state whose text is a date and time format,
// applied to the current local time at every paint. While current, a
// repeating tick repaints it whenever the formatted text changes.
class YDigitalClockControl : public YTextControl
{
    Q_OBJECT

public:
    YDigitalClockControl(const YBackgroundConfig &defaultBackground, const YFontConfig &defaultFont,
                         const YStateConfig &state, YStateHost *parent);
    ~YDigitalClockControl() override;

    void setActive(bool show, bool reset) override;
    void addMenuItems(QMenu *menu, bool canDelete) override;
    QString formatText() override;

public slots:
    bool customMenuTriggered(QAction *pAction) override;
    virtual void clockTick();

private:
    QString formatAt(const QDateTime &now);
    void changeClockLayout();

    QTimer *m_timer;
    // Monotonic milliseconds before which the shown text cannot change.
    qint64 m_nextChange = 0;
};

#endif // YDIGITALCLOCKCONTROL_H
