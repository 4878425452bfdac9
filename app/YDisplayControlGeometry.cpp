/*
 * Keeps a control's stored geometry in step with Qt's move and resize events, and builds its
 * edit-mode tooltip. Moves and resizes are written to the configuration, and mark the control
 * modified, only in edit mode (resizes also in preview). Every resize is passed on to the active
 * state widgets. The tooltip lists, for each distinct state name, the keys that start, stop or
 * select that state.
 */
#include "YDisplayControl.h"

#include "GLog.h"
#include "YVirtualControl.h"

#include <QMoveEvent>
#include <QResizeEvent>

void YDisplayControl::moveEvent(QMoveEvent *event)
{
    event->accept();
    // A position equal to the stored one is no change, so it neither logs nor sets m_modified.
    if (event->pos() == m_config.pos() || !m_editMode)
        return;
    logDisplay(CLog::Info, QStringLiteral("Widget \"%1\": moved to (%2, %3)")
                               .arg(m_config.name())
                               .arg(event->pos().x())
                               .arg(event->pos().y()));
    m_modified = true;
    m_config.move(event->pos());
}

void YDisplayControl::resizeEvent(QResizeEvent *event)
{
    event->accept();
    // The size a control first shows with is no edit: a box smaller than a
    // control can be keeps its size in the layout until the user resizes it.
    const bool first = !event->oldSize().isValid() && !m_preview;
    // Example: outside edit and preview, a first show (no valid old size) passes this test and
    // resizes the widgets, but skips the log, the flag and the resizing signal; any later resize
    // returns here.
    if (event->size() == m_config.size() || (!first && !m_editMode && !m_preview))
        return;
    if (!first) {
        logDisplay(CLog::Info, QStringLiteral("Widget \"%1\": resized to (%2, %3)")
                                   .arg(m_config.name())
                                   .arg(event->size().width())
                                   .arg(event->size().height()));
        m_modified = true;
        m_config.resize(event->size());
    }
    for (YVirtualControl *widget : qAsConst(m_states)) {
        if (widget->isActive())
            widget->resize(event->size());
    }
    if (!first)
        emit resizing(this);
}

void YDisplayControl::setEditTooltip()
{
    QString tip = m_config.name();
    for (int i = 0; i < m_config.stateCount(); ++i) {
        // States sharing a name share one widget, so only the first index of each name adds lines.
        if (!isFirstOfName(i))
            continue;
        YVirtualControl *widget = widgetOf(i, "setEditTooltip()");
        if (!widget)
            continue;
        const YStateConfig &state = widget->stateConfig();
        // A timed state has two keys: its timer's trigger key starts it and its own trigger key
        // stops it. A null key adds no line.
        if (state.hasTimer()) {
            if (!state.timer().trigger().key().isNull())
                tip += QStringLiteral("\n    '%1': start \"%2\"").arg(state.timer().trigger().key(), state.name());
            if (!state.trigger().key().isNull())
                tip += QStringLiteral("\n    '%1': stop \"%2\"").arg(state.trigger().key(), state.name());
        } else if (!state.trigger().key().isNull()) {
            tip += QStringLiteral("\n    '%1': \"%2\"").arg(state.trigger().key(), state.name());
        }
    }
    setToolTip(tip);
}
