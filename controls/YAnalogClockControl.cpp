#include "YAnalogClockControl.h"

#include "GLog.h"
#include "YClockFace.h"
#include "YDHelper.h"
#include "YDialogBracket.h"
#include "YLayoutFiles.h"
#include "YStateDialogs.h"
#include "YStateHost.h"
#include "YTimeSource.h"

#include <QAction>
#include <QMenu>

YAnalogClockControl::YAnalogClockControl(const YBackgroundConfig &defaultBackground,
                                         const YStateConfig &state, YStateHost *parent)
    : YVirtualControl(defaultBackground, state, parent)
{
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &YAnalogClockControl::clockTick);
    watchOffsetFile(stateConfig().clock());
}

YAnalogClockControl::~YAnalogClockControl() = default;

void YAnalogClockControl::setActive(bool show, bool reset)
{
    if (isActive() == show)
        return;
    if (show && !m_timer.isActive())
        m_timer.start();
    else if (!show && m_timer.isActive())
        m_timer.stop();
    YVirtualControl::setActive(show, reset);
}

QTime YAnalogClockControl::clockTime() const
{
    const QTime now = YTimeSource::instance()->now().time();
    return QTime(now.hour(), now.minute(), now.second()).addSecs(m_offset);
}

void YAnalogClockControl::clockTick()
{
    const QTime time = clockTime();
    if (time == m_shownTime)
        return;
    m_shownTime = time;
    update();
}

void YAnalogClockControl::paintState(QPainter *painter, QPaintEvent *event)
{
    if (!isActive())
        return;
    YVirtualControl::paintState(painter, event);
    switch (stateConfig().clock().type()) {
    case YClockConfig::Analog:
        drawAnalogClock(painter, event);
        break;
    case YClockConfig::Gorgy:
        drawLedClock(painter, event);
        break;
    default:
        break;
    }
}

void YAnalogClockControl::drawAnalogClock(QPainter *painter, QPaintEvent *)
{
    YClockFace::drawAnalog(painter, innerRect(), stateConfig().clock(), clockTime());
}

void YAnalogClockControl::drawLedClock(QPainter *painter, QPaintEvent *)
{
    YClockFace::drawLed(painter, innerRect(), stateConfig().clock(), clockTime());
}

void YAnalogClockControl::addMenuItems(QMenu *menu, bool canDelete)
{
    YVirtualControl::addMenuItems(menu, canDelete);
    if (!menu)
        return;
    menu->addSeparator();
    addMenuAction(menu, tr("Change clock &layout", "Context menu item"), ChangeClockLayout);
}

bool YAnalogClockControl::customMenuTriggered(QAction *pAction)
{
    if (!checkHost())
        return false;
    uint property = 0;
    if (!menuProperty(pAction, &property) || property != ChangeClockLayout)
        return YVirtualControl::customMenuTriggered(pAction);
    logState(CLog::Interface, CLog::Info, QStringLiteral("change text context menu triggered"));
    changeClockLayout();
    return true;
}

void YAnalogClockControl::changeClockLayout()
{
    if (!checkHost())
        return;
    const YDialogBracket bracket(host());
    YClockConfig edited = stateConfig().clock();
    if (!YStateDialogs::instance()->editClock(edited, host()->config(), stateConfig(), this))
        return;
    if (edited != stateConfig().clock()) {
        GLog::log(CLog::Interface, CLog::Info,
                  QStringLiteral("Widget \"%1\", state \"%2\" clock configuration changed").arg(controlName(), stateName()));
        setModified();
    }
    stateConfig().setClock(edited);
    watchOffsetFile(edited);
    if (edited.type() == YClockConfig::Digital)
        host()->reInstantiateControl(stateName());
    else
        update();
}

void YAnalogClockControl::watchOffsetFile(const YClockConfig &clock)
{
    const QString path = clock.offsetFileEnabled() ? YLayoutFiles::locate(clock.offsetFile()) : QString();
    YDHelper::switchWatchedFile(watcher(), m_offsetPath, path, QStringLiteral("time offset file"), logPrefix());
    // Without an offset file the clock shows the local time again.
    if (m_offsetPath.isEmpty())
        m_offset = 0;
    else
        fetcher().fetch(m_offsetPath);
}

bool YAnalogClockControl::isOffsetFile(const QString &path) const
{
    return !m_offsetPath.isEmpty() && YDHelper::samePath(path, m_offsetPath);
}

void YAnalogClockControl::filePresent(const QString &strPath)
{
    YVirtualControl::filePresent(strPath);
    if (isOffsetFile(strPath))
        fetcher().fetch(m_offsetPath);
}

void YAnalogClockControl::fileChanged(const QString &strPath)
{
    YVirtualControl::fileChanged(strPath);
    if (isOffsetFile(strPath))
        fetcher().fetch(m_offsetPath);
}

void YAnalogClockControl::dataRead(const QString &strPath, const QByteArray &data)
{
    if (!isOffsetFile(strPath)) {
        YVirtualControl::dataRead(strPath, data);
        return;
    }
    QString text;
    QString error;
    YDHelper::updateText(text, data, error);
    if (!error.isEmpty()) {
        GLog::log(CLog::IO, CLog::Error, QStringLiteral("Error fetching time offset file: %1").arg(error));
        return;
    }
    // A value that is not a number or does not fit in 32 bits gives no offset.
    bool ok = false;
    const int offset = text.toInt(&ok, 10);
    m_offset = ok ? offset : 0;
}
