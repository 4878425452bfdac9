/*
 * Lays out and paints the meter from the widget's inner rectangle. computeGeometry fits the label
 * font, splits the thickness across the meter into bar rectangles, a scale band and a tick zone,
 * places 0 dB and builds the zone brushes. renderMeter reruns it only when the inner size differs
 * from the cached scale picture's size, draws the scale into that picture once, and draws the bars
 * over it on every paint. dropLayout empties the picture, so the next paint lays everything out
 * again.
 */
#include "YVUMeterControl.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// The widest label the fitting has to make room for.
const QString fitSample = QStringLiteral("-96  \u33C8");
// Has one space where the fitting sample has two, so a configured point size is checked against
// narrower text.
const QString fixedSample = QStringLiteral("-96 \u33C8");

// Automatic fitting measures at this size first, then scales down.
const double startPointSize = 18.0;
const double smallestPointSize = 1.5;
// A fitted font whose ascent is under this many pixels gives no labels at all.
const double smallestLabelHeight = 5.0;

// Builds one LED cell with a one-pixel outline, used as a tiled brush texture so that a filled
// rectangle shows as a row of cells.
QPixmap ledSegmentPicture(int width, int height, Qt::GlobalColor pen, Qt::GlobalColor fill)
{
    // A texture must have pixels, however thin the bar.
    QPixmap picture(qMax(width, 1), qMax(height, 1));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(QBrush(pen), 1));
    painter.setBrush(fill);
    // One pixel less than the pixmap on each axis keeps the right and bottom outline inside the
    // picture.
    painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    return picture;
}

} // namespace

double YVUMeterControl::levelRatio(double level) const
{
    const double ratio = stateConfig().vuMeter().levelToRatio(level);
    // A non-finite ratio becomes 1.0, which the layout places at the min end (bottom or left).
    return std::isfinite(ratio) ? ratio : 1.0;
}

double YVUMeterControl::dbRatio(double db) const
{
    const double ratio = stateConfig().vuMeter().scaleToRatio(db);
    return std::isfinite(ratio) ? ratio : 1.0;
}

int YVUMeterControl::ledSegment(int ledSize)
{
    // A negative size gives 20; any other is clamped, so 2 gives 4, 10 stays 10 and 30 gives 20.
    return ledSize < 0 ? 20 : qBound(4, ledSize, 20);
}

QString YVUMeterControl::labelFamily()
{
    const QFontDatabase database;
    QString family = QStringLiteral("system");
    // Takes the first fixed-pitch family that scales smoothly; failing that, the last fixed-pitch
    // one seen, or "system" when there is none.
    for (const QString &candidate : database.families()) {
        if (!database.isFixedPitch(candidate))
            continue;
        family = candidate;
        if (database.isSmoothlyScalable(candidate))
            break;
    }
    return family;
}

void YVUMeterControl::dropLayout()
{
    m_meterRect = QRectF();
    // An empty picture never matches a non-empty inner size, so renderMeter calls computeGeometry
    // again.
    m_scalePicture = QPixmap();
}

void YVUMeterControl::clearLabels()
{
    m_labelWidth = 0;
    m_labelHeight = 0;
    // A zero point size means no labels, and a zero width and height give them no room in the
    // layout.
    m_labelPointSize = 0;
}

