#ifndef YSCROLLPATH_H
#define YSCROLLPATH_H

#include <QPoint>
#include <QSize>

// Where a text item stands in its view and the way it travels when it
// scrolls: a full pass from just outside one edge of the view until it has
// left the view at the opposite edge.
struct YScrollPath
{
    QPoint start;
    QPoint end;
    // The travel distance in pixels; 0 for a text that stands still.
    int distance = 0;
    // The part of the pass already covered at the item's position, 0 to 1.
    double progress = 0.0;

    // The aligned place of an item of the given size (Qt::Alignment flags).
    static QPoint aligned(int alignment, const QSize &item, const QSize &view);
    // The path of an item at position for a YTextConfig::Scroll direction; a
    // speed of 0 or a path of no length keeps the item at its aligned place.
    static YScrollPath compute(int alignment, int direction, int speed, const QSize &item, const QSize &view,
                               const QPointF &position);
};

// How a time line runs a path: its duration, its update interval and the
// time it resumes from. A path that does not animate places the item at its
// start once.
struct YScrollTiming
{
    int duration = 1;
    int interval = 40;
    int currentTime = 0;
    bool animated = false;

    // widget is the state's size, factor the "Performance/Scrolling" setting.
    static YScrollTiming compute(const YScrollPath &path, int speed, const QSize &widget, double factor);
    // One refresh period in whole milliseconds, rounded up, of a screen
    // refreshing at that rate (60 Hz when the rate is unknown): a shorter
    // interval paints frames the screen never shows.
    static int refreshPeriod(qreal refreshRate);
};

#endif // YSCROLLPATH_H
