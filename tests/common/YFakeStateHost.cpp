/*
 * Implements each display-control hook by turning the call and its arguments into one text entry
 * through record(). record() appends the entry to calls and then runs onCall, and tests drain the
 * list with takeCalls().
 */
#include "YFakeStateHost.h"

#include <QAction>

// The fake host is made as a Qt::SubWindow and keeps its own copy of the configuration.
YFakeStateHost::YFakeStateHost(const YWidgetConfig &config, QWidget *parent)
    : YStateHost(parent, Qt::SubWindow)
    , m_config(config)
{
}

void YFakeStateHost::record(const QString &call)
{
    // The call is appended before onCall runs, so a reacting test already sees it in calls.
    calls.append(call);
    if (onCall)
        onCall(call);
}

QStringList YFakeStateHost::takeCalls()
{
    QStringList taken;
    // Swapping leaves calls empty and hands back what it held without copying.
    taken.swap(calls);
    return taken;
}

void YFakeStateHost::renameState(const QString &name)
{
    record(QStringLiteral("renameState(%1)").arg(name));
}

void YFakeStateHost::deleteState(const QString &name)
{
    record(QStringLiteral("deleteState(%1)").arg(name));
}

void YFakeStateHost::reInstantiateControl(const QString &name)
{
    record(QStringLiteral("reInstantiateControl(%1)").arg(name));
}

void YFakeStateHost::releaseParentKeyboard()
{
    record(QStringLiteral("releaseParentKeyboard()"));
}

void YFakeStateHost::setPointerHiding(bool hide)
{
    record(QStringLiteral("setPointerHiding(%1)").arg(hide ? QStringLiteral("true") : QStringLiteral("false")));
}

void YFakeStateHost::grabParentKeyboard()
{
    record(QStringLiteral("grabParentKeyboard()"));
}

void YFakeStateHost::triggered(const QString &strStateName)
{
    record(QStringLiteral("triggered(%1)").arg(strStateName));
}

void YFakeStateHost::showState(const QString &strStateName)
{
    record(QStringLiteral("showState(%1)").arg(strStateName));
}

void YFakeStateHost::customContextMenu(const QPoint &pos)
{
    record(QStringLiteral("customContextMenu(%1, %2)").arg(pos.x()).arg(pos.y()));
}

void YFakeStateHost::customMenuTriggered(QAction *pAction)
{
    // Records the action's data as text, or an empty argument for a null action.
    record(QStringLiteral("customMenuTriggered(%1)").arg(pAction ? pAction->data().toString() : QString()));
}

void YFakeStateHost::reloadStickyMenu()
{
    record(QStringLiteral("reloadStickyMenu()"));
}

void YFakeStateHost::setEditTooltip()
{
    record(QStringLiteral("setEditTooltip()"));
}
