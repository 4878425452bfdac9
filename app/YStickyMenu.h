#ifndef YSTICKYMENU_H
#define YSTICKYMENU_H

#include <QWidget>

class QMenu;

// A small tool window that holds the display's menu open while the layout
// is edited: the menu shows again each time it would close.
class YStickyMenu : public QWidget
{
    Q_OBJECT

public:
    YStickyMenu(const QString &title, QWidget *parent);

    QMenu *menu() const { return m_menu; }
    void setMenu(QMenu *menu);
    void resizeToMenu();
    void showAt(const QPoint &position);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QMenu *m_menu = nullptr;
};

#endif
