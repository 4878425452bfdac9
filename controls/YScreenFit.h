#ifndef YSCREENFIT_H
#define YSCREENFIT_H

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;

// Keeps a window (a dialog) with its frame inside the available area of its
// screen: whenever it is shown, moved or resized it is moved back in; when
// its content asks for more room it grows with it, up to that area, and no
// further (content that may need more room than a screen has scrolls). The
// keeper is a child of the window and goes with it.
class YScreenFit : public QObject
{
    Q_OBJECT

public:
    static void keep(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit YScreenFit(QWidget *window);
    void schedule();
    void fit();

    QPointer<QWidget> m_window;
    QSize m_hint;
    bool m_scheduled = false;
};

#endif // YSCREENFIT_H
