#include "YDigitalClockControl.h"

#include "GLog.h"
#include "YDialogBracket.h"
#include "YStateDialogs.h"
#include "YStateHost.h"
#include "YTextFormat.h"
#include "YTimeSource.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

YDigitalClockControl::YDigitalClockControl(const YBackgroundConfig &defaultBackground, const YFontConfig &defaultFont,
                                           const YStateConfig &state, YStateHost *parent)
    : YTextControl(defaultBackground, defaultFont, state, parent)
    , m_timer(new QTimer(this))
{
    setLogTextChanges(false);
    m_timer->setInterval(91);
    connect(m_timer, &QTimer::timeout, this, &YDigitalClockControl::clockTick);
    updateText(true);
}

YDigitalClockControl::~YDigitalClockControl() = default;

void YDigitalClockControl::setActive(bool show, bool reset)
{
    if (isActive() == show)
        return;
    m_nextChange = 0;
    if (show && !m_timer->isActive())
        m_timer->start();
    else if (!show && m_timer->isActive())
        m_timer->stop();
    YTextControl::setActive(show, reset);
}

void YDigitalClockControl::clockTick()
{
    // The text cannot change before the next multiple of the format's
    // resolution; until then a tick reads only the monotonic clock.
    YTimeSource *time = YTimeSource::instance();
    const qint64 monotonic = time->monotonicMs();
    if (monotonic < m_nextChange && colonBlinking() == stateConfig().clock().blinkingColon())
        return;
    // The deadline and the text come from one reading of the time.
    const QDateTime now = time->now();
    const bool hidden = colonHidden();
    const QString text = formatAt(now);
    // A blinking colon changes with every second.
    int resolution = timeFormat().resolution();
    if (colonBlinking())
        resolution = qMin(resolution, 1000);
    m_nextChange = monotonic + resolution - now.time().msec() % resolution;
    // Only a change of the shown text is drawn, once a second for a format
    // with whole seconds.
    if (text != displayedText() || hidden != colonHidden())
        updateText(false);
}

QString YDigitalClockControl::formatText()
{
    return formatAt(YTimeSource::instance()->now());
}

// A blinking colon shows during odd seconds, as the LED clock's does. The
// setting is read at each tick: the clock dialog's preview changes it.
QString YDigitalClockControl::formatAt(const QDateTime &now)
{
    setColonBlinking(stateConfig().clock().blinkingColon());
    setColonHidden(now.time().second() % 2 == 0);
    // A new format may change sooner than the old one did.
    if (timeFormat().setFormat(YTextFormat::fill(textConfig(), fetchedText())))
        m_nextChange = 0;
    return timeFormat().apply(now);
}

void YDigitalClockControl::addMenuItems(QMenu *menu, bool canDelete)
{
    if (!menu)
        return;
    YTextControl::addMenuItems(menu, canDelete);
    if (QAction *action = findMenuAction(menu, ChangeText)) {
        action->setText(tr("Change f&ormat", "Context menu item"));
        action->setData(uint(ChangeFormat));
    }
    // Its blinking colon is the one clock setting a digital clock has.
    addMenuAction(menu, tr("Change clock &layout", "Context menu item"), ChangeClockLayout);
    menu->addSeparator();
}

bool YDigitalClockControl::customMenuTriggered(QAction *pAction)
{
    uint property = 0;
    if (!host() || !menuProperty(pAction, &property))
        return YTextControl::customMenuTriggered(pAction);
    switch (property) {
    case ChangeFormat:
        logState(CLog::Interface, CLog::Info, QStringLiteral("change clock format context menu triggered"));
        changeText(stateConfig().text(), true);
        updateText(true);
        return true;
    case ChangeClockLayout:
        logState(CLog::Interface, CLog::Info, QStringLiteral("change text context menu triggered"));
        changeClockLayout();
        return true;
    default:
        return YTextControl::customMenuTriggered(pAction);
    }
}

void YDigitalClockControl::changeClockLayout()
{
    YStateHost *control = host();
    YDialogBracket bracket(control);
    YClockConfig edited = stateConfig().clock();
    if (!YStateDialogs::instance()->editClock(edited, control->config(), stateConfig(), this))
        return;
    if (edited != stateConfig().clock()) {
        GLog::log(
            CLog::Interface, CLog::Info,
            QStringLiteral("Widget \"%1\", state \"%2\" clock configuration changed").arg(controlName(), stateName()));
        setModified();
    }
    stateConfig().setClock(edited);
    if (edited.type() != YClockConfig::Digital) {
        control->reInstantiateControl(stateName());
        return;
    }
    m_nextChange = 0;
    updateText(true);
}
