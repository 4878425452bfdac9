/*
 * Gives a newly added state the starting look of its kind. kindNames lists the translated names in
 * the order of the Kind enum, so a list index is a Kind value and kindOf maps a chosen name back
 * by position. apply then fills the parts of the state that the kind uses, such as background,
 * text, clock, timer or meter, scaling sizes from the control's width.
 */
#include "YStateDefaults.h"

#include "YStateConfig.h"

#include <QCoreApplication>

namespace {
// Every string goes through the "YDisplayControl" translation context.
QString translated(const char *text, const char *comment)
{
    return QCoreApplication::translate("YDisplayControl", text, comment);
}

// The separator is itself translatable, so a translation can choose another default field
// separator.
QString separator()
{
    return translated(";", "Text field default separator");
}

// A negative length, width or style leaves that value of the part unchanged, while the background
// colour and the border are always set. Example: the dial below passes -1 three times and only
// gets colours and a border.
void setPart(YClockConfig &clock, int type, int length, int width, int style, const QColor &background,
             const QColor &border, int borderWidth)
{
    YPartConfig &part = clock.part(type);
    if (length >= 0)
        part.setLength(length);
    if (width >= 0)
        part.setWidth(width);
    if (style >= 0)
        part.setStyle(style);
    part.background().setColor(background);
    part.background().setBorder(YBorderConfig(border, borderWidth));
}

// The look of a text shown centred in one colour on a background.
void setCentredText(YBackgroundConfig &back, YFontConfig &font, YTextConfig &text, const QColor &background, int size,
                    const QColor &colour, const QString &format)
{
    back.setColor(background);
    font.setSize(size);
    text.setColor(colour);
    text.setType(YTextConfig::Static);
    text.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    text.setText(format);
    text.setSeparator(separator());
}
}

QStringList YStateDefaults::kindNames()
{
    // The order must match the Kind enum, since kindOf returns a list index that apply treats as a
    // Kind.
    const char *comment = "Select state type dialog item";
    return {translated("Text", comment),
            translated("Digital Clock", comment),
            translated("Analog Clock", comment),
            translated("LED Clock", comment),
            translated("Counting up Timer", comment),
            translated("Countdown timer", comment),
            translated("Blinker", comment),
            translated("Background hole", comment),
            translated("Video", comment),
            translated("VU meter", comment)};
}

int YStateDefaults::kindOf(const QString &name)
{
    // Gives -1 for a name not in the list; names are compared after translation, in the current
    // language.
    return kindNames().indexOf(name);
}

