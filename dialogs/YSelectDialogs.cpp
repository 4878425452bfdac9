#include "YSelectDialogs.h"

#include "YBackgroundSelectDialog.h"
#include "YPrompter.h"
#include "YTriggerConfig.h"
#include "YTriggerSelectDialog.h"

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
