#ifndef YSTATEDIALOGS_H
#define YSTATEDIALOGS_H

#include "YSeam.h"

class QString;
class QStringList;
class QWidget;
class YBackgroundConfig;
class YBlinkerConfig;
class YClockConfig;
class YDataConfig;
class YFontConfig;
class YStateConfig;
class YTextConfig;
class YTriggerConfig;
class YVUMeterConfig;
class YVideoConfig;
class YWidgetConfig;

// The configuration dialogs the state widgets open. Each operation runs one
// modal dialog over a copy of the value it is given and returns whether the
// user accepted it; only then does it write the dialog's result into the
// value. Callers compare with their own copy and store the result themselves.
//
// The application installs the implementation that builds the real dialogs;
// until then, and in tests that install none, every dialog is rejected and
// nothing changes.
class YStateDialogs : public YSeam<YStateDialogs>
{
public:
    virtual ~YStateDialogs();

    // Key text and YDM pair of a trigger.
    virtual bool editTrigger(YTriggerConfig &trigger, QWidget *parent);
    // Colour, picture and border; the flags say which of them can be edited.
    virtual bool editBackground(YBackgroundConfig &background, QWidget *parent, bool colourEditable,
                                bool pictureEditable, bool borderEditable);
    // timerFont: the font is the state's timer font (the started font of a
    // timer), false for the state's own font; a preview changes that one.
    virtual bool editFont(YFontConfig &font, const YStateConfig &state, bool timerFont, QWidget *parent);
    // format: false for a text state's text, true for a clock's or timer's format.
    virtual bool editText(YTextConfig &text, bool format, QWidget *parent);
    // The preview is built from the control's and the state's configuration.
    virtual bool editClock(YClockConfig &clock, const YWidgetConfig &control, const YStateConfig &state,
                           QWidget *parent);
    virtual bool editData(YDataConfig &data, QWidget *parent);
    virtual bool editVideo(YVideoConfig &video, QWidget *parent);
    // states: the names the blinker may step through.
    virtual bool editBlinker(YBlinkerConfig &blinker, const QStringList &states, QWidget *parent);
    // The parent is the VU-meter state widget, whose configuration a preview edits.
    virtual bool editVUMeter(YVUMeterConfig &vuMeter, QWidget *parent);
};

#endif
