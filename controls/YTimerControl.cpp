/*
 * Runs a count-up or countdown on the time source's monotonic clock and shows it as text.
 * startTimer and stopTimer switch between the started and stopped background, font and text
 * configuration. While running, a QTimer ticks and repaints only when the formatted text changes.
 * m_dataPeriod follows the data file and YDM values at any time, and m_period takes it at each
 * start, so a new value never moves a running end. A run's end is found either by a tick or inside
 * formatText during a paint.
 */
#include "YTimerControl.h"

#include "YDebugCategories.h"
#include "YTextFormat.h"
#include "YTimeSource.h"
#include "YTimerValue.h"

#include <QTimer>

YTimerControl::YTimerControl(const YBackgroundConfig &defaultBackground, const YFontConfig &defaultFont,
                             const YStateConfig &state, YStateHost *parent)
    : YTextControl(defaultBackground, defaultFont, state, parent)
    , m_period(YTimerValue::clampPeriod(state.timer().data().defaultMs()))
    , m_dataPeriod(m_period)
    , m_timer(new QTimer(this))
{
    setLogTextChanges(false);
    m_timer->setInterval(91);
    connect(m_timer, &QTimer::timeout, this, &YTimerControl::timerTick);
    // The bytes are kept so that changeTimerData can reread them under an edited filter and unit.
    connect(&m_dataSource, &YWatchedSource::loaded, this, [this](const QString &, const QByteArray &data) {
        m_data = data;
        readTimerData(m_data);
        update();
    });
    // With no data the period falls back to the configured default, and updateTextConfig copies it
    // into m_period so a stopped countdown shows it.
    connect(&m_dataSource, &YWatchedSource::cleared, this, [this] {
        m_data.clear();
        readTimerData(m_data);
        updateTextConfig(false);
        update();
    });
    watchDataFile(state.timer().data().url());
    updateBackground(true);
    updateFont(true);
    updateText(true);
}

YTimerControl::~YTimerControl() = default;

void YTimerControl::setActive(bool show, bool reset)
{
    if (isActive() == show)
        return;
    // Becoming current or being hidden always ends a run.
    stopTimer();
    YTextControl::setActive(show, reset);
}

void YTimerControl::timerTick()
{
    // The end is handled here, before a paint: the run stops and the stopped look is shown.
    bool over = false;
    // A run that is over is ended from the tick itself; stopTimer repaints, so nothing more is
    // needed.
    currentValue(&over);
    if (m_started && over) {
        stopTimer();
        return;
    }
    // formatText also prepares the time format; the repaint happens only when the shown text would
    // change.
    if (formatText() != displayedText())
        repaint();
}

void YTimerControl::startTimer()
{
    if (m_started)
        stopTimer();
    m_period = m_dataPeriod;
    m_started = true;
    // A new run number makes any stop that formatText queued for the previous run do nothing.
    ++m_run;
    m_timer->start();
    // The end is fixed on the monotonic clock; the wall-clock end below serves only the log.
    m_startMs = YTimeSource::instance()->monotonicMs();
    m_endMs = m_startMs + m_period;
    const QDateTime end = YTimeSource::instance()->now().addMSecs(m_period);
    logState(CLog::Display, CLog::Info,
             QStringLiteral("start timer with period %1 ms (end time: %2)")
                 .arg(m_period)
                 .arg(end.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))));
    updateBackground(true);
    updateFont(true);
    updateText(true);
}

void YTimerControl::stopTimer()
{
    if (!m_started)
        return;
    // Cleared first so that the update calls below pick the stopped configuration.
    m_started = false;
    m_timer->stop();
    logState(CLog::Display, CLog::Info, QStringLiteral("timer stopped"));
    updateBackground(true);
    updateFont(true);
    updateText(true);
    repaint();
}

qint64 YTimerControl::currentValue(bool *over) const
{
    *over = false;
    const int type = stateConfig().timer().type();
    if (m_started)
        return YTimerValue::runValue(type, m_startMs, m_endMs, YTimeSource::instance()->monotonicMs(), over);
    // Stopped, a countdown shows its full period and a count-up shows 0.
    return type == YTimerConfig::CountDown ? m_period : 0;
}

