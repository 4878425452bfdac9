/*
 * Drives a clock state. A 100 ms timer polls the time and requests a repaint only when the shown
 * second changes, so the face moves once a second while the state is current. The time is the time
 * source's time truncated to whole seconds plus an offset read from a watched file, whose source
 * is active only while the control is shown. Painting picks the analog or LED face from the clock
 * type, and the context menu opens the clock dialog; choosing a digital clock makes the host build
 * a new control for the state.
 */
#include "YAnalogClockControl.h"

#include "GLog.h"
#include "YClockFace.h"
#include "YDHelper.h"
#include "YDialogBracket.h"
#include "YStateDialogs.h"
#include "YStateHost.h"
#include "YTimeSource.h"

#include <QAction>
#include <QMenu>

YAnalogClockControl::YAnalogClockControl(const YBackgroundConfig &defaultBackground, const YStateConfig &state,
                                         YStateHost *parent)
    : YVirtualControl(defaultBackground, state, parent)
{
    // Ten polls a second keep the shown second within a tenth of a second of the real change.
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &YAnalogClockControl::clockTick);
    // Every load of the file replaces the offset; the path argument is ignored.
    connect(&m_offsetSource, &YWatchedSource::loaded, this,
            [this](const QString &, const QByteArray &data) { readOffset(data); });
    // Hidden: the offset is read once now, its changes when the state shows.
    m_offsetSource.setActive(false);
    watchOffsetFile(stateConfig().clock());
}

YAnalogClockControl::~YAnalogClockControl() = default;

void YAnalogClockControl::setActive(bool show, bool reset)
{
    // Repeated calls with the same value do nothing, so the timer and the offset source change
    // once per transition.
    if (isActive() == show)
        return;
    if (show && !m_timer.isActive())
        m_timer.start();
    else if (!show && m_timer.isActive())
        m_timer.stop();
    m_offsetSource.setActive(show);
    YVirtualControl::setActive(show, reset);
}

QTime YAnalogClockControl::clockTime() const
{
    const QTime now = YTimeSource::instance()->now().time();
    // Milliseconds are dropped so clockTick sees a change once a second; addSecs wraps at
    // midnight, e.g. 23:59:50 with offset 20 gives 00:00:10.
    return QTime(now.hour(), now.minute(), now.second()).addSecs(m_offset);
}

void YAnalogClockControl::clockTick()
{
    const QTime time = clockTime();
    // Polls within the same second find the same time and skip the repaint.
    if (time == m_shownTime)
        return;
    m_shownTime = time;
    update();
}

void YAnalogClockControl::paintState(QPainter *painter, QPaintEvent *event)
{
    // A hidden state paints nothing, not even its background.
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
    // Any other clock type gets only the base painting.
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
    // Without a host nothing is handled and false is returned, even for items of the base class.
    if (!checkHost())
        return false;
    uint property = 0;
    // Every action other than the clock layout item goes to the base class.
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
    // Only a real change marks the layout modified, but the edited clock is stored and its offset
    // file watched again either way.
    if (edited != stateConfig().clock()) {
        GLog::log(
            CLog::Interface, CLog::Info,
            QStringLiteral("Widget \"%1\", state \"%2\" clock configuration changed").arg(controlName(), stateName()));
        setModified();
    }
    stateConfig().setClock(edited);
    watchOffsetFile(edited);
    // paintState draws no Digital clock, so the host is asked to re-create the control for this
    // state; other types just repaint.
    if (edited.type() == YClockConfig::Digital)
        host()->reInstantiateControl(stateName());
    else
        update();
}

void YAnalogClockControl::watchOffsetFile(const YClockConfig &clock)
{
    // A disabled offset file counts as none even when a path is set, so the offset goes back to 0.
    const QString path = clock.offsetFileEnabled() ? clock.offsetFile() : QString();
    m_offsetSource.setSource(path.isEmpty() ? YWatchedSource::None : YWatchedSource::Direct, path);
    // Without an offset file the clock shows the local time again.
    if (path.isEmpty())
        m_offset = 0;
}

void YAnalogClockControl::readOffset(const QByteArray &data)
{
    QString text;
    QString error;
    // Decodes the file's bytes into text; on error the previous offset is kept.
    YDHelper::updateText(text, data, error);
    if (!error.isEmpty()) {
        GLog::log(CLog::IO, CLog::Error, QStringLiteral("Error fetching time offset file: %1").arg(error));
        return;
    }
    // A value that is not a number or does not fit in 32 bits gives no offset.
    bool ok = false;
    // Base 10 seconds, e.g. "3600" shows the time an hour ahead and "-90" ninety seconds behind.
    const int offset = text.toInt(&ok, 10);
    m_offset = ok ? offset : 0;
}
