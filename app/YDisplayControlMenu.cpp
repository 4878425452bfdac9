/*
 * Builds the control's context menu in edit mode by inserting its own items ahead of the main
 * window's menu. The window hands that menu back either as a plain QMenu or inside a sticky menu.
 * A plain menu runs modally and is deleted afterwards. A sticky menu stays open and is rebuilt in
 * place by reloadStickyMenu() after a state choice. State items carry a [current, index] pair in
 * their data, which customMenuTriggered() decodes.
 */
#include "YDisplayControl.h"

#include "GLog.h"
#include "YMainWindow.h"
#include "YStickyMenu.h"
#include "YVirtualControl.h"

#include <QApplication>
#include <QMenu>

// The control's part of the context menu: its own items ahead of the main
// window's menu, in a popup or in the open sticky menu.

void YDisplayControl::customContextMenu(const QPoint &pos)
{
    YMainWindow *window = mainWindow();
    if (!window)
        return;
    const YStickyMenu *open = window->stickyMenu();
    // A negative x marks a reload from reloadStickyMenu(), which passes (-1, -1): the open sticky
    // menu keeps its place. Otherwise the click point is mapped to screen coordinates.
    const QPoint position = open && pos.x() < 0 ? open->pos() : mapToGlobal(pos);

    QWidget *built = window->buildStickyMenu();
    auto *sticky = qobject_cast<YStickyMenu *>(built);
    // Anything other than a sticky menu or a bare QMenu leaves no menu, and nothing is shown.
    QMenu *menu = sticky ? sticky->menu() : qobject_cast<QMenu *>(built);
    if (!menu)
        return;

    if (m_editMode) {
        // The separator goes in front of the action that was active, and the control's items go in
        // front of the separator. With no active action, insertAction() appends, so both end up
        // after the window's items.
        QAction *active = menu->activeAction();
        menu->setActiveAction(nullptr);
        QAction *separator = new QAction(menu);
        separator->setSeparator(true);
        menu->insertAction(active, separator);
        addControlItems(menu, separator);
    }

    if (sticky) {
        logInterface(CLog::Info, QStringLiteral("Widget \"%1\": sticky context menu opened").arg(m_config.name()));
        sticky->resizeToMenu();
        sticky->showAt(position);
        return;
    }
    logInterface(CLog::Info, QStringLiteral("Widget \"%1\": context menu opened").arg(m_config.name()));
    // execMenu() blocks until the menu closes, so the closing log follows it. deleteLater() defers
    // the menu's destruction to the event loop.
    window->execMenu(menu, mapToGlobal(pos));
    logInterface(CLog::Info, QStringLiteral("Widget \"%1\": context menu closed").arg(m_config.name()));
    menu->deleteLater();
}

