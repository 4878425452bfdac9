/*
 * Handles keyboard and pointer input for the window and its placement on a screen. Key presses
 * become keyTrigger signals with the key's text; mouse moves over the window, or over its
 * descendants through eventFilter, are recorded in window coordinates and bring the pointer back.
 * hidePointer blanks the pointer with an override cursor only while hiding is on, and showPointer
 * removes only that cursor. moveToDesktop re-creates the native window on the screen chosen by the
 * desktop setting.
 */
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
    // Ignored keys are left unaccepted so they propagate to the default handling, and no trigger
    // is sent for them.
    if (YDHelper::isIgnoredKey(event->key())) {
        event->ignore();
        return;
    }
    const QString text = YDHelper::keyText(event);
    GLog::log(CLog::Interface, CLog::Info, QStringLiteral("Key pressed: %1").arg(text));
    emit keyTrigger(text);
    event->accept();
}

void YMainWindow::releaseParentKeyboard()
{
    releaseKeyboard();
}

void YMainWindow::grabParentKeyboard()
{
    grabKeyboard();
}

void YMainWindow::setPointerHiding(bool enable)
{
    // Hiding holds only while the display is locked; turning it off shows the pointer at once.
    m_pointerHiding = enable && isLocked();
    if (!m_pointerHiding)
        showPointer();
    if (m_pointerTimer && !m_pointerTimer->isActive())
        m_pointerTimer->start();
}

void YMainWindow::showPointer()
{
    // Restores only the blank cursor this window set, so an override cursor set elsewhere is not
    // popped.
    if (m_pointerBlanked && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    m_pointerBlanked = false;
}

void YMainWindow::hidePointer()
{
    // Never stacks on an existing override cursor; m_pointerBlanked records that the one in force
    // is ours.
    if (m_pointerHiding && !QApplication::overrideCursor()) {
        QApplication::setOverrideCursor(Qt::BlankCursor);
        m_pointerBlanked = true;
    }
}

void YMainWindow::reGrabKeyboard()
{
    setPointerHiding(true);
    grabKeyboard();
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
    // Moves over descendant widgets are mapped into this window's coordinates, so
    // lastMousePosition is the same whichever widget was under the pointer.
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
    // A grab before the window has a native window does nothing.
    grabKeyboard();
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
    // A desktop index outside the current screens leaves the window where it is.
    if (m_values.desktop < 0 || m_values.desktop >= screens.size())
        return;
    QScreen *target = screens.at(m_values.desktop);
    QScreen *current = windowHandle() ? windowHandle()->screen() : nullptr;
    // Already on the target screen: no re-creation.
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
    // A translation marks a right-to-left language by translating "LTR" as "RTL".
    setLayoutDirection(tr("LTR") == QLatin1String("RTL") ? Qt::RightToLeft : Qt::LeftToRight);
    retranslateActions();
}
