/*
 * Feeds a timer state's period from its data file and edits its configuration through the context
 * menu. watchDataFile points the watched source at the file, and the constructor's connections
 * pass each load to readTimerData, which turns the bytes into m_dataPeriod. changeTimerData
 * rereads the held bytes under the edited settings before watching the new location. The menu
 * relabels the base items as the stopped variants and adds the started ones. customMenuTriggered
 * routes these to the timer's own configuration.
 */
#include "YTimerControl.h"

#include "GLog.h"
#include "YDHelper.h"
#include "YDialogBracket.h"
#include "YStateDialogs.h"
#include "YStateHost.h"
#include "YTimerValue.h"

#include <QAction>
#include <QMenu>

void YTimerControl::watchDataFile(const QString &path)
{
    // A timer may start while hidden: its value follows the file all the time.
    m_dataSource.setSource(path.isEmpty() ? YWatchedSource::None : YWatchedSource::Direct, path);
}

void YTimerControl::readTimerData(const QByteArray &data)
{
    QString text;
    QString error;
    // A decoding error is logged, but the text obtained is still parsed.
    YDHelper::updateText(text, data, error);
    if (!error.isEmpty())
        GLog::log(CLog::IO, CLog::Error, QStringLiteral("Error fetching data file: %1").arg(error));
    const YDataConfig &config = stateConfig().timer().data();
    if (!config.filter().isEmpty()) {
        bool matched = false;
        // The filter's first capture becomes the text; without a match the whole text is parsed as
        // it is.
        text = YTimerValue::filtered(text, config.filter(), &matched);
        if (!matched)
            GLog::log(
                CLog::IO, CLog::Error,
                QStringLiteral("Error filtering data file: the regexp \"%1\" does not match").arg(config.filter()));
    }
    // Without a usable value in the text, the configured default becomes the period.
    m_dataPeriod = YTimerValue::periodFromText(text, config.unit(), config.defaultMs());
}

void YTimerControl::changeTimerData()
{
    YDialogBracket bracket(host());
    YDataConfig edited = stateConfig().timer().data();
    // A cancelled dialog leaves everything unchanged.
    if (!YStateDialogs::instance()->editData(edited, this))
        return;
    if (edited != stateConfig().timer().data()) {
        GLog::log(
            CLog::Interface, CLog::Info,
            QStringLiteral("Widget \"%1\": state \"%2\" data configuration changed").arg(controlName(), stateName()));
        setModified();
    }
    // Stored even when equal, so the document is marked modified only on a real change.
    stateConfig().timer().setData(edited);
    // Rereading the held bytes makes a new filter or unit take effect at once, without waiting for
    // a load.
    readTimerData(m_data);
    watchDataFile(edited.url());
    update();
}

void YTimerControl::addMenuItems(QMenu *menu, bool canDelete)
{
    if (!menu)
        return;
    YTextControl::addMenuItems(menu, canDelete);
    if (QAction *action = findMenuAction(menu, ChangeTrigger))
        action->setText(triggerItemText(tr("Change stop &trigger (%1, %2, %3)", "Context menu item"),
                                        tr("Change stop &trigger (none)", "Context menu item"),
                                        stateConfig().trigger()));
    if (QAction *action = findMenuAction(menu, ChangeBackground))
        action->setText(tr("Change stopped &background", "Context menu item"));
    if (QAction *action = findMenuAction(menu, ChangeFont))
        action->setText(tr("Change stopped &font", "Context menu item"));
    // Its data is switched to ChangeFormat, so customMenuTriggered handles it here on the stopped
    // text configuration instead of in the base class.
    if (QAction *action = findMenuAction(menu, ChangeText)) {
        action->setText(tr("Change stopped for&mat", "Context menu item"));
        action->setData(uint(ChangeFormat));
    }
    menu->addSeparator();
    addMenuAction(menu,
                  triggerItemText(tr("Change start t&rigger (%1, %2, %3)", "Context menu item"),
                                  tr("Change start t&rigger (none)", "Context menu item"),
                                  stateConfig().timer().trigger()),
                  ChangeStartTrigger);
    addMenuAction(menu, tr("Change started b&ackground", "Context menu item"), ChangeStartedBackground);
    addMenuAction(menu, tr("Change started f&ont", "Context menu item"), ChangeStartedFont);
    addMenuAction(menu, tr("Change started form&at", "Context menu item"), ChangeStartedFormat);
    menu->addSeparator();
    addMenuAction(menu, tr("Change timer &data", "Context menu item"), ChangeTimerData);
}

bool YTimerControl::customMenuTriggered(QAction *pAction)
{
    uint property = 0;
    // Without a host or a menu property, the base class decides.
    if (!host() || !menuProperty(pAction, &property))
        return YTextControl::customMenuTriggered(pAction);
    YTimerConfig &timer = stateConfig().timer();
    switch (property) {
    case ChangeStartTrigger:
        logState(CLog::Interface, CLog::Info, QStringLiteral("change current start trigger context menu"));
        changeTrigger(timer.trigger());
        return true;
    case ChangeStartedBackground:
        logState(CLog::Interface, CLog::Info, QStringLiteral("change started timer background context menu"));
        changeBackground(timer.background());
        return true;
    // Reached from the base class's ChangeFont item, whose data is kept.
    case ChangeFont:
        // The stopped font is the state's own: the preview must show it there.
        logState(CLog::Interface, CLog::Info, QStringLiteral("change font context menu triggered"));
        changeFont(stateConfig().font(), false);
        return true;
    case ChangeStartedFont:
        logState(CLog::Interface, CLog::Info, QStringLiteral("change started timer font context menu"));
        changeFont(timer.font(), true);
        return true;
    case ChangeFormat:
        logState(CLog::Interface, CLog::Info, QStringLiteral("change stopped timer format context menu"));
        changeText(stateConfig().text(), true);
        return true;
    case ChangeStartedFormat:
        logState(CLog::Interface, CLog::Info, QStringLiteral("change started timer format context menu"));
        changeText(timer.text(), true);
        return true;
    case ChangeTimerData:
        logState(CLog::Interface, CLog::Info, QStringLiteral("change timer data context menu"));
        changeTimerData();
        return true;
    // Everything else, including the stop trigger and stopped background items, goes to the base
    // class.
    default:
        return YTextControl::customMenuTriggered(pAction);
    }
}
