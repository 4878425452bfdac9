/*
 * Builds the seven segment polygons of a 180 x 300 unit cell once for the process. It hands out
 * new copies of a digit's segments in drawing order.
 */
#include "YDigitSegments.h"

#include <QRect>

namespace {

enum Segment { A, B, C, D, E, F, G, SegmentCount };

QPolygon segments[SegmentCount];

QPolygon closedPolygon(std::initializer_list<QPoint> points)
{
    QPolygon polygon{QVector<QPoint>(points)};
    // Repeats the first point so that each outline closes where it began.
    polygon << polygon.first();
    return polygon;
}

// Segments of each digit in the order they are drawn.
const QVector<Segment> digits[10] = {
    {A, F, B, E, C, D}, {B, C},    {A, B, G, E, D},       {A, B, G, C, D},    {F, B, G, C}, {A, F, G, C, D},
    {A, F, G, E, C, D}, {A, B, C}, {A, F, B, G, E, C, D}, {A, F, B, G, C, D},
};

} // namespace

void initDigitSegments()
{
    // A non-empty first segment means the table is already built.
    if (!segments[A].isEmpty())
        return;
    segments[A] = closedPolygon({{16, 30}, {145, 30}, {128, 47}, {33, 47}});
    segments[B] = closedPolygon({{132, 51}, {149, 34}, {149, 147}, {132, 136}});
    segments[C] = closedPolygon({{132, 166}, {149, 155}, {149, 268}, {132, 251}});
    segments[D] = closedPolygon({{33, 255}, {128, 255}, {145, 272}, {16, 272}});
    segments[E] = closedPolygon({{12, 155}, {29, 166}, {29, 251}, {12, 268}});
    segments[F] = closedPolygon({{12, 34}, {29, 51}, {29, 136}, {12, 147}});
    segments[G] = closedPolygon({{17, 151}, {32, 141}, {129, 141}, {144, 151}, {129, 161}, {32, 161}});
}

QList<QPolygon *> digitSegments(int n, QRect *cell)
{
    initDigitSegments();
    if (cell)
        cell->setSize(QSize(180, 300));
    QList<QPolygon *> result;
    // A negative n would give a negative index after %, so it returns the empty list. n = 12 draws
    // the segments of 2.
    if (n < 0)
        return result;
    for (Segment segment : digits[n % 10])
        result << new QPolygon(segments[segment]);
    return result;
}
