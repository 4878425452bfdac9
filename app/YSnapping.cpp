/*
 * Works out where a moved or resized control should go so its edges line up with nearby controls
 * or the screen borders. snapMove returns an absolute top-left, snapResize an offset per axis.
 * Both try the other controls first, in the order given, stop at the first control that matches on
 * an axis, and fall back to the screen borders only when no control matched that axis. Each rule
 * that applies adds a readable line to the result's log.
 */
#include "YSnapping.h"

namespace {
// True when r and rect overlap vertically or come within s pixels of touching; QRect's bottom is
// inclusive, hence the +1. Example: rect top 100, bottom 149, s 5: an r from 150 to 200 passes
// since 150 <= 155 and 201 >= 95.
bool verticallyNear(const QRect &r, const QRect &rect, int s)
{
    return r.top() <= rect.bottom() + s + 1 && r.bottom() + 1 >= rect.top() - s;
}

bool horizontallyNear(const QRect &r, const QRect &rect, int s)
{
    return r.left() <= rect.right() + s + 1 && r.right() + 1 >= rect.left() - s;
}

// Fills %1 and %2 with the two names, then %3 and %4 with the old and the new coordinate.
QString aligned(const char *format, const QString &name, const QString &other, int from, int to)
{
    return QString::fromLatin1(format).arg(name, other).arg(from).arg(to);
}
}

YSnapping::Result YSnapping::snapMove(const QRect &rect, const QString &name, const QList<Target> &others,
                                      const QSize &area, int s)
{
    Result result;
    result.point = rect.topLeft();
    // A snapping distance of zero or less leaves the rectangle where it is, with matched false.
    if (s <= 0)
        return result;
    QPoint &p = result.point;

    // horizontal is set for each near control and reset when none of its four edge rules applies,
    // so the loop stops at the first control that snaps x.
    bool horizontal = false;
    for (const Target &other : others) {
        const QRect &r = other.rect;
        if (!verticallyNear(r, rect, s))
            continue;
        horizontal = true;
        // Rules are tried in a fixed order: left to left, left to right, right to left, right to
        // right; right() + 1 is the first pixel past a rectangle. Example: rect left 103, s 5,
        // other left 100: left to left sets x to 100.
        if (within(r.left(), rect.left(), s)) {
            p.setX(r.left());
            result.log << aligned("Align left of \"%1\" to left of \"%2\" from %3 to %4", name, other.name, rect.left(),
                                  p.x());
        } else if (within(r.right() + 1, rect.left(), s)) {
            p.setX(r.right() + 1);
            result.log << aligned("Align left of \"%1\" to right of \"%2\" from %3 to %4", name, other.name,
                                  rect.left(), p.x());
        } else if (within(r.left(), rect.right() + 1, s)) {
            // Right edge onto the other's left edge: the new left is the other's left minus the
            // width, so the control ends just before it.
            p.setX(r.left() - rect.width());
            result.log << aligned("Align right of \"%1\" to left of \"%2\" from %3 to %4", name, other.name,
                                  rect.left(), p.x());
        } else if (within(r.right(), rect.right(), s)) {
            p.setX(r.right() + 1 - rect.width());
            result.log << aligned("Align right of \"%1\" to right of \"%2\" from %3 to %4", name, other.name,
                                  rect.left(), p.x());
        } else {
            horizontal = false;
        }
        if (horizontal)
            break;
    }
    // Screen borders count only when no control snapped this axis; 0 is the first pixel and
    // area.width() the one just past the last. Example: width 800, rect right 796, s 5: 797 is
    // within 5 of 800, so x becomes 800 minus the control's width.
    if (!horizontal) {
        if (within(rect.left(), 0, s)) {
            p.setX(0);
            horizontal = true;
            result.log << QStringLiteral("Align \"%1\" to left screen border").arg(name);
        } else if (within(rect.right() + 1, area.width(), s)) {
            p.setX(area.width() - rect.width());
            horizontal = true;
            result.log << QStringLiteral("Align \"%1\" to right screen border").arg(name);
        }
    }

    bool vertical = false;
    for (const Target &other : others) {
        const QRect &r = other.rect;
        if (!horizontallyNear(r, rect, s))
            continue;
        vertical = true;
        if (within(r.top(), rect.top(), s)) {
            p.setY(r.top());
            result.log << aligned("Align top of \"%1\" to top of \"%2\" from %3 to %4", name, other.name, rect.top(),
                                  p.y());
        } else if (within(r.top(), rect.bottom() + 1, s)) {
            p.setY(r.top() - rect.height());
            result.log << aligned("Align bottom of \"%1\" to top of \"%2\" from %3 to %4", name, other.name, rect.top(),
                                  p.y());
        } else if (within(r.bottom() + 1, rect.top(), s)) {
            p.setY(r.bottom() + 1);
            result.log << aligned("Align top of \"%1\" to bottom of \"%2\" from %3 to %4", name, other.name, rect.top(),
                                  p.y());
        } else if (within(r.bottom(), rect.bottom(), s)) {
            p.setY(r.bottom() + 1 - rect.height());
        } else {
            vertical = false;
        }
        if (vertical)
            break;
    }
    if (!vertical) {
        if (within(rect.top(), 0, s)) {
            p.setY(0);
            vertical = true;
            result.log << QStringLiteral("Align \"%1\" to upper screen border").arg(name);
        } else if (within(rect.bottom() + 1, area.height(), s)) {
            p.setY(area.height() - rect.height());
            vertical = true;
            result.log << QStringLiteral("Align \"%1\" to lower screen border").arg(name);
        }
    }
    // matched is true even when the snapped position equals the old one, for instance when the
    // control already sits on an edge.
    result.matched = horizontal || vertical;
    return result;
}

