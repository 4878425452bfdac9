#ifndef YHOLECONTROL_H
#define YHOLECONTROL_H

#include "YVirtualControl.h"

// A state that shows nothing but an optional border: its area is transparent,
// so that whatever lies behind the control shows through.
class YHoleControl : public YVirtualControl
{
    Q_OBJECT

public:
    YHoleControl(const YStateConfig &state, YStateHost *parent);

    // The base items, with "Change &border" in place of "Change &background".
    void addMenuItems(QMenu *menu, bool canDelete) override;

public slots:
    bool customMenuTriggered(QAction *pAction) override;

protected:
    // Opens the background dialog with only the border editable.
    void changeBorder();

private:
    // The background forced to a transparent colour and no picture.
    static YBackgroundConfig holeBackground(const YBackgroundConfig &background);
    static YStateConfig holeState(const YStateConfig &state);
};

#endif
