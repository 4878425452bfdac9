/*
 * Turns a clock part's configuration into painting: whether it shows, its brush from the
 * background colour and its pen from the border. drawDial saves and restores the painter around
 * its ellipse so the dial's brush and pen don't carry into later drawing.
 */
#include "YClockFace.h"

#include "YPartConfig.h"
#include "YVirtualControl.h"

#include <QPainter>

bool YClockFace::isVisible(const YPartConfig &part)
{
    return part.isEnabled() && YVirtualControl::hasBackground(part.background());
}

bool YClockFace::hasBorder(const YPartConfig &part)
{
    const YBorderConfig &border = part.background().border();
    // A zero width counts as no border even when the colour is valid.
    return border.color().isValid() && border.width() != 0;
}

QBrush YClockFace::brush(const YPartConfig &part)
{
    const QColor &colour = part.background().color();
    // An invalid colour fills with transparent, so such a part shows only its outline.
    return QBrush(colour.isValid() ? colour : QColor(Qt::transparent), Qt::SolidPattern);
}

QPen YClockFace::pen(const YPartConfig &part)
{
    // Width 0 is a cosmetic pen, one pixel wide whatever the painter's transform.
    if (!hasBorder(part))
        return QPen(Qt::black, 0);
    const YBorderConfig &border = part.background().border();
    return QPen(border.color(), border.width());
}

void YClockFace::usePart(QPainter *painter, const YPartConfig &part)
{
    painter->setBrush(brush(part));
    painter->setPen(pen(part));
}

bool YClockFace::drawDial(QPainter *painter, const YPartConfig &dial, const QRectF &square)
{
    if (!isVisible(dial))
        return false;
    painter->save();
    usePart(painter, dial);
    painter->drawEllipse(square);
    painter->restore();
    return true;
}
