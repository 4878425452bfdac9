#ifndef YSNAPPING_H
#define YSNAPPING_H

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Snapping of a dragged or resized control to the edges of the other
// controls and of the screen. Pure: the caller passes the other controls in
// stacking order (without the one being moved) and logs the lines returned.
class YSnapping
{
public:
    struct Target
    {
        QString name;
        QRect rect;
    };

    struct Result
    {
        // snapMove: the new top-left; snapResize: the offset of the pointer.
        QPoint point;
        // Whether any rule matched, even one that changes nothing.
        bool matched = false;
        QStringList log;
    };

    // A dragged control's rectangle; area is the main window's size and
    // stick the snapping distance (nothing snaps when it is 0 or less).
    static Result snapMove(const QRect &rect, const QString &name, const QList<Target> &others, const QSize &area,
                           int stick);
    // A control being resized: the pointer (in window coordinates) tells
    // which edges are dragged.
    static Result snapResize(const QRect &rect, const QPoint &pointer, const QString &name, const QList<Target> &others,
                             const QSize &area, int stick);

    // Whether a lies within b ± stick, bounds included.
    static bool within(int a, int b, int stick) { return qAbs(a - b) <= stick; }
};

#endif
