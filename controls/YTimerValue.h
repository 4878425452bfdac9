#ifndef YTIMERVALUE_H
#define YTIMERVALUE_H

#include <QString>
#include <QtGlobal>

class QTime;

// The value computations of a timer state: periods from YDM values and data
// files, and the value a run shows at a given instant. Periods are worked out
// in 64 bits and kept within a signed 32-bit number of milliseconds.
namespace YTimerValue {

// Milliseconds per unit of a YDM value (YDataConfig::Unit; 1 for an unknown unit).
qint64 unitFactor(int unit);
int clampPeriod(qint64 ms);
int periodFromYdm(qint64 value, int unit);

// The filter's first capture when it matches (case-insensitive); the whole
// text, with matched false, when it does not.
QString filtered(const QString &text, const QString &filter, bool *matched);
// The period a data text gives in a unit; the default when no value is found
// in it or a number found does not convert.
int periodFromText(const QString &text, int unit, quint32 defaultMs);

// The milliseconds a run shows at now: elapsed since start when counting up,
// left until end when counting down, 0 for another type. A run is over when
// the value is negative or now has reached end. The instants are monotonic
// milliseconds, so a change of the wall clock does not move a run.
qint64 runValue(int timerType, qint64 start, qint64 end, qint64 now, bool *over);
// The time of day a value is shown as: negative shows 0, days wrap.
QTime displayTime(qint64 ms);

} // namespace YTimerValue

#endif // YTIMERVALUE_H
