/*
 * Draws an LED clock face centred in a rectangle: the dial, a ring of 12 hour LEDs, a ring of 60
 * minute LEDs, and a seconds ring that grows during the minute. Seven-segment hour and minute
 * digits go in the middle, with a colon that shows during odd seconds. One square is shrunk after
 * each ring, so each later ring and the digits lie inside the earlier ones. Each helper saves and
 * restores the painter.
 */
#include "YClockFace.h"

#include "YClockConfig.h"
#include "YDigitSegments.h"

#include <QPainter>
#include <QTime>

namespace {

void shrink(QRectF &rect, qreal amount)
{
    rect.adjust(amount, amount, -amount, -amount);
}

// A ring of `count` LEDs of the part's width, touching the top of the square
// on the vertical axis at 12 o'clock and going clockwise.
void drawRing(QPainter *painter, const YPartConfig &part, const QRectF &square, int count, qreal step)
{
    const qreal d = part.width();
    // The LED's top touches the top edge of the square at 12 o'clock. Rotating by step after each
    // LED walks it clockwise around the centre.
    const QRectF led(-d / 2, -square.height() / 2, d, d);
    painter->save();
    YClockFace::usePart(painter, part);
    painter->translate(square.center());
    for (int i = 0; i < count; ++i) {
        painter->drawEllipse(led);
        painter->rotate(step);
    }
    painter->restore();
}

// One seven-segment digit of width w with its cell's top-left corner at (x, y).
void drawDigit(QPainter *painter, int digit, qreal x, qreal y, qreal w)
{
    const QList<QPolygon *> segments = digitSegments(digit);
    painter->save();
    painter->translate(x, y);
    // Segment coordinates use a cell 180 units wide, so scaling by w/180 makes the digit w pixels
    // wide.
    painter->scale(w / 180, w / 180);
    for (QPolygon *segment : segments)
        painter->drawPolygon(*segment, Qt::OddEvenFill);
    painter->restore();
    // digitSegments hands out new polygons, which are deleted here after drawing.
    qDeleteAll(segments);
}

} // namespace

void YClockFace::drawLed(QPainter *painter, const QRect &inner, const YClockConfig &clock, const QTime &time)
{
    QRectF square(inner);
    if (square.width() > square.height()) {
        square.moveLeft(square.left() + (square.width() - square.height()) * 0.5);
        square.setWidth(square.height());
    } else if (square.height() > square.width()) {
        square.moveTop(square.top() + (square.height() - square.width()) * 0.5);
        square.setHeight(square.width());
    }

    drawDial(painter, clock.part(YPartConfig::Dial), square);

    const YPartConfig &hours = clock.part(YPartConfig::HourDots);
    if (isVisible(hours)) {
        drawRing(painter, hours, square, 12, 30);
        // Moves the next ring inside the hour LEDs.
        shrink(square, hours.width());
    }

    const YPartConfig &minutes = clock.part(YPartConfig::MinuteDots);
    const YPartConfig &seconds = clock.part(YPartConfig::SecondHand);
    const bool minutesShown = isVisible(minutes);
    const bool secondsShown = isVisible(seconds);
    const qreal mw = minutes.width();
    const qreal sw = seconds.width();
    qreal a = 0;
    qreal b = 0;
    qreal c = 0;
    // The narrower of the minute and seconds rings is inset by half the width difference, so both
    // rings share a centre line. c then clears the rest. For example, with mw = 6 and sw = 10: a =
    // 2 puts the minutes at inset 2, b = -2 brings the seconds back to inset 0, and c = 10 clears
    // the wider ring.
    if (minutesShown && secondsShown) {
        if (mw > sw) {
            b = (mw - sw) / 2;
            c = mw;
        } else {
            a = (sw - mw) / 2;
            b = -a;
            c = sw;
        }
    } else if (minutesShown) {
        c = mw;
    } else if (secondsShown) {
        c = sw;
    }

    shrink(square, a);
    if (minutesShown)
        drawRing(painter, minutes, square, 60, 6);
    // The seconds ring gets second() + 1 LEDs from 12 o'clock, one at second 0 and sixty at second
    // 59.
    shrink(square, b);
    if (secondsShown)
        drawRing(painter, seconds, square, time.second() + 1, 6);
    shrink(square, c);

    const QRectF &area = square;
    const YPartConfig &hourDigits = clock.part(YPartConfig::GorgyHour);
    const YPartConfig &minuteDigits = clock.part(YPartConfig::GorgyMinute);
    const YPartConfig &colon = clock.part(YPartConfig::GorgyColon);
    const bool hourShown = isVisible(hourDigits);
    const bool minuteShown = isVisible(minuteDigits);
    const bool colonShown = isVisible(colon);
    // k is half the gap between the hour and minute boxes. It is the colon's width, or else a
    // sixth of both digit widths when both show, for example (30 + 30) / 6 = 10. Otherwise k is 0.
    qreal k = 0;
    if (colonShown)
        k = colon.width();
    else if (hourShown && minuteShown)
        k = (hourDigits.width() + minuteDigits.width()) / 6.0;
    const qreal half = area.width() / 2;
    const QRectF hourBox(area.left(), area.top(), half - k, area.height());
    const QRectF colonBox(area.left() + half - k, area.top(), 2 * k, area.height());
    const QRectF minuteBox(area.left() + half + k, area.top(), half - k, area.height());

    if (hourShown) {
        const qreal w = hourDigits.width();
        // A digit cell is 300 units high, so at width w it is 300·w/180 pixels high, for example
        // 60 for w = 36. y0 centres it vertically.
        const qreal y0 = hourBox.center().y() - 300 * (w / 180) / 2;
        // Hour digits sit flush against the right edge of their box, and minute digits start at
        // the left edge of theirs.
        const qreal x = hourBox.right() - w;
        painter->save();
        usePart(painter, hourDigits);
        drawDigit(painter, time.hour() / 10, x - w, y0, w);
        drawDigit(painter, time.hour() % 10, x, y0, w);
        painter->restore();
    }
    if (minuteShown) {
        const qreal w = minuteDigits.width();
        const qreal y0 = minuteBox.center().y() - 300 * (w / 180) / 2;
        painter->save();
        usePart(painter, minuteDigits);
        drawDigit(painter, time.minute() / 10, minuteBox.left(), y0, w);
        drawDigit(painter, time.minute() % 10, minuteBox.left() + w, y0, w);
        painter->restore();
    }
    // The two colon dots lie one dot width above and below the centre of the colon box, symmetric
    // about it.
    if (colonShown && time.second() % 2 == 1) {
        const qreal d = colon.width();
        const QPointF centre = colonBox.center();
        painter->save();
        usePart(painter, colon);
        painter->drawEllipse(QRectF(centre.x() - d / 2, centre.y() - 2 * d, d, d));
        painter->drawEllipse(QRectF(centre.x() - d / 2, centre.y() + d, d, d));
        painter->restore();
    }
}
