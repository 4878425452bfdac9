/*
 * Tracks which state widget a control shows. m_states maps each state name to one widget, while
 * the configuration lists states by index and may repeat a name. isFirstOfName() picks the first
 * index of each name, so per-widget work runs once. changeState() swaps the active widget and
 * records m_currentState, while showState() changes visibility without touching it.
 * resetModified() copies widget edits back into the configuration.
 */
#include "YDisplayControl.h"

#include "GLog.h"
#include "YVirtualControl.h"

bool YDisplayControl::isFirstOfName(int index) const
{
    // Example: with states A, B, A, index 2 maps back to index 0, so it is not the first of its
    // name.
    return m_config.indexOfState(m_config.state(index).name()) == index;
}

YVirtualControl *YDisplayControl::widgetOf(int index, const char *operation) const
{
    const QString &name = m_config.state(index).name();
    // A missing widget is logged under the caller's operation name and returned as null; callers
    // skip it.
    YVirtualControl *widget = m_states.value(name);
    if (!widget)
        logDisplay(CLog::Error, QStringLiteral("Widget \"%1\": %2 internal error: unknown state \"%3\"")
                                    .arg(m_config.name(), QLatin1String(operation), name));
    return widget;
}

void YDisplayControl::triggered(const QString &strStateName)
{
    changeState(strStateName);
}

// A name without a widget is refused and the current state kept, so that a
// blinker naming a removed state cannot leave the control blank for good.
void YDisplayControl::changeState(const QString &name)
{
    // A null name or the current name does nothing, so a repeated trigger does not reactivate the
    // widget.
    if (name.isNull() || name == m_currentState)
        return;
    YVirtualControl *next = m_states.value(name);
    // A null current state means none has been shown yet: the new widget is only activated, with
    // nothing to hide.
    if (m_currentState.isNull()) {
        if (!next) {
            logDisplay(CLog::Error,
                       QStringLiteral("Widget \"%1\": changeState() internal error: unknown initial state \"%2\"")
                           .arg(m_config.name(), name));
            return;
        }
        logDisplay(CLog::Info, QStringLiteral("Widget \"%1\": set initial state to \"%2\"").arg(m_config.name(), name));
        next->setActive(true, true);
        m_currentState = name;
        return;
    }
    if (!next) {
        logDisplay(CLog::Error, QStringLiteral("Widget \"%1\": changeState() internal error: unknown new state \"%2\"")
                                    .arg(m_config.name(), name));
        return;
    }
    YVirtualControl *current = m_states.value(m_currentState);
    // If the current name has lost its widget, the new state is still shown and recorded.
    if (!current) {
        logDisplay(CLog::Error,
                   QStringLiteral("Widget \"%1\": changeState() internal error: unknown current state \"%2\"")
                       .arg(m_config.name(), m_currentState));
    } else {
        logDisplay(CLog::Info, QStringLiteral("Widget \"%1\": state changed from \"%2\" to \"%3\"")
                                   .arg(m_config.name(), m_currentState, name));
        current->setActive(false, true);
    }
    next->setActive(true, true);
    m_currentState = name;
}

void YDisplayControl::showState(const QString &strStateName)
{
    for (int i = 0; i < m_config.stateCount(); ++i) {
        // Blinker states are skipped, so their widgets keep their activity. Unlike changeState(),
        // this passes false and leaves m_currentState as it was.
        if (m_config.state(i).hasBlinker() || !isFirstOfName(i))
            continue;
        if (YVirtualControl *widget = widgetOf(i, "showControl()"))
            widget->setActive(m_config.state(i).name() == strStateName, false);
    }
}

YVirtualControl *YDisplayControl::currentStateControl() const
{
    YVirtualControl *widget = m_states.value(m_currentState);
    // A current widget that is inactive, for example after showState() hid it, counts as none.
    return widget && widget->isActive() ? widget : nullptr;
}

bool YDisplayControl::modified()
{
    if (m_modified)
        return true;
    for (int i = 0; i < m_config.stateCount(); ++i) {
        if (!isFirstOfName(i))
            continue;
        YVirtualControl *widget = widgetOf(i, "modified()");
        if (widget && widget->isModified()) {
            // A widget change is latched into m_modified, so later calls return at once until
            // resetModified() runs.
            m_modified = true;
            return true;
        }
    }
    return false;
}

// Every state widget that reports a change is copied back, whatever the
// control's own flag says, so that no edit is lost.
void YDisplayControl::resetModified()
{
    for (int i = 0; i < m_config.stateCount(); ++i) {
        if (!isFirstOfName(i))
            continue;
        YVirtualControl *widget = widgetOf(i, "resetModified()");
        if (widget && widget->isModified()) {
            // Duplicate names share one widget, so its config is written back only to the first
            // index of that name.
            m_config.state(i) = widget->stateConfig();
            widget->clearModified();
        }
    }
    m_modified = false;
}

void YDisplayControl::reInstantiateControl(const QString &name)
{
    YVirtualControl *old = m_states.value(name);
    if (!old) {
        logDisplay(CLog::Error,
                   QStringLiteral("Widget \"%1\": reInstantiateControl() internal error: unknown state \"%2\"")
                       .arg(m_config.name(), name));
        return;
    }
    // The new widget is built from the old one's config, so unsaved edits carry over. lower() puts
    // it beneath its siblings.
    YVirtualControl *widget = YVirtualControl::createControl(m_background, m_font, old->stateConfig(), this);
    widget->lower();
    const bool active = old->isActive();
    old->hide();
    old->deleteLater();
    m_states.insert(name, widget);
    // Only an active old widget makes the new one active, so the shown state is kept.
    if (active)
        widget->setActive(true, true);
}
