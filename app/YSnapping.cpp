#include "YSnapping.h"

namespace {
bool verticallyNear(const QRect &r, const QRect &rect, int s)
{
    return r.top() <= rect.bottom() + s + 1 && r.bottom() + 1 >= rect.top() - s;
}

bool horizontallyNear(const QRect &r, const QRect &rect, int s)
{
    return r.left() <= rect.right() + s + 1 && r.right() + 1 >= rect.left() - s;
}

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
    if (s <= 0)
        return result;
    QPoint &p = result.point;

    bool horizontal = false;
    for (const Target &other : others) {
        const QRect &r = other.rect;
        if (!verticallyNear(r, rect, s))
            continue;
        horizontal = true;
        if (within(r.left(), rect.left(), s)) {
            p.setX(r.left());
            result.log << aligned("Align left of \"%1\" to left of \"%2\" from %3 to %4", name, other.name, rect.left(), p.x());
        } else if (within(r.right() + 1, rect.left(), s)) {
            p.setX(r.right() + 1);
            result.log << aligned("Align left of \"%1\" to right of \"%2\" from %3 to %4", name, other.name, rect.left(), p.x());
        } else if (within(r.left(), rect.right() + 1, s)) {
            p.setX(r.left() - rect.width());
            result.log << aligned("Align right of \"%1\" to left of \"%2\" from %3 to %4", name, other.name, rect.left(), p.x());
        } else if (within(r.right(), rect.right(), s)) {
            p.setX(r.right() + 1 - rect.width());
            result.log << aligned("Align right of \"%1\" to right of \"%2\" from %3 to %4", name, other.name, rect.left(), p.x());
        } else {
            horizontal = false;
        }
        if (horizontal)
            break;
    }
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
            result.log << aligned("Align top of \"%1\" to top of \"%2\" from %3 to %4", name, other.name, rect.top(), p.y());
        } else if (within(r.top(), rect.bottom() + 1, s)) {
            p.setY(r.top() - rect.height());
            result.log << aligned("Align bottom of \"%1\" to top of \"%2\" from %3 to %4", name, other.name, rect.top(), p.y());
        } else if (within(r.bottom() + 1, rect.top(), s)) {
            p.setY(r.bottom() + 1);
            result.log << aligned("Align top of \"%1\" to bottom of \"%2\" from %3 to %4", name, other.name, rect.top(), p.y());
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
    result.matched = horizontal || vertical;
    return result;
}

YSnapping::Result YSnapping::snapResize(const QRect &rect, const QPoint &pointer, const QString &name,
                                        const QList<Target> &others, const QSize &area, int s)
{
    Result result;
    if (s <= 0)
        return result;
    QPoint &d = result.point;
    const bool leftEdge = pointer.x() < rect.left() + rect.width() / 2;
    const bool topEdge = pointer.y() < rect.top() + rect.height() / 2;

    bool horizontal = false;
    for (const Target &other : others) {
        const QRect &r = other.rect;
        if (!verticallyNear(r, rect, s))
            continue;
        if (leftEdge && within(r.right() + 1, rect.left(), s)) {
            d.setX(r.right() + 1 - rect.left());
            result.log << aligned("Align \"%1\" to right of \"%2\" from %3 to %4", name, other.name, rect.left(), r.right() + 1);
            horizontal = true;
        } else if (!leftEdge && within(r.left(), rect.right() + 1, s)) {
            d.setX(r.left() - (rect.right() + 1));
            result.log << aligned("Align \"%1\" to left of \"%2\" from %3 to %4", name, other.name, rect.right() + 1, r.left());
            horizontal = true;
        }
        if (horizontal)
            break;
    }
    if (!horizontal) {
        if (leftEdge && within(rect.left(), 0, s)) {
            d.setX(-rect.left());
            horizontal = true;
            result.log << QStringLiteral("Align \"%1\" to left screen border").arg(name);
        } else if (!leftEdge && within(rect.right() + 1, area.width(), s)) {
            d.setX(area.width() - (rect.right() + 1));
            horizontal = true;
            result.log << QStringLiteral("Align \"%1\" to right screen border").arg(name);
        }
    }

    bool vertical = false;
    for (const Target &other : others) {
        const QRect &r = other.rect;
        if (!horizontallyNear(r, rect, s))
            continue;
        if (topEdge && within(r.bottom() + 1, rect.top(), s)) {
            d.setY(r.bottom() + 1 - rect.top());
            result.log << aligned("Align \"%1\" to bottom of \"%2\" from %3 to %4", name, other.name, rect.top(), r.bottom() + 1);
            vertical = true;
        } else if (!topEdge && within(r.top(), rect.bottom() + 1, s)) {
            d.setY(r.top() - (rect.bottom() + 1));
            result.log << aligned("Align \"%1\" to top of \"%2\" from %3 to %4", name, other.name, rect.bottom() + 1, r.top());
            vertical = true;
        }
        if (vertical)
            break;
    }
    if (!vertical) {
        if (topEdge && within(rect.top(), 0, s)) {
            d.setY(-rect.top());
            vertical = true;
            result.log << QStringLiteral("Align \"%1\" to upper screen border").arg(name);
        } else if (!topEdge && within(rect.bottom() + 1, area.height(), s)) {
            d.setY(area.height() - (rect.bottom() + 1));
            vertical = true;
            result.log << QStringLiteral("Align \"%1\" to lower screen border").arg(name);
        }
    }
    result.matched = horizontal || vertical;
    return result;
}