QString YTimerControl::formatText()
{
    // The format is the text configuration filled with the fetched text; setFormat prepares it
    // again only when that result changed.
    timeFormat().setFormat(YTextFormat::fill(textConfig(), fetchedText()));
    bool over = false;
    const qint64 value = currentValue(&over);
    if (m_started && stateConfig().timer().type() == YTimerConfig::CountUp)
        qCDebug(timerLog, "Value: %lld", value);
    if (!over)
        return timeFormat().apply(YTimerValue::displayTime(value));
    // Seen inside a paint: show 0 now and stop the run once the paint is over.
    const quint64 run = m_run;
    QTimer::singleShot(0, this, [this, run] {
        if (m_started && m_run == run)
            stopTimer();
    });
    return timeFormat().apply(YTimerValue::displayTime(0));
}

bool YTimerControl::updateTextConfig(bool force)
{
    Q_UNUSED(force)
    bool changed = false;
    // Picks the started or stopped text configuration and takes the latest data period; returns
    // whether either changed.
    const YTextConfig &wanted = m_started ? stateConfig().timer().text() : stateConfig().text();
    if (wanted != textConfig()) {
        applyTextConfig(wanted);
        changed = true;
    }
    if (m_period != m_dataPeriod) {
        m_period = m_dataPeriod;
        changed = true;
    }
    return changed;
}

void YTimerControl::updateFont(bool noUpdate)
{
    takeFont(m_started ? stateConfig().timer().font() : stateConfig().font(), noUpdate);
}

void YTimerControl::updateBackground(bool noUpdate)
{
    Q_UNUSED(noUpdate)
    const YBackgroundConfig &base = defaultBackground();
    const YBackgroundConfig &own = m_started ? stateConfig().timer().background() : stateConfig().background();
    // Missing parts fall back to the default background. For example, an own configuration with an
    // invalid color but a valid 2-pixel border keeps that border and takes the default color.
    YBackgroundConfig effective = hasBackground(own) ? own : base;
    if (!effective.color().isValid())
        effective.setColor(base.color());
    if (!effective.border().color().isValid() || effective.border().width() == 0)
        effective.setBorder(base.border());
    // An unchanged background is applied again only in edit mode while the current color is fully
    // transparent.
    if (effective != currentBackground())
        logState(CLog::Display, CLog::Info, QStringLiteral("background changed"));
    else if (!isEditMode() || currentBackground().color().alpha() != 0)
        return;
    applyBackground(effective);
}

void YTimerControl::keyTrigger(const QString &strKey)
{
    if (strKey.isEmpty())
        return;
    // The stop key is compared first, so when both triggers share a key it only stops.
    if (strKey == stateConfig().trigger().key()) {
        logState(CLog::IO, CLog::Info, QStringLiteral("got trigger key '%1' to stop timer").arg(strKey));
        emit triggered(stateName());
        stopTimer();
    } else if (strKey == stateConfig().timer().trigger().key()) {
        logState(CLog::IO, CLog::Info, QStringLiteral("got trigger key '%1' to start timer").arg(strKey));
        emit triggered(stateName());
        startTimer();
    }
}

void YTimerControl::ydmTrigger(short nInput, short nValue)
{
    const int input = nInput;
    const int value = nValue;
    bool stop = false;
    bool start = false;
    const YTriggerConfig &stopTrigger = stateConfig().trigger();
    const YTriggerConfig &startTrigger = stateConfig().timer().trigger();
    // As with keys, a pair matching both triggers only stops.
    if (input == stopTrigger.ydmInput() && value == stopTrigger.ydmValue()) {
        logState(CLog::IO, CLog::Info, QStringLiteral("got YDM trigger (%1, %2) to stop timer").arg(input).arg(value));
        stop = true;
        emit triggered(stateName());
    } else if (input == startTrigger.ydmInput() && value == startTrigger.ydmValue()) {
        logState(CLog::IO, CLog::Info, QStringLiteral("got YDM trigger (%1, %2) to start timer").arg(input).arg(value));
        start = true;
        emit triggered(stateName());
    }
    const YDataConfig &data = stateConfig().timer().data();
    if (input == data.ydmInput()) {
        // A pair on the data input overrides the trigger decisions above. With autostart the run
        // is stopped and started again on the new period; otherwise neither happens.
        stop = start = data.autostart();
        logState(CLog::IO, CLog::Info,
                 QStringLiteral("got YDM value (%1, %2) to update timer value (autostart=%3)")
                     .arg(input)
                     .arg(value)
                     .arg(data.autostart() ? 1 : 0));
        // Example: value 90 in seconds gives 90000 ms.
        m_dataPeriod = YTimerValue::periodFromYdm(value, data.unit());
        updateText(true);
        if (data.autostart())
            emit triggered(stateName());
    }
    if (stop)
        stopTimer();
    if (start)
        startTimer();
}
