#include "YVUMeterControl.h"

#include <QPainter>

#include <cmath>

void YVUMeterControl::drawHorizontalBars(QPainter *painter, QPaintEvent *)
{
    drawBars(painter, false);
}

void YVUMeterControl::drawVerticalBars(QPainter *painter, QPaintEvent *)
{
    drawBars(painter, true);
}

void YVUMeterControl::drawBars(QPainter *painter, bool vertical)
{
    drawBar(painter, m_barRect1, m_level1, false, vertical);
    if (stateConfig().vuMeter().channel() == YVUMeterConfig::Stereo)
        drawBar(painter, m_barRect2, m_level2, true, vertical);
}

// The lit part of a bar runs from the level's end to the min end (the
// bottom of a vertical bar, the left of a horizontal one): red above 0 dB,
// yellow down to -3 dB, green below. Each bar is clipped to its rectangle,
// so a level beyond the max end of a linear scale stays inside the bar.
void YVUMeterControl::drawBar(QPainter *painter, const QRectF &bar, int level, bool second, bool vertical)
{
    const YVUMeterConfig &meter = stateConfig().vuMeter();
    const bool led = meter.style() == YVUMeterConfig::Led;
    const double step = led ? ledSegment(meter.ledSize()) : 1;

    // The end snapped to the LED grid, counted from the min end.
    const auto snap = [&](double e) {
        if (!led)
            return e;
        if (vertical)
            return bar.top() + std::floor((e - bar.top()) / step + 0.1) * step - 1;
        return bar.left() + std::ceil((e - bar.left()) / step + 0.1) * step;
    };
    // The part of the bar between two positions along its axis.
    const auto span = [&](double from, double to) {
        if (vertical)
            return QRectF(QPointF(bar.left(), from), QPointF(bar.right(), to));
        return QRectF(QPointF(from, bar.top()), QPointF(to, bar.bottom()));
    };
    const QPointF origin =
        vertical ? QPointF(int(bar.left()), int(bar.bottom() - step)) : QPointF(int(bar.left()), int(bar.top()));

    painter->save();
    painter->setClipRect(bar, Qt::IntersectClip);
    QPen pen(QBrush(Qt::darkGreen), meter.relief() && !led ? 1 : 0);
    const auto zone = [&](Qt::GlobalColor penColour, const QBrush &brush, const QRectF &rect) {
        if (!led)
            pen.setColor(penColour);
        painter->setPen(pen);
        painter->setBrush(brush);
        painter->setBrushOrigin(origin);
        painter->drawRect(rect);
    };

    const double ratio = levelRatio(level);
    double e = snap(vertical ? bar.top() + bar.height() * ratio : bar.left() + bar.width() * (1 - ratio));

    // Red: from the end down to 0 dB.
    double limit = vertical ? qMin(m_zeroPosition, m_meterRect.bottom()) : qMin(m_zeroPosition, m_meterRect.right());
    const double barEnd = vertical ? bar.bottom() : bar.right();
    const double barStart = vertical ? bar.top() : bar.left();
    if (limit > barStart && (limit < barEnd || (second && limit == barEnd)) && (vertical ? limit >= e : limit <= e)) {
        zone(Qt::darkRed, m_redBrush, vertical ? span(e, limit) : span(limit, e));
        e = snap(limit);
    }

    // Yellow: down to -3 dB, the same limit for both bars.
    const double yellowRatio = dbRatio(-3.0);
    if (vertical)
        limit = qMin(m_barRect1.top() + m_barRect1.height() * yellowRatio, m_meterRect.bottom());
    else
        limit = qMax(m_barRect1.left() + m_barRect1.width() * (1 - yellowRatio), m_meterRect.left());
    if (limit > barStart && limit <= barEnd && (vertical ? limit >= e : limit <= e)) {
        zone(Qt::darkYellow, m_yellowBrush, vertical ? span(e, limit) : span(limit, e));
        e = snap(limit);
    }

    // Green: the rest down to the min end.
    if (vertical ? e <= m_meterRect.bottom() : e >= m_meterRect.left())
        zone(Qt::darkGreen, m_greenBrush, vertical ? span(e, bar.bottom()) : span(bar.left(), e));
    painter->restore();
}
