/*
 * Replaces the process-wide YStateDialogs instance for the lifetime of an object: the constructor
 * saves the current instance and installs this one, and the destructor puts the saved one back.
 * Each edit method first logs a call string and its parent through record(), then delegates to its
 * answer function, passing along only the arguments that function declares.
 */
#include "YScriptedDialogs.h"

YScriptedDialogs::YScriptedDialogs()
    : m_previous(YStateDialogs::instance())
{
    // Because construction saves and destruction restores, nested instances must be destroyed in
    // the reverse order of their creation to leave the original installed.
    YStateDialogs::setInstance(this);
}

YScriptedDialogs::~YScriptedDialogs()
{
    YStateDialogs::setInstance(m_previous);
}

void YScriptedDialogs::record(const QString &call, QWidget *parent)
{
    // calls keeps every call in order, while lastParent holds only the most recent parent and
    // overwrites earlier ones.
    calls.append(call);
    lastParent = parent;
}

bool YScriptedDialogs::editTrigger(YTriggerConfig &value, QWidget *parent)
{
    record(QStringLiteral("trigger"), parent);
    // An empty std::function converts to false, so && short-circuits: the dialog reports rejection
    // and value is left untouched.
    return trigger && trigger(value);
}

bool YScriptedDialogs::editBackground(YBackgroundConfig &value, QWidget *parent, bool colourEditable,
                                      bool pictureEditable, bool borderEditable)
{
    // The three flags are written as 0 or 1 in parameter order.
    record(QStringLiteral("background(%1, %2, %3)")
               .arg(int(colourEditable))
               .arg(int(pictureEditable))
               .arg(int(borderEditable)),
           parent);
    return background && background(value);
}

bool YScriptedDialogs::editFont(YFontConfig &value, const YStateConfig &state, bool timerFont, QWidget *parent)
{
    record(QStringLiteral("font(%1)").arg(int(timerFont)), parent);
    return font && font(value, state);
}

bool YScriptedDialogs::editText(YTextConfig &value, bool format, QWidget *parent)
{
    record(QStringLiteral("text(%1)").arg(int(format)), parent);
    return text && text(value);
}

bool YScriptedDialogs::editClock(YClockConfig &value, const YWidgetConfig &control, const YStateConfig &state,
                                 QWidget *parent)
{
    record(QStringLiteral("clock"), parent);
    return clock && clock(value, control, state);
}

bool YScriptedDialogs::editData(YDataConfig &value, QWidget *parent)
{
    record(QStringLiteral("data"), parent);
    return data && data(value);
}

bool YScriptedDialogs::editVideo(YVideoConfig &value, QWidget *parent)
{
    record(QStringLiteral("video"), parent);
    return video && video(value);
}

bool YScriptedDialogs::editBlinker(YBlinkerConfig &value, const QStringList &states, QWidget *parent)
{
    // Names are joined with a comma and a space, so an empty list records "blinker()".
    record(QStringLiteral("blinker(%1)").arg(states.join(QStringLiteral(", "))), parent);
    return blinker && blinker(value, states);
}

bool YScriptedDialogs::editVUMeter(YVUMeterConfig &value, QWidget *parent)
{
    record(QStringLiteral("vuMeter"), parent);
    // Unlike the other answer functions, this one also receives the parent widget.
    return vuMeter && vuMeter(value, parent);
}
