#include "YSelectDialogs.h"

#include "YBackgroundSelectDialog.h"
#include "YBlinkSelectDialog.h"
#include "YClockSelectDialog.h"
#include "YDataSelectDialog.h"
#include "YFontSelectDialog.h"
#include "YPrompter.h"
#include "YStateConfig.h"
#include "YTextSelectDialog.h"
#include "YTriggerConfig.h"
#include "YTriggerSelectDialog.h"
#include "YVUSelectDialog.h"
#include "YVideoSelectDialog.h"
#include "YVirtualControl.h"

namespace {

// Runs a dialog built over the value and its further arguments; the
// dialog's result replaces the value when it was accepted.
template<typename Dialog, typename Value, typename... Args> bool edit(Value &value, Args &&...args)
{
    Dialog dialog(value, std::forward<Args>(args)...);
    if (YPrompter::instance()->exec(&dialog) != QDialog::Accepted)
        return false;
    value = dialog.config();
    return true;
}

} // namespace

bool YSelectDialogs::editTrigger(YTriggerConfig &trigger, QWidget *parent)
{
    YTriggerSelectDialog dialog(trigger, parent);
    if (YPrompter::instance()->exec(&dialog) != QDialog::Accepted)
        return false;
    trigger.setKey(dialog.key());
    trigger.setYdmInput(dialog.ydm().first);
    trigger.setYdmValue(dialog.ydm().second);
    return true;
}

// Assigning the result gives the border the background's alpha, as every
// stored background has it, so an unedited value compares equal.
bool YSelectDialogs::editBackground(YBackgroundConfig &background, QWidget *parent, bool colourEditable,
                                    bool pictureEditable, bool borderEditable)
{
    return edit<YBackgroundSelectDialog>(background, parent, colourEditable, pictureEditable, borderEditable);
}

// The preview writes into the state widget's own configuration: only when
// the state given is that of the parent widget is there one to write into.
bool YSelectDialogs::editFont(YFontConfig &font, const YStateConfig &state, bool timerFont, QWidget *parent)
{
    auto *control = qobject_cast<YVirtualControl *>(parent);
    YStateConfig *target = control && &control->stateConfig() == &state ? &control->stateConfig() : nullptr;
    return edit<YFontSelectDialog>(font, target, timerFont, parent);
}

bool YSelectDialogs::editText(YTextConfig &text, bool format, QWidget *parent)
{
    return edit<YTextSelectDialog>(text, format, parent);
}

bool YSelectDialogs::editData(YDataConfig &data, QWidget *parent)
{
    return edit<YDataSelectDialog>(data, parent);
}

bool YSelectDialogs::editVideo(YVideoConfig &video, QWidget *parent)
{
    return edit<YVideoSelectDialog>(video, parent);
}

bool YSelectDialogs::editBlinker(YBlinkerConfig &blinker, const QStringList &states, QWidget *parent)
{
    return edit<YBlinkSelectDialog>(blinker, states, parent);
}

// The dialog edits the clock it is given, previewed in the state given.
bool YSelectDialogs::editClock(YClockConfig &clock, const YWidgetConfig &control, const YStateConfig &state,
                               QWidget *parent)
{
    YStateConfig previewed = state;
    previewed.setClock(clock);
    YClockSelectDialog dialog(control, previewed, parent);
    if (YPrompter::instance()->exec(&dialog) != QDialog::Accepted)
        return false;
    clock = dialog.config();
    return true;
}

bool YSelectDialogs::editVUMeter(YVUMeterConfig &vuMeter, QWidget *parent)
{
    return edit<YVUSelectDialog>(vuMeter, parent);
}
