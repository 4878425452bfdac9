/*
 * Works out the geometry and timing of a scrolling text. compute places the item by its alignment.
 * For a scroll direction it then builds a pass from just beyond one edge to a whole item beyond
 * the opposite edge, plus the fraction already covered at the current position. YScrollTiming
 * turns that path, the speed in pixels per second and the widget's area into a duration, an update
 * interval and a resume time.
 */
#include "YScrollPath.h"

#include "YTextConfig.h"

#include <QtMath>

#include <climits>

QPoint YScrollPath::aligned(int alignment, const QSize &item, const QSize &view)
{
    // Centred unless a flag says otherwise; a larger item gets a negative offset, e.g. item width
    // 100 in view 60 gives x = -20.
    int y = (view.height() - item.height()) / 2;
    if (alignment & Qt::AlignTop)
        y = 0;
    else if (alignment & Qt::AlignBottom)
        y = view.height() - item.height();
    int x = (view.width() - item.width()) / 2;
    // Justify is placed like left.
    if (alignment & (Qt::AlignLeft | Qt::AlignJustify))
        x = 0;
    else if (alignment & Qt::AlignRight)
        x = view.width() - item.width();
    return QPoint(x, y);
}

YScrollPath YScrollPath::compute(int alignment, int direction, int speed, const QSize &item, const QSize &view,
                                 const QPointF &position)
{
    YScrollPath path;
    const QPoint place = aligned(alignment, item, view);
    path.start = path.end = place;
    if (speed <= 0)
        direction = YTextConfig::ScrollNone;
    // The far end lies a whole item beyond the edge, so the item leaves the view.
    const int w = item.width();
    const int h = item.height();
    double covered = 0.0;
    switch (direction) {
    case YTextConfig::ScrollLeft:
        path.start = QPoint(view.width(), place.y());
        path.end = QPoint(-w, place.y());
        // Example ScrollLeft, view 200 and item 50: at x = 200 covered is 0, and at x = -50
        // covered is 250, the whole distance.
        covered = view.width() - position.x();
        break;
    case YTextConfig::ScrollRight:
        path.start = QPoint(-w, place.y());
        path.end = QPoint(view.width(), place.y());
        covered = position.x() + w;
        break;
    case YTextConfig::ScrollUp:
        path.start = QPoint(place.x(), view.height());
        path.end = QPoint(place.x(), -h);
        covered = view.height() - position.y();
        break;
    case YTextConfig::ScrollDown:
        path.start = QPoint(place.x(), -h);
        path.end = QPoint(place.x(), view.height());
        covered = position.y() + h;
        break;
    default:
        return path;
    }
    const bool horizontal = direction == YTextConfig::ScrollLeft || direction == YTextConfig::ScrollRight;
    // Summed in 64 bits so huge sizes cannot overflow before the check.
    const qint64 distance = horizontal ? qint64(view.width()) + w : qint64(view.height()) + h;
    // Only negative sizes make the length non-positive; the item then stays at its aligned place.
    if (distance <= 0) {
        path.start = path.end = place;
        return path;
    }
    path.distance = int(qMin<qint64>(distance, INT_MAX));
    // Bounded so a position outside the pass resumes at its start or end.
    path.progress = qBound(0.0, covered / path.distance, 1.0);
    return path;
}

YScrollTiming YScrollTiming::compute(const YScrollPath &path, int speed, const QSize &widget, double factor)
{
    YScrollTiming timing;
    if (speed <= 0 || path.distance <= 0)
        return timing;
    if (!(factor > 0.0))
        factor = 1.0;
    // Half the time of one pixel's travel; e.g. speed 40 gives 25 / 2 = 12 ms.
    const int half = qRound(1000.0 / speed) / 2;
    // Example 500×250 widget with factor 1: 500·40·250/250000 = 20, and byArea rounds 20.5 to 21,
    // so the interval is max(12, 21) = 21.
    const double area = double(widget.width()) * 40.0 * double(widget.height()) / 250000.0 / factor;
    // Bounded before it is rounded: a tiny factor makes the area part huge.
    const int byArea = int(qRound64(qMin(area + 0.5, double(INT_MAX))));
    timing.interval = qMax(half, qMax(1, byArea));
    // Example distance 250 at speed 40 gives 6250 ms; progress 0.5 then resumes at 3125.
    const qint64 duration = qRound64(double(path.distance) * 1000.0 / speed);
    // A speed so high that the pass rounds to 0 ms leaves the default, non-animated timing.
    if (duration < 1)
        return timing;
    timing.duration = int(qMin<qint64>(duration, INT_MAX));
    timing.currentTime = qRound(path.progress * timing.duration);
    timing.animated = true;
    return timing;
}

int YScrollTiming::refreshPeriod(qreal refreshRate)
{
    // Zero, negative or NaN rates fall back to 60 Hz.
    if (!(refreshRate > 0.0))
        refreshRate = 60.0;
    // 60 Hz gives ceil(16.67) = 17 ms, and 144 Hz gives 7 ms.
    return qMax(1, qCeil(1000.0 / refreshRate));
}
