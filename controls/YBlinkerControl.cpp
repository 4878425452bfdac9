/*
 * Runs the blinker state. A single-shot timer calls blinkerTick, which steps through the
 * configured state names, emits showState for each and arms itself again with the floored delay.
 * After maxCycles full passes, with 0 meaning endless, it stops, marks the run finished and emits
 * triggered with the last name. showState is connected to the host's showState when there is a
 * parent, and hiding stops the timer and emits an empty name.
 */
#include "YBlinkerControl.h"

#include "GLog.h"
#include "YDialogBracket.h"
#include "YStateDialogs.h"
#include "YStateHost.h"
#include "YWidgetConfig.h"

#include <QAction>
#include <QMenu>

YBlinkerControl::YBlinkerControl(const YStateConfig &state, YStateHost *parent)
    : YVirtualControl(YBackgroundConfig(), state, parent)
{
    // Single-shot, so each tick arms the next one and a finished run simply doesn't.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &YBlinkerControl::blinkerTick);
    if (parent)
        connect(this, &YVirtualControl::showState, parent, &YStateHost::showState, Qt::UniqueConnection);
}

int YBlinkerControl::effectiveDelay() const
{
    return qMax(stateConfig().blinker().delay(), MinimumDelayMs);
}

void YBlinkerControl::blinkerTick()
{
    const YBlinkerConfig &blinker = stateConfig().blinker();
    const QStringList &states = blinker.states();
    // Nothing to show: no step, and no timer spinning for ever.
    if (states.isEmpty())
        return;
    // The step wraps and counts a cycle. With states A, B and maxCycles 2, from reset ticks show
    // A, B, A, B, and the fifth tick reaches cycle 2 and ends with triggered("B").
    if (++m_step >= states.count()) {
        ++m_cycle;
        m_step = 0;
    }
    if (blinker.maxCycles() != 0 && m_cycle >= blinker.maxCycles()) {
        m_step = -1;
        m_cycle = -1;
        m_finished = true;
        emit triggered(states.last());
        return;
    }
    emit showState(states.at(m_step));
    m_timer.start(effectiveDelay());
}

void YBlinkerControl::setActive(bool show, bool reset)
{
    if (show == isActive())
        return;
    if (show) {
        // Without reset, cycle and step keep their values and the run resumes where it stopped.
        if (reset) {
            m_cycle = 0;
            m_step = -1;
            m_finished = false;
        }
        // A run that ended stays ended until a switch starts a new one.
        if (!m_finished)
            blinkerTick();
    } else {
        m_timer.stop();
        emit showState(QString());
    }
    YVirtualControl::setActive(show, reset);
}

// Draws nothing, not even the base background.
void YBlinkerControl::paintState(QPainter *, QPaintEvent *) { }

void YBlinkerControl::addMenuItems(QMenu *menu, bool canDelete)
{
    if (!menu)
        return;
    YVirtualControl::addMenuItems(menu, canDelete);
    // The base class's background item is removed, since this control has no background to change.
    delete findMenuAction(menu, ChangeBackground);
    menu->addSeparator();
    addMenuAction(menu, tr("Change Blin&ker settings", "Context menu item"), ChangeBlinker);
}

bool YBlinkerControl::customMenuTriggered(QAction *pAction)
{
    uint property = 0;
    if (!menuProperty(pAction, &property) || property != ChangeBlinker)
        return YVirtualControl::customMenuTriggered(pAction);
    logState(CLog::Interface, CLog::Info, QStringLiteral("change blinker context menu triggered"));
    changeBlinker();
    // Reports whether a host existed; changeBlinker returns early without one.
    return host() != nullptr;
}

void YBlinkerControl::changeBlinker()
{
    if (!checkHost())
        return;
    QStringList names;
    const YWidgetConfig &control = host()->config();
    // Only states that are not blinkers are offered, so a blinker can list neither itself nor
    // another blinker.
    for (int i = 0; i < control.stateCount(); ++i) {
        if (!control.state(i).hasBlinker())
            names.append(control.state(i).name());
    }
    const YDialogBracket bracket(host());
    YBlinkerConfig edited = stateConfig().blinker();
    if (!YStateDialogs::instance()->editBlinker(edited, names, this))
        return;
    // Only a real change marks the layout modified; the edited settings are stored either way.
    if (edited != stateConfig().blinker()) {
        GLog::log(CLog::Interface, CLog::Info,
                  QStringLiteral("Widget \"%1\": state \"%2\" Blinker configuration changed")
                      .arg(controlName(), stateName()));
        setModified();
    }
    stateConfig().setBlinker(edited);
    update();
}
