#include "YStickyMenu.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>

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
        m_menu->popup(QPoint(0, 0));
    }
    resizeToMenu();
}

void YStickyMenu::resizeToMenu()
{
    if (!m_menu)
        return;
    m_menu->hide();
    m_menu->popup(QPoint(0, 0));
    setGeometry(m_menu->geometry());
}

void YStickyMenu::showAt(const QPoint &position)
{
    if (!m_menu) {
        deleteLater();
        return;
    }
    move(position);
    show();
    activateWindow();
    connect(m_menu, &QMenu::aboutToHide, m_menu, &QWidget::show,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void YStickyMenu::closeEvent(QCloseEvent *event)
{
    emit closed();
    event->accept();
}