void YStateDefaults::apply(YStateConfig &state, int kind, int w, const QColor &background, const YFontConfig &font)
{
    switch (kind) {
    case Text:
        state.background().setColor(Qt::white);
        // The text takes the inverse of the control's background, each channel 255 minus the
        // original, so it contrasts with it. Example: a background of (0, 0, 128) gives text (255,
        // 255, 127).
        state.text().setColor(QColor(255 - background.red(), 255 - background.green(), 255 - background.blue()));
        state.setFont(font);
        state.text().setSeparator(separator());
        break;
    case DigitalClock:
        state.clock().setType(YClockConfig::Digital);
        // A new digital clock shows a steady colon until its layout asks otherwise.
        state.clock().setBlinkingColon(false);
        // The font size is a tenth of the width by integer division: a 300 wide control gets size
        // 30, one narrower than 10 gets 0.
        setCentredText(state.background(), state.font(), state.text(), Qt::white, w / 10, Qt::blue,
                       translated("hh:mm:ss", "Digital clock default format"));
        break;
    case AnalogClock: {
        state.background().setColor(Qt::transparent);
        YClockConfig &clock = state.clock();
        clock.setType(YClockConfig::Analog);
        setPart(clock, YPartConfig::Dial, -1, -1, -1, Qt::white, Qt::lightGray, 1);
        // Dots and hands scale with width by integer division: a width of 240 gives hour dots 12
        // long and 4 wide and minute dots 6 long; only the second hand gets the Losange style.
        setPart(clock, YPartConfig::HourDots, w / 20, w / 60, -1, Qt::black, Qt::darkGray, 1);
        setPart(clock, YPartConfig::MinuteDots, w / 40, w / 60, -1, Qt::black, Qt::darkGray, 1);
        setPart(clock, YPartConfig::CentralDot, -1, w / 40, -1, Qt::black, Qt::darkGray, 0);
        setPart(clock, YPartConfig::HourHand, -1, w / 40, -1, Qt::black, Qt::darkGray, 1);
        setPart(clock, YPartConfig::MinuteHand, -1, w / 60, -1, Qt::black, Qt::darkGray, 1);
        setPart(clock, YPartConfig::SecondHand, -1, w / 40, YPartConfig::Losange, Qt::red, Qt::darkRed, 1);
        break;
    }
    case LedClock: {
        state.background().setColor(Qt::black);
        YClockConfig &clock = state.clock();
        // The Gorgy type with its own hour, minute and colon parts; a width of 240 gives hour and
        // minute parts 30 wide and dots 8 wide.
        clock.setType(YClockConfig::Gorgy);
        setPart(clock, YPartConfig::Dial, -1, -1, -1, Qt::black, Qt::black, 0);
        setPart(clock, YPartConfig::HourDots, -1, w / 30, -1, Qt::red, Qt::darkRed, 1);
        setPart(clock, YPartConfig::MinuteDots, -1, w / 30, -1, QColor(0, 63, 0), QColor(0, 31, 0), 1);
        setPart(clock, YPartConfig::SecondHand, -1, w / 30, -1, Qt::green, Qt::darkGreen, 1);
        setPart(clock, YPartConfig::GorgyHour, -1, w / 8, -1, Qt::red, Qt::darkRed, 1);
        setPart(clock, YPartConfig::GorgyMinute, -1, w / 8, -1, Qt::green, Qt::darkGreen, 1);
        setPart(clock, YPartConfig::GorgyColon, -1, w / 40, -1, Qt::yellow, Qt::darkYellow, 1);
        break;
    }
    case CountUpTimer:
    case CountdownTimer: {
        // The state and its timer get centred text of the same format and size in swapped colours:
        // red on black for the state, white on red for the timer.
        const QString format = translated("hh:mm:ss.z", "Timer default format");
        setCentredText(state.background(), state.font(), state.text(), Qt::black, w / 10, Qt::red, format);
        YTimerConfig &timer = state.timer();
        timer.setType(kind == CountUpTimer ? YTimerConfig::CountUp : YTimerConfig::CountDown);
        setCentredText(timer.background(), timer.font(), timer.text(), Qt::red, w / 10, Qt::white, format);
        YDataConfig data = timer.data();
        // The default is 10000 formatted in the data's current unit; the local copy is changed and
        // then stored back with setData.
        data.setDefault(YDataConfig::formatValue(data.unit(), 10000));
        timer.setData(data);
        break;
    }
    case Blinker: {
        YBlinkerConfig blinker(true);
        blinker.setDelay(1000);
        state.setBlinker(blinker);
        break;
    }
    case Hole:
        state.hole().setEnabled(true);
        state.background().setBorder(YBorderConfig(Qt::black, 1));
        break;
    case Video:
        state.background().setColor(Qt::black);
        state.video() = YVideoConfig(YVideoConfig::Static, YVideoConfig::Auto, false, 0);
        break;
    case VUMeter: {
        // What the VU meter dialog shows for a meter without a scale type:
        // a logarithmic scale, here over both channels.
        YVUMeterConfig &meter = state.vuMeter();
        meter.setType(YVUMeterConfig::Logarithmic);
        meter.setChannel(YVUMeterConfig::Stereo);
        break;
    }
    // Any other kind, such as -1 from kindOf, leaves the state untouched.
    default:
        break;
    }
}
