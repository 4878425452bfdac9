#include "YMainWindow.h"

#include "GLog.h"
#include "YAppSettings.h"
#include "YDisplayControl.h"
#include "YPrompter.h"

#include <QAction>
#include <QWindow>

bool YMainWindow::setStayOnTop(bool on)
{
    const Qt::WindowFlags flags =
        on ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint;
    if (flags == windowFlags())
        return false;
    // setWindowFlags would re-create the X window at once, and the X server
    // destroys its native children (a playing video's) with the old one while
    // Qt goes on drawing into them. The platform window changes the hint in
    // place; Qt's X plugin still re-creates the window at its next show, so
    // the window is never hidden and shown again as it is (moveToDesktop).
    overrideWindowFlags(flags);
    if (QWindow *handle = windowHandle())
        handle->setFlags(flags);
    return true;
}

void YMainWindow::lock()
{
    freeKeyboard();
    setPointerHiding(false);

    if (!m_lockAction->isChecked() && !m_values.passwordDigest.isEmpty()) {
        const QString password = YPrompter::instance()->getText(
            this, tr("Enter Password", "Dialog to ask for password"), tr("Password:", "Dialog to ask for password"),
            QLineEdit::Password, QString());
        if (YAppSettings::digestText(password) != m_values.passwordDigest) {
            YPrompter::instance()->critical(this, tr("Password error", "Wrong password error dialog"),
                                            tr("Wrong password", "Wrong password error dialog"), QMessageBox::Close);
            m_lockAction->setChecked(true);
            GLog::log(CLog::Interface, CLog::Warn, QStringLiteral("Wrong password to unlock display"));
        }
    }

    const bool locked = isLocked();
    for (QAction *action :
         {m_addControlAction, m_backgroundAction, m_newConfigAction, m_openConfigAction, m_setupAction})
        action->setDisabled(locked);

    if (locked) {
        closeStickyMenu();
        GLog::log(CLog::Display, CLog::Info, QStringLiteral("Display locked"));
        setCursor(Qt::ArrowCursor);
        setStayOnTop(m_values.stayOnTop);
        showFullScreenOnScreen();
        for (YDisplayControl *control : displayControls()) {
            control->setEditMode(false);
            control->update();
        }
        setAcceptDrops(false);
        // Saving rebuilds the layout's list from the controls, in their
        // stacking order; an unmodified layout keeps its list as read.
        saveConfig();
        update();
    } else {
        GLog::log(CLog::Display, CLog::Info, QStringLiteral("Display unlocked"));
        setCursor(Qt::CrossCursor);
        for (YDisplayControl *control : displayControls())
            control->setEditMode(true);
        setAcceptDrops(true);
        setStayOnTop(false);
        showFullScreenOnScreen();
    }

    setPointerHiding(true);
    holdKeyboard();
}
