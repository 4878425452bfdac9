/*
 * Holds stateless computations. Unit factors and clamping turn YDM values and data texts into
 * 32-bit periods, and runValue and displayTime turn a run's monotonic instants into the time of
 * day shown.
 */
#include "YTimerValue.h"

#include "YDataConfig.h"
#include "YTimerConfig.h"

#include <QTime>
#include <QRegExp>
#include <QRegularExpression>

#include <climits>

qint64 YTimerValue::unitFactor(int unit)
{
    switch (unit) {
    case YDataConfig::Minute:
    case YDataConfig::HM:
        return 60000;
    case YDataConfig::Second:
    case YDataConfig::HMS:
    case YDataConfig::MS:
        return 1000;
    case YDataConfig::Decisecond:
        return 100;
    case YDataConfig::Centisecond:
        return 10;
    default:
        return 1;
    }
}

int YTimerValue::clampPeriod(qint64 ms)
{
    return int(qBound<qint64>(INT_MIN, ms, INT_MAX));
}

int YTimerValue::periodFromYdm(qint64 value, int unit)
{
    return clampPeriod(value * unitFactor(unit));
}

QString YTimerValue::filtered(const QString &text, const QString &filter, bool *matched)
{
    QRegExp expression(filter, Qt::CaseInsensitive);
    *matched = expression.indexIn(text) != -1;
    return *matched ? expression.cap(1) : text;
}

int YTimerValue::periodFromText(const QString &text, int unit, quint32 defaultMs)
{
    // HMS needs exactly two digits per part; the first match anywhere in the text is used.
    static const QRegularExpression hms(QStringLiteral("(\\d{2}):(\\d{2}):(\\d{2})"));
    static const QRegularExpression minutesSeconds(QStringLiteral("(\\d+):(\\d{2})"));
    static const QRegularExpression number(QStringLiteral("(\\d+)"));
    const QRegularExpression &expression =
        unit == YDataConfig::HMS ? hms : (unit == YDataConfig::HM || unit == YDataConfig::MS ? minutesSeconds : number);
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch())
        return clampPeriod(defaultMs);
    qint64 c[3] = {0, 0, 0};
    for (int i = 1; i <= expression.captureCount(); ++i) {
        bool ok = false;
        // A number too large for 32 bits fails here and gives the default.
        c[i - 1] = match.capturedRef(i).toUInt(&ok);
        if (!ok)
            return clampPeriod(defaultMs);
    }
    switch (unit) {
    case YDataConfig::HMS:
        // Example: "left 01:02:03" gives (62 × 60 + 3) × 1000 = 3723000 ms.
        return clampPeriod(((c[0] * 60 + c[1]) * 60 + c[2]) * 1000);
    case YDataConfig::HM:
    case YDataConfig::MS:
        // Example: "01:30" gives 90 × 60000 = 5400000 ms as HM and 90 × 1000 = 90000 ms as MS.
        return clampPeriod((c[0] * 60 + c[1]) * unitFactor(unit));
    default:
        return clampPeriod(c[0] * unitFactor(unit));
    }
}

qint64 YTimerValue::runValue(int timerType, qint64 start, qint64 end, qint64 now, bool *over)
{
    qint64 value = 0;
    if (timerType == YTimerConfig::CountUp)
        value = now - start;
    else if (timerType == YTimerConfig::CountDown)
        value = end - now;
    *over = value < 0 || now >= end;
    return value;
}

QTime YTimerValue::displayTime(qint64 ms)
{
    // Example: 90000000 ms (25 hours) shows as 01:00:00.
    return QTime(0, 0).addMSecs(int(qMax<qint64>(0, ms) % (24 * 3600 * 1000)));
}
