#ifndef YSCREENFIT_H
#define YSCREENFIT_H

#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>

class QSpacerItem;
class QWidget;

// Keeps a window (a dialog) with its frame inside the available area of its
// screen: whenever it is shown, moved or resized it is moved back in; when
// its content asks for more room it grows with it, up to that area, and no
// further (content that may need more room than a screen has scrolls). It is
// never narrower than a window manager's title bar needs for its title, as
// far as the screen allows. Shown, it is centred on its parent's window (the
// display for the program's dialogs) or, without one, on its screen, and
// centred again once the window manager's frame around it is known. The
// keeper is a child of the window and goes with it.
class YScreenFit : public QObject
{
    Q_OBJECT

public:
    static void keep(QWidget *window);

    // The width a title bar needs for the window's title beside its buttons.
    static int titleWidth(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit YScreenFit(QWidget *window);
    void schedule();
    void fit();
    void fitTitle();
    void centre();

    QPointer<QWidget> m_window;
    QSize m_hint;
    // A message box sizes itself from its layout: the title's width is a
    // spacer there.
    QSpacerItem *m_titleSpacer = nullptr;
    // Set when shown, and when the frame changes: the next fit centres.
    bool m_centring = false;
    // Since the window was shown: a window manager may place it once more
    // after mapping it, and that place is not the user's.
    QElapsedTimer m_shown;
    QMargins m_centredFrame;
    bool m_scheduled = false;
};

#endif // YSCREENFIT_H
