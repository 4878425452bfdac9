#include "YPerformanceSettings.h"

#include <QSettings>

namespace {

double scrolling = 1.0;

} // namespace

double YPerformanceSettings::scrollingFactor()
{
    return scrolling;
}

void YPerformanceSettings::setScrollingFactor(double factor)
{
    // 0, a negative number or no number at all leaves the interval as
    // computed; others are held within what the setup offers.
    const double wanted = factor > 0.0 ? qBound(MinFactor, factor, MaxFactor) : 1.0;
    if (wanted == scrolling)
        return;
    scrolling = wanted;
    emit notifier()->scrollingFactorChanged();
}

void YPerformanceSettings::load(const QSettings &settings)
{
    bool ok = false;
    const double factor = settings.value(QStringLiteral("Performance/Scrolling"), 1.0).toDouble(&ok);
    setScrollingFactor(ok ? factor : 1.0);
}

YPerformanceSettings *YPerformanceSettings::notifier()
{
    static YPerformanceSettings instance;
    return &instance;
}
