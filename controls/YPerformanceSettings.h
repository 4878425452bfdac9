#ifndef YPERFORMANCESETTINGS_H
#define YPERFORMANCESETTINGS_H

#include <QObject>

class QSettings;

// The performance settings the state widgets read. The application loads them
// from its settings and sets them again when the setup changes them; tests set
// them directly, so no application object is needed. Running state widgets
// follow a change through the notifier's signal.
class YPerformanceSettings : public QObject
{
    Q_OBJECT

public:
    // The scrolling factors the setup offers; others are held within them.
    static constexpr double MinFactor = 0.1;
    static constexpr double MaxFactor = 10.0;

    // "Performance/Scrolling": divides the area-based update interval of
    // scrolling texts; 1.0 unless a positive number is set.
    static double scrollingFactor();
    static void setScrollingFactor(double factor);
    static void load(const QSettings &settings);

    // The object that tells of changes; never null.
    static YPerformanceSettings *notifier();

signals:
    void scrollingFactorChanged();

private:
    YPerformanceSettings() = default;
};

#endif // YPERFORMANCESETTINGS_H
