#ifndef YPERFORMANCESETTINGS_H
#define YPERFORMANCESETTINGS_H

class QSettings;

// The performance settings the state widgets read. The application loads them
// from its settings; tests set them directly, so no application object is needed.
class YPerformanceSettings
{
public:
    // "Performance/Scrolling": divides the area-based update interval of
    // scrolling texts; 1.0 unless a positive number is set.
    static double scrollingFactor();
    static void setScrollingFactor(double factor);
    static void load(const QSettings &settings);
};

#endif // YPERFORMANCESETTINGS_H
