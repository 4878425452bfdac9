#ifndef YBLINKERCONTROL_H
#define YBLINKERCONTROL_H

#include "YVirtualControl.h"

#include <QTimer>

// Shows nothing itself: while it is the current state it asks its control to
// show, in turn, the states its configuration lists, each for the configured
// delay, and after the configured number of cycles it makes the last of them
// current.
class YBlinkerControl : public YVirtualControl
{
    Q_OBJECT

public:
    // The shortest period between two steps, whatever the configuration says.
    static constexpr int MinimumDelayMs = 50;

    YBlinkerControl(const YStateConfig &state, YStateHost *parent);

    // Showing with reset starts a new run; hiding stops the run and hides
    // the states it showed.
    void setActive(bool show, bool reset) override;
    void paintState(QPainter *painter, QPaintEvent *event) override;
    // The base items without the background item, then the blinker item.
    void addMenuItems(QMenu *menu, bool canDelete) override;

    // The configured delay with the floor applied.
    int effectiveDelay() const;

public slots:
    bool customMenuTriggered(QAction *pAction) override;
    void blinkerTick();

protected:
    bool mayBeOpaque() const override { return false; }
    // Opens the blinker dialog with the names of the control's other states.
    void changeBlinker();

private:
    QTimer m_timer;
    int m_cycle = -1;
    int m_step = -1;
    bool m_finished = false;
};

#endif
