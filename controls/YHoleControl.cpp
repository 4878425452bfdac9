/*
 * Keeps a control state transparent. Its background gets a transparent colour and no picture when
 * the state is built and again after each border edit, so only the border can differ from a hole.
 * The context menu's background item is relabelled and routed to changeBorder, which edits through
 * the state dialogs seam, stores the result, marks the control modified and relayouts when the
 * border width changes.
 */
#include "YHoleControl.h"

#include "GLog.h"
#include "YDialogBracket.h"
#include "YStateDialogs.h"
#include "YStateHost.h"

#include <QAction>
#include <QMenu>

// The transparent background is set before the base composes it, so no
// picture of the state is ever watched or fetched.
YHoleControl::YHoleControl(const YStateConfig &state, YStateHost *parent)
    : YVirtualControl(YBackgroundConfig(), holeState(state), parent)
{
}

YBackgroundConfig YHoleControl::holeBackground(const YBackgroundConfig &background)
{
    YBackgroundConfig hole = background;
    hole.setColor(QColor(Qt::transparent));
    hole.setImage(YImageConfig(YImageConfig::None, YImageConfig::Centered));
    return hole;
}

// Copies the whole state and replaces only its background.
YStateConfig YHoleControl::holeState(const YStateConfig &state)
{
    YStateConfig hole = state;
    hole.setBackground(holeBackground(state.background()));
    return hole;
}

void YHoleControl::addMenuItems(QMenu *menu, bool canDelete)
{
    YVirtualControl::addMenuItems(menu, canDelete);
    if (QAction *action = findMenuAction(menu, ChangeBackground))
        action->setText(tr("Change &border", "Context menu item"));
}

bool YHoleControl::customMenuTriggered(QAction *pAction)
{
    uint property = 0;
    // Every item except the background one goes to the base unchanged.
    if (!menuProperty(pAction, &property) || property != ChangeBackground)
        return YVirtualControl::customMenuTriggered(pAction);
    logState(CLog::Interface, CLog::Info, QStringLiteral("change hole border context menu triggered"));
    changeBorder();
    // Counts as handled only while the control still has a host once the dialog is over.
    return host() != nullptr;
}

void YHoleControl::changeBorder()
{
    if (!checkHost())
        return;
    const YDialogBracket bracket(host());
    YBackgroundConfig edited = stateConfig().background();
    // Only the border is editable: the colour flag and picture flag are both false.
    if (YStateDialogs::instance()->editBackground(edited, this, false, false, true)) {
        // The hole's colour and picture are forced again, so whatever the dialog returns can only
        // change the border.
        edited = holeBackground(edited);
        if (edited != stateConfig().background()) {
            GLog::log(CLog::Interface, CLog::Info,
                      QStringLiteral("Widget \"%1\": state \"%2\" Hole border configuration changed")
                          .arg(controlName(), stateName()));
            setModified();
        }
        // The old width is read before the store, because only a width change alters the layout.
        const int oldWidth = stateConfig().background().border().width();
        stateConfig().setBackground(edited);
        // The new border shows at once, as for any other state's background.
        updateBackground(true);
        if (edited.border().width() != oldWidth)
            updateLayout();
    }
    // Repaints even when the dialog was rejected.
    update();
}