void YDisplayControl::addControlItems(QMenu *menu, QAction *before)
{
    // Both helpers insert in front of the same action, so items appear in the order they are
    // added, all ahead of before.
    const auto add = [menu, before](const QString &text) {
        auto *action = new QAction(text, menu);
        menu->insertAction(before, action);
        return action;
    };
    const auto addMenu = [menu, before](const QString &title) {
        auto *submenu = new QMenu(title, menu);
        menu->insertMenu(before, submenu);
        return submenu;
    };

    QAction *title = add(m_config.name());
    QFont bold = QApplication::font();
    bold.setBold(true);
    title->setFont(bold);
    // The control's name is a bold, disabled heading, not a command.
    title->setEnabled(false);
    connect(add(tr("Rename control", "Context menu item")), &QAction::triggered, this, &YDisplayControl::renameSelf);
    connect(add(tr("Delete control", "Context menu item")), &QAction::triggered, this, &YDisplayControl::deleteSelf);
    QMenu *order = addMenu(tr("Z-Order", "Context submenu"));
    connect(order->addAction(tr("Move to top", "Context menu item")), &QAction::triggered, this,
            &YDisplayControl::moveToTop);
    connect(order->addAction(tr("Raise", "Context menu item")), &QAction::triggered, this, &YDisplayControl::raiseOne);
    connect(order->addAction(tr("Lower", "Context menu item")), &QAction::triggered, this, &YDisplayControl::lowerOne);
    connect(order->addAction(tr("Move to bottom", "Context menu item")), &QAction::triggered, this,
            &YDisplayControl::moveToBottom);
    QAction *separator = new QAction(menu);
    separator->setSeparator(true);
    menu->insertAction(before, separator);

    QAction *addState = add(tr("Add new state", "Context menu item"));
    // This data is a lone number, not the two-item list that customMenuTriggered() acts on.
    addState->setData(QVariant(uint(1)));
    connect(addState, &QAction::triggered, this, &YDisplayControl::addNewState);

    const int defaultIndex = m_config.defaultStateIndex();
    // One loop builds two submenus: "Set current state" (true), then "Set default state" (false).
    // Each item carries [current, index]; for example, the third state in the default submenu
    // carries [false, 2].
    for (bool current : {true, false}) {
        QMenu *states =
            addMenu(current ? tr("Set current state", "Context submenu") : tr("Set default state", "Context submenu"));
        connect(states, &QMenu::triggered, this, &YDisplayControl::customMenuTriggered);
        for (int i = 0; i < m_config.stateCount(); ++i) {
            QAction *item = states->addAction(m_config.state(i).name());
            item->setCheckable(true);
            // The current state is matched by name, so every index sharing the current name is
            // checked; the default is matched by index.
            item->setChecked(current ? m_config.state(i).name() == m_currentState : i == defaultIndex);
            item->setData(QVariantList{current, uint(i)});
        }
    }

    QMenu *edit = addMenu(tr("Edit states", "Context submenu"));
    for (int i = 0; i < m_config.stateCount(); ++i) {
        const QString &name = m_config.state(i).name();
        QMenu *stateMenu = edit->addMenu(name);
        QFont font = stateMenu->menuAction()->font();
        font.setBold(name == m_currentState);
        font.setItalic(name == m_config.defaultState());
        stateMenu->menuAction()->setFont(font);
        // Only the first index of a name gets its widget. A later duplicate logs an error and
        // keeps an empty submenu, since the submenu was already added.
        YVirtualControl *widget = isFirstOfName(i) ? m_states.value(name) : nullptr;
        if (!widget) {
            logInterface(CLog::Error,
                         QStringLiteral("Widget \"%1\": internal error: cannot create submenu for state \"%2\"")
                             .arg(m_config.name(), name));
            continue;
        }
        widget->addMenuItems(stateMenu, m_config.stateCount() > 1);
        // Items the widget put in its submenu are handled by the widget itself.
        connect(stateMenu, &QMenu::triggered, widget, &YVirtualControl::customMenuTriggered);
    }
}

void YDisplayControl::customMenuTriggered(QAction *pAction)
{
    const QVariantList data = pAction ? pAction->data().toList() : QVariantList();
    // Any action without the [current, index] pair is ignored.
    if (data.size() != 2)
        return;
    const uint index = data.at(1).toUInt();
    if (data.at(0).toBool()) {
        logInterface(CLog::Info,
                     QStringLiteral("Widget \"%1\": change current state context menu").arg(m_config.name()));
        // An index past the end is dropped; with 3 states, index 3 changes nothing.
        if (index < uint(m_config.stateCount()))
            changeState(m_config.state(int(index)).name());
    } else {
        logInterface(CLog::Info,
                     QStringLiteral("Widget \"%1\": change default state context menu").arg(m_config.name()));
        // The flag is set only when the default really moves and setDefaultState() accepts the
        // index.
        if (int(index) != m_config.defaultStateIndex() && m_config.setDefaultState(int(index)))
            m_modified = true;
    }
    // An open sticky menu is rebuilt so its checks show the new current or default state.
    reloadStickyMenu();
}

void YDisplayControl::reloadStickyMenu()
{
    YMainWindow *window = mainWindow();
    // With no sticky menu open this does nothing.
    if (window && window->stickyMenu())
        customContextMenu(QPoint(-1, -1));
}
