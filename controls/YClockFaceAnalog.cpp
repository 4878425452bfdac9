/*
 * Draws an analog clock face centred in a rectangle. drawAnalog fits a square in the middle of the
 * rectangle and draws the dial. When drawDial returns true, the square shrinks inside the dial.
 * The centre m and radius r of what is left feed each later step: hour dots, minute dots, the
 * hour, minute and second hands, then the central dot on top. Every helper saves and restores the
 * painter around its part, so a part's pen, brush and transforms never leak into the next part.
 */
#include "YClockFace.h"

#include "YClockConfig.h"

#include <QPainter>
#include <QPainterPath>
#include <QTime>

namespace {

// The outline of a hand of length l and width w pointing up from the origin.
QPainterPath handOutline(int style, qreal l, qreal w)
{
    QPainterPath path;
    switch (style) {
    case YPartConfig::Rectangle:
        path.addRect(QRectF(QPointF(-w / 2, -l), QPointF(w / 2, 0)));
        break;
    case YPartConfig::Triangle:
        path.moveTo(0, -l);
        path.lineTo(-w / 2, 0);
        path.lineTo(w / 2, 0);
        path.lineTo(0, -l);
        break;
    case YPartConfig::Losange:
        path.moveTo(0, 0);
        path.lineTo(-w / 2, -0.75 * l);
        path.lineTo(0, -l);
        path.lineTo(w / 2, -0.75 * l);
        path.lineTo(0, 0);
        break;
    default:
        break;
    }
    return path;
}

// Dots of one part every `step` degrees at distance r from the centre m,
// leaving out the positions that are multiples of `skip` degrees.
void drawDots(QPainter *painter, const YPartConfig &part, const QPointF &m, qreal r, int step, int skip)
{
    // The dot starts at distance r above the centre and reaches inward by the part's length.
    // Rotating the painter by step after each pass puts the same rectangle at the next position.
    const QRectF dot(-part.width() / 2.0, -r, part.width(), part.length());
    painter->save();
    YClockFace::usePart(painter, part);
    painter->translate(m);
    for (int angle = 0; angle < 360; angle += step) {
        // With skip 0 every position gets a dot. The minute dots pass 30, so they leave out the
        // twelve places where hour dots sit.
        if (skip == 0 || angle % skip != 0)
            painter->drawRect(dot);
        painter->rotate(step);
    }
    painter->restore();
}

void drawHand(QPainter *painter, const YPartConfig &part, const QPointF &m, qreal r, qreal angle)
{
    // The part's length is a percentage of the radius, for example 80 with r = 100 gives an
    // 80-pixel hand. A style without a case gives an empty path, and nothing is drawn.
    const QPainterPath outline = handOutline(part.style(), part.length() * r / 100, part.width());
    if (outline.isEmpty())
        return;
    painter->save();
    YClockFace::usePart(painter, part);
    painter->translate(m);
    painter->rotate(angle);
    painter->drawPath(outline);
    painter->restore();
}

} // namespace

void YClockFace::drawAnalog(QPainter *painter, const QRect &inner, const YClockConfig &clock, const QTime &time)
{
    // Centres a square on the longer side, for example 200 x 100 at left 0 becomes 100 x 100 at
    // left 50.
    QRect square = inner;
    if (square.width() > square.height())
        square = QRect(square.left() + (square.width() - square.height()) / 2, square.top(), square.height(),
                       square.height());
    else if (square.height() > square.width())
        square =
            QRect(square.left(), square.top() + (square.height() - square.width()) / 2, square.width(), square.width());

    const YPartConfig &dial = clock.part(YPartConfig::Dial);
    if (drawDial(painter, dial, square)) {
        // A bordered dial gives up twice its border width on each side, and any other drawn dial
        // gives up one pixel.
        const int inset = hasBorder(dial) ? 2 * dial.background().border().width() : 1;
        square.adjust(inset, inset, -inset, -inset);
    }
    const QPointF m = QRectF(square).center();
    const qreal r = square.height() / 2.0;

    const YPartConfig &hourDots = clock.part(YPartConfig::HourDots);
    if (isVisible(hourDots))
        drawDots(painter, hourDots, m, r, 30, 0);
    const YPartConfig &minuteDots = clock.part(YPartConfig::MinuteDots);
    if (isVisible(minuteDots))
        drawDots(painter, minuteDots, m, r, 6, 30);

    const int s = QTime(0, 0).secsTo(time);
    const struct
    {
        int type;
        int period;
    } hands[] = {
        {YPartConfig::HourHand, 43200},
        {YPartConfig::MinuteHand, 3600},
        {YPartConfig::SecondHand, 60},
    };
    // Each hand turns once per period from seconds since midnight, for example 15:30:00 is s =
    // 55800. The hour hand gets 12600 % 43200 → 105°, and the minute hand gets 1800 → 180°. The
    // hour and minute hands therefore move smoothly, and the second hand is drawn last, on top.
    for (const auto &hand : hands) {
        const YPartConfig &part = clock.part(hand.type);
        if (isVisible(part))
            drawHand(painter, part, m, r, (s % hand.period) * 360.0 / hand.period);
    }

    const YPartConfig &centre = clock.part(YPartConfig::CentralDot);
    if (isVisible(centre)) {
        painter->save();
        usePart(painter, centre);
        painter->drawEllipse(m, centre.width() / 2.0, centre.width() / 2.0);
        painter->restore();
    }
}
