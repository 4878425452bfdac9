#include "YMainWindow.h"

#include "GLog.h"
#include "YDebugCategories.h"
#include "YDHelper.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

void YMainWindow::keyPressEvent(QKeyEvent *event)
{
    if (YDHelper::isIgnoredKey(event->key())) {
        event->ignore();
        return;
    }
    // Qt matches shortcuts only while a window of the program is active: a
    // key that came through the grab while another program's window is
    // active reaches this handler instead.
    if (!isActiveWindow() && triggerShortcut(event)) {
        event->accept();
        return;
    }
    const QString text = YDHelper::keyText(event);
    GLog::log(CLog::Interface, CLog::Info, QStringLiteral("Key pressed: %1").arg(text));
    emit keyTrigger(text);
    event->accept();
}

bool YMainWindow::triggerShortcut(const QKeyEvent *event)
{
    const int modifiers = int(event->modifiers() & ~Qt::KeypadModifier);
    // A shortcut such as "Ctrl+?" is typed with Shift on most layouts.
    const QKeySequence typed[] = {QKeySequence(event->key() | modifiers),
                                  QKeySequence(event->key() | (modifiers & ~Qt::ShiftModifier))};
    for (QAction *action : actions()) {
        if (!action->isEnabled() || action->shortcut().isEmpty())
            continue;
        for (const QKeySequence &sequence : typed) {
            if (action->shortcut() == sequence) {
                action->trigger();
                return true;
            }
        }
    }
    return false;
}

void YMainWindow::setPointerHiding(bool enable)
{
    m_pointerHiding = enable && isLocked();
    if (!m_pointerHiding)
        showPointer();
    if (m_pointerTimer && !m_pointerTimer->isActive())
        m_pointerTimer->start();
}

void YMainWindow::showPointer()
{
    if (m_pointerBlanked && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    m_pointerBlanked = false;
}

void YMainWindow::hidePointer()
{
    if (m_pointerHiding && !QApplication::overrideCursor()) {
        QApplication::setOverrideCursor(Qt::BlankCursor);
        m_pointerBlanked = true;
    }
}

void YMainWindow::reGrabKeyboard()
{
    setPointerHiding(true);
    holdKeyboard();
}

void YMainWindow::holdKeyboard()
{
    m_keyboardHeld = true;
    applyKeyboardGrab();
}

void YMainWindow::freeKeyboard()
{
    m_keyboardHeld = false;
    applyKeyboardGrab();
}

void YMainWindow::applyKeyboardGrab()
{
    m_grabRetryTimer->stop();
    // Unlocked, or not on top, the display is a window like any other.
    if (!m_keyboardHeld || !isLocked() || !m_values.stayOnTop) {
        if (keyboardGrabber() != this)
            return;
        releaseKeyboard();
        // The keys came through the grab, maybe while another program's
        // window was active: the display takes the focus, so that the dialog
        // or menu it opens now gets the keys that follow.
        if (!m_keyboardHeld && !isActiveWindow())
            activateWindow();
        return;
    }
    QWindow *handle = windowHandle();
    if (!handle || !isVisible())
        return;
    // Qt's own grab makes this window the one that gets the grab back when
    // a pop-up closes, but it ignores the X server's answer: a grab of a
    // window that is not viewable yet (shown, but still being framed by the
    // window manager) fails, so the answer is checked and the grab retried.
    if (keyboardGrabber() != this)
        grabKeyboard();
    if (!handle->setKeyboardGrabEnabled(true))
        m_grabRetryTimer->start();
}

void YMainWindow::recordMousePosition(const QPoint &position)
{
    showPointer();
    m_mousePosition = position;
}

void YMainWindow::mouseMoveEvent(QMouseEvent *event)
{
    recordMousePosition(event->pos());
    QMainWindow::mouseMoveEvent(event);
}

bool YMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A window unmapped and mapped again (another desktop, a new native
    // window) has lost its grab.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
        applyKeyboardGrab();
    // The session manager's "die" reaches the application as a quit event,
    // which then closes the windows.
    if (event->type() == QEvent::Quit && watched == qApp)
        m_sessionQuit = true;
    if (event->type() == QEvent::MouseMove && watched != this && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (isAncestorOf(widget))
            recordMousePosition(widget->mapTo(this, static_cast<QMouseEvent *>(event)->pos()));
    }
    return QMainWindow::eventFilter(watched, event);
}

void YMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    applyKeyboardGrab();
}

void YMainWindow::showFullScreenOnScreen()
{
    // Without a window manager nothing resizes a full-screen window: cover
    // the screen ourselves.
    QScreen *current = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    if (current)
        setGeometry(current->geometry());
    showFullScreen();
}

void YMainWindow::moveToDesktop()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (m_values.desktop < 0 || m_values.desktop >= screens.size())
        return;
    QScreen *target = screens.at(m_values.desktop);
    QScreen *current = windowHandle() ? windowHandle()->screen() : nullptr;
    if (current == target)
        return;
    const bool fullScreen = isFullScreen();
    hide();
    // Every native window is dropped and made again, on the new screen: a
    // window hidden and shown as it is may be re-created by Qt's X plugin
    // (after a stay-on-top change) without its native children.
    destroy();
    create();
    windowHandle()->setScreen(target);
    move(target->geometry().topLeft());
    resize(target->geometry().size());
    if (fullScreen)
        showFullScreenOnScreen();
    else
        show();
    update();
}

void YMainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        GLog::log(CLog::Interface, CLog::Info, QStringLiteral("Language changed"));
        applyNewLanguage();
        return;
    }
    QMainWindow::changeEvent(event);
}

void YMainWindow::applyNewLanguage()
{
    qCDebug(windowLog) << "applyNewLanguage";
    setLayoutDirection(tr("LTR") == QLatin1String("RTL") ? Qt::RightToLeft : Qt::LeftToRight);
    retranslateActions();
}
