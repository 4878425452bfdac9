#ifndef YSCRIPTEDDIALOGS_H
#define YSCRIPTEDDIALOGS_H

#include "YStateDialogs.h"

#include <QStringList>
#include <functional>

// Configuration dialogs for tests, installed for their lifetime (the previous
// ones come back afterwards). Each call is recorded ("trigger",
// "background(1, 0, 1)" with the three editable flags, "font(0)" with the timer-font flag
// and "text(1)" with the format flag, "clock", "data", "video", "blinker(A, B)" with the
// offered names, "vuMeter") together with its parent; then the answer
// function of that dialog, when set, edits the value and says whether the
// user accepted. Without one the dialog is rejected.
class YScriptedDialogs : public YStateDialogs
{
public:
    YScriptedDialogs();
    ~YScriptedDialogs() override;

    bool editTrigger(YTriggerConfig &trigger, QWidget *parent) override;
    bool editBackground(YBackgroundConfig &background, QWidget *parent, bool colourEditable, bool pictureEditable,
                        bool borderEditable) override;
    bool editFont(YFontConfig &font, const YStateConfig &state, bool timerFont, QWidget *parent) override;
    bool editText(YTextConfig &text, bool format, QWidget *parent) override;
    bool editClock(YClockConfig &clock, const YWidgetConfig &control, const YStateConfig &state,
                   QWidget *parent) override;
    bool editData(YDataConfig &data, QWidget *parent) override;
    bool editVideo(YVideoConfig &video, QWidget *parent) override;
    bool editBlinker(YBlinkerConfig &blinker, const QStringList &states, QWidget *parent) override;
    bool editVUMeter(YVUMeterConfig &vuMeter, QWidget *parent) override;

    QStringList calls;
    QWidget *lastParent = nullptr;

    std::function<bool(YTriggerConfig &)> trigger;
    std::function<bool(YBackgroundConfig &)> background;
    std::function<bool(YFontConfig &, const YStateConfig &)> font;
    std::function<bool(YTextConfig &)> text;
    std::function<bool(YClockConfig &, const YWidgetConfig &, const YStateConfig &)> clock;
    std::function<bool(YDataConfig &)> data;
    std::function<bool(YVideoConfig &)> video;
    std::function<bool(YBlinkerConfig &, const QStringList &)> blinker;
    std::function<bool(YVUMeterConfig &, QWidget *)> vuMeter;

private:
    void record(const QString &call, QWidget *parent);

    YStateDialogs *m_previous;
};

#endif
