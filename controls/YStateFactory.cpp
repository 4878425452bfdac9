/*
 * Picks the control class for one state configuration and returns a new instance built under the
 * given host. Each kind gets only the defaults it uses: only timers, digital clocks and text
 * states get the default font, and blinkers and holes get no default background.
 */
#include "YVirtualControl.h"

#include "YAnalogClockControl.h"
#include "YBlinkerControl.h"
#include "YDigitalClockControl.h"
#include "YHoleControl.h"
#include "YTimerControl.h"
#include "YVUMeterControl.h"
#include "YVideoControl.h"

// The first test that holds decides the kind: timer, clock, VU meter,
// blinker, hole, video, and text for everything else.
YVirtualControl *YVirtualControl::createControl(const YBackgroundConfig &defaultBackground,
                                                const YFontConfig &defaultFont, const YStateConfig &state,
                                                YStateHost *parent)
{
    if (state.hasTimer())
        return new YTimerControl(defaultBackground, defaultFont, state, parent);
    // This test checks the clock type before hasClock, so a clock that reaches the next test is
    // never digital and becomes the analog control.
    if (state.clock().type() == YClockConfig::Digital)
        return new YDigitalClockControl(defaultBackground, defaultFont, state, parent);
    if (state.hasClock())
        return new YAnalogClockControl(defaultBackground, state, parent);
    if (state.hasVUMeter())
        return new YVUMeterControl(defaultBackground, state, parent);
    if (state.hasBlinker())
        return new YBlinkerControl(state, parent);
    if (state.hasHole())
        return new YHoleControl(state, parent);
    if (state.hasVideo())
        return new YVideoControl(defaultBackground, state, parent);
    return new YTextControl(defaultBackground, defaultFont, state, parent);
}