void YVUMeterControl::fitLabels(const QString &family, double widthLimit, double heightLimit)
{
    const int fontSize = stateConfig().vuMeter().fontSize();
    m_labelFont = QFont(family);
    // A font size of 0 turns labels off; a positive one is used as given; a negative one asks for
    // automatic fitting.
    if (fontSize == 0 || widthLimit <= 0 || heightLimit <= 0) {
        clearLabels();
        return;
    }
    if (fontSize > 0) {
        m_labelFont.setPointSize(fontSize);
        const QFontMetrics metrics(m_labelFont);
        m_labelWidth = metrics.boundingRect(fixedSample).width();
        m_labelHeight = metrics.ascent();
        m_labelPointSize = fontSize;
        // A configured size that does not fit drops the labels instead of shrinking them.
        if (m_labelWidth > widthLimit || m_labelHeight > heightLimit)
            clearLabels();
        return;
    }

    double width = 0;
    double ascent = 0;
    const auto measure = [&]() {
        const QFontMetricsF metrics(m_labelFont);
        width = metrics.boundingRect(fitSample).width();
        ascent = metrics.ascent();
    };
    const auto tooLarge = [&]() { return width > widthLimit || ascent > heightLimit; };
    m_labelFont.setPointSizeF(startPointSize);
    measure();
    if (tooLarge()) {
        // Avoids dividing by zero; the width ratio then becomes large, so the height ratio
        // decides.
        if (width == 0)
            width = 1;
        // The tighter of the two ratios wins: a width of 120 against a limit of 60 and an ascent
        // of 17 against 20 give 0.5, so 9 points; whole points are then taken off while it still
        // overflows.
        const double factor = qMin(widthLimit / width, heightLimit / ascent);
        m_labelFont.setPointSizeF(startPointSize * factor);
        measure();
        while (tooLarge() && m_labelFont.pointSizeF() > smallestPointSize) {
            m_labelFont.setPointSizeF(m_labelFont.pointSizeF() - 1);
            measure();
        }
    }
    m_labelWidth = width;
    m_labelHeight = ascent;
    m_labelPointSize = m_labelFont.pointSizeF();
    if (m_labelHeight < smallestLabelHeight)
        clearLabels();
}

void YVUMeterControl::computeGeometry()
{
    m_scalePicture = QPixmap();
    const YVUMeterConfig &meter = stateConfig().vuMeter();
    const QRectF r(innerRect());
    const double w = r.width();
    const double h = r.height();
    const bool horizontal = meter.orientation() == YVUMeterConfig::Horizontal;

    if (horizontal)
        fitLabels(labelFamily(), w / 6, h / 4);
    else
        fitLabels(labelFamily(), w / 4, h / 6);

    const double s = horizontal ? h : w;
    double l = horizontal ? m_labelHeight : m_labelWidth;
    // s is the thickness across the meter, l the labels' share of it and t the tick zone; a
    // vertical stereo meter 100 wide with 24-pixel labels gets t = 76 / 3 ≈ 25.3.
    double t = (s - l) / 3;
    const int k = meter.channel() == YVUMeterConfig::Stereo ? 2 : 1;
    // Too thin a tick zone (under 5 pixels per side) drops the labels and gives the ticks a third
    // of the thickness.
    if (t < 5 * k) {
        clearLabels();
        l = 0;
        t = s / 3;
    }
    if (t > 15 * k)
        t = 15 * k;
    // When what remains after the tick zone cannot hold the bars, the tick zone takes half the
    // thickness.
    if (3 * k > s - t || k * t > s - t)
        t = s / 2;

    // The thickness of each stereo bar; in the example above (100 − 25.3 − 24) / 2 ≈ 25.3.
    const double a = (s - t - l) / 2;
    switch (meter.channel()) {
    case YVUMeterConfig::Stereo:
        if (horizontal) {
            m_barRect1 = QRectF(QPointF(r.left(), r.top()), QPointF(r.right(), r.top() + a));
            m_meterRect = QRectF(QPointF(r.left(), r.top() + a), QPointF(r.right(), r.bottom() - a));
            m_barRect2 = QRectF(QPointF(r.left(), r.bottom() - a), QPointF(r.right(), r.bottom()));
            m_labelAlignment = Qt::AlignHCenter | Qt::AlignTop;
            m_labelPosition = m_meterRect.top() + (m_meterRect.height() - m_labelHeight) / 2 - 1;
        } else {
            m_barRect1 = QRectF(QPointF(r.left(), r.top()), QPointF(r.left() + a, r.bottom()));
            m_meterRect = QRectF(QPointF(r.left() + a, r.top()), QPointF(r.right() - a, r.bottom()));
            m_barRect2 = QRectF(QPointF(r.right() - a, r.top()), QPointF(r.right(), r.bottom()));
            m_labelAlignment = Qt::AlignCenter;
            m_labelPosition = m_meterRect.left() + (m_meterRect.width() - m_labelWidth) / 2;
        }
        break;
    case YVUMeterConfig::Left:
        if (horizontal) {
            m_barRect1 = QRectF(QPointF(r.left(), r.top()), QPointF(r.right(), r.bottom() - t - l));
            m_meterRect = QRectF(QPointF(r.left(), r.bottom() - t - l), QPointF(r.right(), r.bottom()));
            m_labelAlignment = Qt::AlignCenter;
            m_labelPosition = m_meterRect.bottom() - m_labelHeight;
        } else {
            m_barRect1 = QRectF(QPointF(r.left(), r.top()), QPointF(r.right() - t - l, r.bottom()));
            m_meterRect = QRectF(QPointF(r.right() - t - l, r.top()), QPointF(r.right(), r.bottom()));
            m_labelAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            m_labelPosition = m_meterRect.right() - m_labelWidth;
        }
        break;
    case YVUMeterConfig::Right:
        if (horizontal) {
            m_barRect1 = QRectF(QPointF(r.left(), r.top() + t + l), QPointF(r.right(), r.bottom()));
            m_meterRect = QRectF(QPointF(r.left(), r.top()), QPointF(r.right(), r.top() + t + l));
            m_labelAlignment = Qt::AlignCenter;
            m_labelPosition = m_meterRect.top();
        } else {
            m_barRect1 = QRectF(QPointF(r.left() + t + l, r.top()), QPointF(r.right(), r.bottom()));
            m_meterRect = QRectF(QPointF(r.left(), r.top()), QPointF(r.left() + t + l, r.bottom()));
            m_labelAlignment = Qt::AlignRight | Qt::AlignVCenter;
            m_labelPosition = m_meterRect.left();
        }
        break;
    default:
        break;
    }

    // In stereo each side of the scale band has half of the tick zone.
    m_tickLength = t / k;
    // Uses the same ratio mapping as the bars, so the red zone of the bars and of the scale starts
    // at the same place.
    if (horizontal)
        m_zeroPosition = m_meterRect.left() + m_meterRect.width() * (1 - levelRatio(meter.zero()));
    else
        m_zeroPosition = m_meterRect.top() + m_meterRect.height() * levelRatio(meter.zero());
    // Must follow the rectangles: LED textures take their thickness from the first bar.
    makeBrushes();
}

