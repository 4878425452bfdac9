/*
 * Each default operation returns false without reading its arguments or opening anything, which is
 * what makes an uninstalled seam reject every dialog. A subclass has to override each operation it
 * wants shown, because any it leaves alone stays rejected.
 */
#include "YStateDialogs.h"

YStateDialogs::~YStateDialogs() = default;

bool YStateDialogs::editTrigger(YTriggerConfig &, QWidget *)
{
    return false;
}

// YHoleControl::changeBorder then stores nothing but still repaints.
bool YStateDialogs::editBackground(YBackgroundConfig &, QWidget *, bool, bool, bool)
{
    return false;
}

bool YStateDialogs::editFont(YFontConfig &, const YStateConfig &, bool, QWidget *)
{
    return false;
}

bool YStateDialogs::editText(YTextConfig &, bool, QWidget *)
{
    return false;
}

bool YStateDialogs::editClock(YClockConfig &, const YWidgetConfig &, const YStateConfig &, QWidget *)
{
    return false;
}

bool YStateDialogs::editData(YDataConfig &, QWidget *)
{
    return false;
}

bool YStateDialogs::editVideo(YVideoConfig &, QWidget *)
{
    return false;
}

bool YStateDialogs::editBlinker(YBlinkerConfig &, const QStringList &, QWidget *)
{
    return false;
}

bool YStateDialogs::editVUMeter(YVUMeterConfig &, QWidget *)
{
    return false;
}
