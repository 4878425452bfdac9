/*
 * Builds and handles the context menu of a virtual control's state, and edits the state's trigger
 * and background through dialogs. Each menu action carries its MenuProperty as a uint in its data.
 * addMenuItems fills a menu and routes its triggered signal to the host. customMenuTriggered later
 * reads that number back and dispatches on it. changeTrigger and changeBackground edit a copy in a
 * dialog and write it into the state only when it differs, then mark the control modified and
 * refresh or signal.
 */
#include "YVirtualControl.h"

#include "GLog.h"
#include "YDialogBracket.h"
#include "YStateDialogs.h"
#include "YStateHost.h"

#include <QAction>
#include <QMenu>

// Stores the property as a plain uint so that menuProperty, which accepts only data of that exact
// type, can recover it.
QAction *YVirtualControl::addMenuAction(QMenu *menu, const QString &text, MenuProperty property)
{
    QAction *action = menu->addAction(text);
    action->setData(QVariant(uint(property)));
    return action;
}

// Returns the first action whose stored property matches, or null for a null menu or when none
// matches. Actions without uint data are skipped.
QAction *YVirtualControl::findMenuAction(QMenu *menu, MenuProperty property)
{
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        uint id = 0;
        if (menuProperty(action, &id) && id == uint(property))
            return action;
    }
    return nullptr;
}

bool YVirtualControl::menuProperty(const QAction *action, uint *property)
{
    // Data of any other type, or none, is rejected, so actions added without addMenuAction never
    // dispatch.
    if (!action || action->data().userType() != QMetaType::UInt)
        return false;
    *property = action->data().toUInt();
    return true;
}

// A trigger with neither a key nor a YDM input (-1) gets the none text. Otherwise %1 is the key,
// %2 the YDM input and %3 its value.
QString YVirtualControl::triggerItemText(const QString &format, const QString &none, const YTriggerConfig &trigger)
{
    if (trigger.key().isEmpty() && trigger.ydmInput() == -1)
        return none;
    QString key = trigger.key();
    // A menu reads '&' as a mnemonic marker, so a key "A&B" becomes "A&&B" and shows as typed.
    key.replace(QLatin1Char('&'), QLatin1String("&&"));
    return format.arg(key, QString::number(trigger.ydmInput()), QString::number(trigger.ydmValue()));
}

void YVirtualControl::addMenuItems(QMenu *menu, bool canDelete)
{
    if (!menu)
        return;
    addMenuAction(menu, tr("Rename state", "Context menu item"), RenameState);
    // The item stays in the menu but is greyed when the state may not be deleted.
    addMenuAction(menu, tr("Delete state", "Context menu item"), DeleteState)->setEnabled(canDelete);
    menu->addSeparator();
    addMenuAction(menu,
                  triggerItemText(tr("Change &trigger (%1, %2, %3)", "Context menu item"),
                                  tr("Change &trigger (none)", "Context menu item"), m_state.trigger()),
                  ChangeTrigger);
    addMenuAction(menu, tr("Change &background", "Context menu item"), ChangeBackground);
    // UniqueConnection keeps a menu filled again by a later call from reaching the host twice per
    // click.
    if (m_host)
        connect(menu, &QMenu::triggered, m_host.data(), &YStateHost::customMenuTriggered, Qt::UniqueConnection);
}

bool YVirtualControl::customMenuTriggered(QAction *pAction)
{
    if (!checkHost())
        return false;
    uint property = 0;
    // Actions without a uint property are logged with their data type and not handled.
    if (!menuProperty(pAction, &property)) {
        const int type = pAction ? pAction->data().userType() : int(QMetaType::UnknownType);
        GLog::log(CLog::Interface, CLog::Info,
                  QStringLiteral("Invalid parameter of type #%1 context menu for widget \"%2\", state \"%3\"")
                      .arg(QString::number(type), controlName(), stateName()));
        return false;
    }
    switch (property) {
    case DeleteState:
        m_host->deleteState(stateName());
        return true;
    case RenameState:
        m_host->renameState(stateName());
        return true;
    case ChangeTrigger:
        logState(CLog::Interface, CLog::Info, QStringLiteral("change trigger context menu triggered"));
        changeTrigger(m_state.trigger());
        return true;
    case ChangeBackground:
        logState(CLog::Interface, CLog::Info, QStringLiteral("change background context menu triggered"));
        changeBackground(m_state.background());
        return true;
    default:
        logState(CLog::Interface, CLog::Warn, QStringLiteral("unknown context menu property #%1").arg(property));
        return false;
    }
}

void YVirtualControl::changeTrigger(YTriggerConfig &trigger)
{
    // The bracket spans the whole edit, including the write-back after the dialog.
    const YDialogBracket bracket(host());
    // The dialog edits a copy, so a cancel leaves the trigger untouched.
    YTriggerConfig edited = trigger;
    if (!YStateDialogs::instance()->editTrigger(edited, this))
        return;
    const bool keyChanged = edited.key() != trigger.key();
    const bool ydmChanged = edited.ydmInput() != trigger.ydmInput() || edited.ydmValue() != trigger.ydmValue();
    // An accepted dialog with nothing changed neither marks the control modified nor emits
    // anything.
    if (!keyChanged && !ydmChanged)
        return;
    if (keyChanged)
        GLog::log(CLog::Interface, CLog::Info,
                  QStringLiteral("Widget \"%1\": key trigger of state \"%2\" changed from '%3' to '%4'")
                      .arg(controlName(), stateName(), trigger.key(), edited.key()));
    if (ydmChanged)
        GLog::log(CLog::Interface, CLog::Info,
                  QStringLiteral("Widget \"%1\": YDM trigger of state \"%2\" changed from (%3, %4) to (%5, %6)")
                      .arg(controlName(), stateName(), QString::number(trigger.ydmInput()),
                           QString::number(trigger.ydmValue()), QString::number(edited.ydmInput()),
                           QString::number(edited.ydmValue())));
    // The trigger is written in place, field by field, and the signals go out only once it holds
    // the new values.
    setModified();
    trigger.setKey(edited.key());
    trigger.setYdmInput(edited.ydmInput());
    trigger.setYdmValue(edited.ydmValue());
    emit triggerChanged();
    emit menuModified();
}

void YVirtualControl::changeBackground(YBackgroundConfig &background)
{
    const YDialogBracket bracket(host());
    YBackgroundConfig edited = background;
    // The state is only marked modified and redrawn when the dialog was accepted and the result
    // differs from the current background.
    if (YStateDialogs::instance()->editBackground(edited, this, true, true, true) && edited != background) {
        logState(CLog::Interface, CLog::Info, QStringLiteral("background configuration changed"));
        setModified();
        // The old border width is kept before the overwrite, because only a change of width needs
        // a new layout.
        const int oldWidth = background.border().width();
        background = edited;
        updateBackground(true);
        if (background.border().width() != oldWidth)
            updateLayout();
    }
    // Runs on cancel and on no change as well.
    update();
}