namespace {
// The words of one axis in the resize log lines: the far side of another
// control, its near side, and the screen's two borders.
struct AxisWords
{
    const char *farSide;
    const char *nearSide;
    const char *startBorder;
    const char *endBorder;
};

// Snaps the dragged edge of a resize along x; the vertical axis is the same
// on transposed rectangles. Returns the offset and whether a rule matched.
int snapEdge(const QRect &rect, bool startEdge, const QList<YSnapping::Target> &others, int extent, int s,
             const QString &name, const AxisWords &words, QStringList &log, bool &matched)
{
    matched = true;
    for (const YSnapping::Target &other : others) {
        const QRect &r = other.rect;
        if (!verticallyNear(r, rect, s))
            continue;
        // Example: rect left 107, other right 99, s 10: 100 is within 10 of 107, so the offset
        // returned is 100 - 107 = -7.
        if (startEdge && YSnapping::within(r.right() + 1, rect.left(), s)) {
            log << QStringLiteral("Align \"%1\" to %2 of \"%3\" from %4 to %5")
                       .arg(name, QLatin1String(words.farSide), other.name)
                       .arg(rect.left())
                       .arg(r.right() + 1);
            return r.right() + 1 - rect.left();
        }
        if (!startEdge && YSnapping::within(r.left(), rect.right() + 1, s)) {
            log << QStringLiteral("Align \"%1\" to %2 of \"%3\" from %4 to %5")
                       .arg(name, QLatin1String(words.nearSide), other.name)
                       .arg(rect.right() + 1)
                       .arg(r.left());
            return r.left() - (rect.right() + 1);
        }
    }
    // The screen borders are reached only after no near control matched.
    if (startEdge && YSnapping::within(rect.left(), 0, s)) {
        log << QStringLiteral("Align \"%1\" to %2 screen border").arg(name, QLatin1String(words.startBorder));
        return -rect.left();
    }
    if (!startEdge && YSnapping::within(rect.right() + 1, extent, s)) {
        log << QStringLiteral("Align \"%1\" to %2 screen border").arg(name, QLatin1String(words.endBorder));
        return extent - (rect.right() + 1);
    }
    matched = false;
    return 0;
}

// Swaps x with y and width with height, so snapEdge's left and right rules act on top and bottom,
// and its vertical nearness becomes horizontal nearness on the real rectangles.
QRect transposed(const QRect &rect)
{
    return QRect(rect.y(), rect.x(), rect.height(), rect.width());
}
}

YSnapping::Result YSnapping::snapResize(const QRect &rect, const QPoint &pointer, const QString &name,
                                        const QList<Target> &others, const QSize &area, int s)
{
    Result result;
    if (s <= 0)
        return result;
    // The pointer's half of the control decides the dragged edges. Example: left 100, width 60,
    // pointer x 120 lies before the midpoint 130, so the left edge is dragged.
    const bool leftEdge = pointer.x() < rect.left() + rect.width() / 2;
    const bool topEdge = pointer.y() < rect.top() + rect.height() / 2;

    bool horizontal = false;
    result.point.setX(snapEdge(rect, leftEdge, others, area.width(), s, name, {"right", "left", "left", "right"},
                               result.log, horizontal));
    // The others are transposed too, keeping their names, so the x-only snapEdge can serve the
    // vertical axis; its offset is then a y offset.
    QList<Target> columns;
    for (const Target &other : others)
        columns.append({other.name, transposed(other.rect)});
    bool vertical = false;
    result.point.setY(snapEdge(transposed(rect), topEdge, columns, area.height(), s, name,
                               {"bottom", "top", "upper", "lower"}, result.log, vertical));
    result.matched = horizontal || vertical;
    return result;
}
