/*
 * Keeps two meter levels fed by YDM pairs and resets them on showing and on an accepted edit. It
 * draws the meter over the base state's painting. The configuration dialog may lay the meter out
 * for a preview, so changeVUMeter drops the layout whatever the dialog's outcome.
 */
#include "YVUMeterControl.h"

#include "GLog.h"
#include "YDialogBracket.h"
#include "YStateDialogs.h"
#include "YStateHost.h"

#include <QAction>
#include <QMenu>

YVUMeterControl::YVUMeterControl(const YBackgroundConfig &defaultBackground, const YStateConfig &state,
                                 YStateHost *parent)
    : YVirtualControl(defaultBackground, state, parent)
    , m_level1(state.vuMeter().min())
    , m_level2(state.vuMeter().min())
{
}

YVUMeterControl::~YVUMeterControl() = default;

void YVUMeterControl::setActive(bool show, bool reset)
{
    if (show == isActive())
        return;
    // Showing without reset keeps the last levels.
    if (show && reset) {
        m_level1 = stateConfig().vuMeter().min();
        m_level2 = m_level1;
    }
    YVirtualControl::setActive(show, reset);
}

void YVUMeterControl::ydmTrigger(short nInput, short nValue)
{
    const YVUMeterConfig &meter = stateConfig().vuMeter();
    bool changed = false;
    // Both inputs are tested, so one pair feeds both channels when they are equal.
    if (nInput == meter.ydmInput1()) {
        logState(CLog::IO, CLog::Info,
                 QStringLiteral("got YDM VUmeter value#1 (%1, %2)").arg(int(nInput)).arg(int(nValue)));
        // changed records only a real difference, so a repeated value causes no repaint.
        changed = m_level1 != nValue;
        m_level1 = nValue;
    }
    if (nInput == meter.ydmInput2()) {
        logState(CLog::IO, CLog::Info,
                 QStringLiteral("got YDM VUmeter value #2 (%1, %2)").arg(int(nInput)).arg(int(nValue)));
        changed = changed || m_level2 != nValue;
        m_level2 = nValue;
    }
    // The base class still receives every pair.
    YVirtualControl::ydmTrigger(nInput, nValue);
    if (changed)
        update();
}

void YVUMeterControl::addMenuItems(QMenu *menu, bool canDelete)
{
    if (!menu)
        return;
    YVirtualControl::addMenuItems(menu, canDelete);
    menu->addSeparator();
    addMenuAction(menu, tr("Change &VUMeter settings", "Context menu item"), ChangeVUMeter);
}

bool YVUMeterControl::customMenuTriggered(QAction *pAction)
{
    // Without a host nothing is handled, not even the base items.
    if (!checkHost())
        return false;
    uint property = 0;
    if (!menuProperty(pAction, &property) || property != ChangeVUMeter)
        return YVirtualControl::customMenuTriggered(pAction);
    logState(CLog::Interface, CLog::Info, QStringLiteral("change VUmeter context menu triggered"));
    changeVUMeter();
    return true;
}

void YVUMeterControl::changeVUMeter()
{
    {
        // The inner scope ends the bracket before the layout is dropped and the repaint is
        // requested.
        const YDialogBracket bracket(host());
        YVUMeterConfig edited = stateConfig().vuMeter();
        if (YStateDialogs::instance()->editVUMeter(edited, this)) {
            if (edited != stateConfig().vuMeter()) {
                GLog::log(CLog::Interface, CLog::Info,
                          QStringLiteral("Widget \"%1\": state \"%2\" VUmeter configuration changed")
                              .arg(controlName(), stateName()));
                setModified();
            }
            // Stored even when unchanged; only a real change marks the document modified.
            stateConfig().setVUMeter(edited);
            // The levels restart at the new minimum, so no old reading is drawn on a changed
            // scale.
            m_level1 = edited.min();
            m_level2 = edited.min();
        }
    }
    // A preview may have laid the meter out for a configuration that was
    // not kept: the next paint lays it out again, accepted or not.
    dropLayout();
    update();
}

void YVUMeterControl::paintState(QPainter *painter, QPaintEvent *event)
{
    // An inactive state paints nothing, not even its background.
    if (!isActive())
        return;
    YVirtualControl::paintState(painter, event);
    // The meter is drawn after the base, on top of it.
    renderMeter(painter, event);
}
