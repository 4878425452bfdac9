#ifndef YSELECTDIALOGS_H
#define YSELECTDIALOGS_H

#include "YStateDialogs.h"

// The state widgets' dialogs as the user sees them: each operation builds the
// real dialog over a copy of the value and runs it through the prompter.
class YSelectDialogs : public YStateDialogs
{
public:
    bool editTrigger(YTriggerConfig &trigger, QWidget *parent) override;
    bool editBackground(YBackgroundConfig &background, QWidget *parent, bool colourEditable, bool pictureEditable,
                        bool borderEditable) override;
    bool editFont(YFontConfig &font, const YStateConfig &state, bool timerFont, QWidget *parent) override;
    bool editText(YTextConfig &text, bool format, QWidget *parent) override;
    bool editData(YDataConfig &data, QWidget *parent) override;
    bool editVideo(YVideoConfig &video, QWidget *parent) override;
    bool editBlinker(YBlinkerConfig &blinker, const QStringList &states, QWidget *parent) override;
    bool editClock(YClockConfig &clock, const YWidgetConfig &control, const YStateConfig &state,
                   QWidget *parent) override;
    bool editVUMeter(YVUMeterConfig &vuMeter, QWidget *parent) override;
};

#endif // YSELECTDIALOGS_H
