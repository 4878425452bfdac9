#ifndef YSTATEDEFAULTS_H
#define YSTATEDEFAULTS_H

#include <QColor>
#include <QStringList>

class YFontConfig;
class YStateConfig;

// The kinds of state a user can add to a control, and the look each new
// state of a kind starts with.
class YStateDefaults
{
public:
    enum Kind {
        Text,
        DigitalClock,
        AnalogClock,
        LedClock,
        CountUpTimer,
        CountdownTimer,
        Blinker,
        Hole,
        Video,
        VUMeter
    };

    // The kinds' names as the state type dialog offers them, in Kind order.
    static QStringList kindNames();
    // The kind of a name from kindNames(), or -1.
    static int kindOf(const QString &name);

    // Gives a new state the defaults of its kind; width is the control's
    // width, background and font the control's effective ones.
    static void apply(YStateConfig &state, int kind, int width, const QColor &background, const YFontConfig &font);
};

#endif