void YVUMeterControl::makeBrushes()
{
    const YVUMeterConfig &meter = stateConfig().vuMeter();
    if (meter.style() != YVUMeterConfig::Led) {
        m_redBrush = QBrush(Qt::red);
        m_yellowBrush = QBrush(Qt::yellow);
        m_greenBrush = QBrush(Qt::green);
        return;
    }
    const int segment = ledSegment(meter.ledSize());
    // An LED cell is one segment long along the meter and as thick as the bar across it.
    int width = segment;
    int height = segment;
    if (meter.orientation() == YVUMeterConfig::Horizontal)
        height = int(m_barRect1.height());
    else
        width = int(m_barRect1.width());
    m_redBrush = QBrush(ledSegmentPicture(width, height, Qt::darkRed, Qt::red));
    m_yellowBrush = QBrush(ledSegmentPicture(width, height, Qt::darkYellow, Qt::yellow));
    m_greenBrush = QBrush(ledSegmentPicture(width, height, Qt::darkGreen, Qt::green));
}

void YVUMeterControl::renderMeter(QPainter *painter, QPaintEvent *event)
{
    const QRect inner = innerRect();
    // No room, no meter: nothing is laid out or cached for an empty area.
    if (inner.isEmpty())
        return;
    const YVUMeterConfig &meter = stateConfig().vuMeter();
    const bool horizontal = meter.orientation() == YVUMeterConfig::Horizontal;
    if (m_scalePicture.size() != inner.size()) {
        computeGeometry();
        m_scalePicture = QPixmap(inner.size());
        m_scalePicture.fill(Qt::transparent);
        QPainter scalePainter(&m_scalePicture);
        // Moves the widget-coordinate drawing of the scale to the pixmap's origin.
        scalePainter.translate(-inner.topLeft());
        const int passes = meter.relief() ? 2 : 1;
        // With relief, pass 0 and then pass 1 are drawn; without it only pass 1 is drawn.
        for (int pass = 2 - passes; pass < 2; ++pass) {
            if (horizontal)
                drawHorizontalScale(&scalePainter, 0, pass, passes);
            else
                drawVerticalScale(&scalePainter, 0, pass, passes);
        }
    }
    // The cached scale lies under the bars, which are drawn afresh each time with the current
    // levels.
    painter->drawPixmap(inner.topLeft(), m_scalePicture);
    if (horizontal)
        drawHorizontalBars(painter, event);
    else
        drawVerticalBars(painter, event);
}
