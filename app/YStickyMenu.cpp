/*
 * Hosts a QMenu inside a frameless tool window so the menu stays on screen. setMenu puts the menu
 * into the window's layout and sizes the window to it; showAt places the window at a point the way
 * a popup is placed, and from then on each hide of the menu queues a show. Closing the window
 * emits closed().
 */
#include "YStickyMenu.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScreen>

namespace {

// One coordinate of a window of the given length opened at the pointer: kept
// within [first, last] as a popup menu is, by opening on the other side of
// the pointer where it would run past the far edge.
int placedWithin(int pointer, int length, int first, int last)
{
    // Example: pointer 1900, length 200, last 1919: 1900 + 199 runs past 1919, so the window opens
    // at 1700, before the pointer; the final clamp keeps it inside even when neither side fits.
    int start = pointer;
    if (start + length - 1 > last)
        start = pointer - length;
    return qMax(first, qMin(start, last - length + 1));
}

} // namespace

YStickyMenu::YStickyMenu(const QString &title, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void YStickyMenu::setMenu(QMenu *menu)
{
    if (menu == m_menu)
        return;
    if (!layout())
        new QHBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    if (m_menu) {
        m_menu->hide();
        layout()->removeWidget(m_menu);
    }
    m_menu = menu;
    if (m_menu) {
        layout()->addWidget(m_menu);
        // Popping the menu up at the origin gives it a laid-out geometry that resizeToMenu copies
        // to the window.
        m_menu->popup(QPoint(0, 0));
    }
    resizeToMenu();
}

void YStickyMenu::resizeToMenu()
{
    if (!m_menu)
        return;
    // Hiding and popping up again lays the menu out anew at the origin; the window then takes the
    // menu's geometry.
    m_menu->hide();
    m_menu->popup(QPoint(0, 0));
    setGeometry(m_menu->geometry());
}

void YStickyMenu::showAt(const QPoint &position)
{
    if (!m_menu) {
        // Without a menu there is nothing to show, so the window deletes itself.
        deleteLater();
        return;
    }
    QScreen *screen = QGuiApplication::screenAt(position);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QPoint placed = position;
    if (screen) {
        const QRect area = screen->availableGeometry();
        placed = QPoint(placedWithin(position.x(), width(), area.left(), area.right()),
                        placedWithin(position.y(), height(), area.top(), area.bottom()));
    }
    move(placed);
    show();
    activateWindow();
    // The queued connection shows the menu again after it has finished hiding; UniqueConnection
    // keeps repeated showAt calls from adding duplicate connections.
    connect(m_menu, &QMenu::aboutToHide, m_menu, &QWidget::show,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void YStickyMenu::closeEvent(QCloseEvent *event)
{
    emit closed();
    event->accept();
}
