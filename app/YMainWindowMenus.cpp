/*
 * Builds the window's context menu from its shared actions: while locked only lock, about and quit
 * items, while unlocked the editing items too. buildStickyMenu returns a plain menu, or a
 * YStickyMenu window holding it when sticky menus are on and the display is unlocked;
 * createPopupMenu shows whichever it got. closeStickyMenu drops the previous sticky window before
 * a new one is made, and also runs when a sticky window reports it closed.
 */
#include "YMainWindow.h"

#include "CYemraAboutDlg.h"
#include "YDialogBracket.h"
#include "YPrompter.h"
#include "YStickyMenu.h"

#include <QAction>
#include <QMenu>

QWidget *YMainWindow::buildStickyMenu()
{
    // Remembered so a sticky window opens where the menu was asked for, even if the pointer moves
    // later.
    m_menuPosition = m_mousePosition;
    auto *menu = new QMenu(this);
    menu->hide();
    menu->addAction(m_lockAction);
    const bool locked = isLocked();
    if (locked) {
        m_lockAction->setText(tr("&Unlock layout", "Unlock menu label"));
    } else {
        // isModified polls every control, so the label tells whether locking will also save.
        m_lockAction->setText(isModified() ? tr("&Lock && save layout", "Lock and save menu label")
                                           : tr("&Lock layout", "Lock menu label"));
        menu->addAction(m_addControlAction);
        menu->addAction(m_backgroundAction);
    }
    menu->addSeparator();
    if (!locked) {
        menu->addAction(m_newConfigAction);
        menu->addAction(m_openConfigAction);
        menu->addAction(m_setupAction);
    }
    menu->addAction(m_aboutAction);
    menu->addAction(m_aboutQtAction);
    menu->addAction(m_quitAction);
    menu->setActiveAction(m_lockAction);

    // The pointer stays visible and the keyboard is free while the menu is open; aboutToHide takes
    // the keyboard back and restarts hiding.
    setPointerHiding(false);
    freeKeyboard();
    connect(menu, &QMenu::aboutToHide, this, &YMainWindow::reGrabKeyboard);

    closeStickyMenu();
    if (!m_values.stickyMenus || locked)
        return menu;
    m_stickyMenuWindow = new YStickyMenu(tr("Sticky Menu"), this);
    connect(m_stickyMenuWindow, &YStickyMenu::closed, this, &YMainWindow::stickyMenuClosed);
    m_stickyMenuWindow->setMenu(menu);
    return m_stickyMenuWindow;
}

QMenu *YMainWindow::createPopupMenu()
{
    QWidget *built = buildStickyMenu();
    if (auto *menu = qobject_cast<QMenu *>(built)) {
        menu->show();
        return menu;
    }
    // The sticky window opens at the pointer, on whichever screen it is.
    m_stickyMenuWindow->showAt(mapToGlobal(m_menuPosition));
    // A sticky window shows itself, so no menu is returned for Qt to show.
    return nullptr;
}

void YMainWindow::execMenu(QMenu *menu, const QPoint &position)
{
    menu->exec(position);
}

void YMainWindow::closeStickyMenu()
{
    if (!m_stickyMenuWindow)
        return;
    // Disconnected first so hiding the window cannot call stickyMenuClosed back into this method.
    disconnect(m_stickyMenuWindow, &YStickyMenu::closed, this, &YMainWindow::stickyMenuClosed);
    m_stickyMenuWindow->hide();
    m_stickyMenuWindow->deleteLater();
    m_stickyMenuWindow = nullptr;
}

void YMainWindow::stickyMenuClosed()
{
    closeStickyMenu();
}

void YMainWindow::about()
{
    YDialogBracket bracket(this);
    CYemraAboutDlg dialog(this);
    YPrompter::instance()->exec(&dialog);
}

void YMainWindow::aboutQt()
{
    YDialogBracket bracket(this);
    YPrompter::instance()->aboutQt(this, tr("About QT"));
}
