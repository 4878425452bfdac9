#include "YSelectDialogs.h"

#include "YBackgroundSelectDialog.h"
#include "YClockSelectDialog.h"
#include "YPrompter.h"
#include "YStateConfig.h"
#include "YTriggerConfig.h"
#include "YTriggerSelectDialog.h"
#include "YVUSelectDialog.h"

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
    YBackgroundSelectDialog dialog(background, parent, colourEditable, pictureEditable, borderEditable);
    if (YPrompter::instance()->exec(&dialog) != QDialog::Accepted)
        return false;
    background = dialog.config();
    return true;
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
    YVUSelectDialog dialog(vuMeter, parent);
    if (YPrompter::instance()->exec(&dialog) != QDialog::Accepted)
        return false;
    vuMeter = dialog.config();
    return true;
}
