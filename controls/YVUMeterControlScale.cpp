#include "YVUMeterControl.h"

#include <QPainter>

#include <cmath>

namespace {

const double lowestGraduationDb = -96.0;
const double infinityLabelDb = -48.0;

// Whether db lies within 0.05 dB of a multiple of step.
bool isMultiple(double db, double step)
{
    return std::fabs(db - std::round(db / step) * step) <= 0.05;
}

// 0.1, 0.2, 0.5, 1, 2, 3, 6 dB, then doubling.
double graduationStep(int index)
{
    static const double steps[] = { 0.1, 0.2, 0.5, 1, 2, 3, 6 };
    const int count = int(sizeof(steps) / sizeof(steps[0]));
    if (index < count)
        return steps[index];
    return 6 * std::pow(2.0, index - count + 1);
}

} // namespace

QString YVUMeterControl::dbLabel(double db)
{
    return tr("%1 \u33C8", "x dB").arg(db, 0, 'f', 1, QLatin1Char(' ')).remove(QStringLiteral(".0"));
}

void YVUMeterControl::drawHorizontalScale(QPainter *painter, int, int pass, int passes)
{
    drawScale(painter, false, pass, passes);
}

void YVUMeterControl::drawVerticalScale(QPainter *painter, int, int pass, int passes)
{
    drawScale(painter, true, pass, passes);
}

// The vertical scale is the horizontal one with the axis turned: "along" is
// x for a horizontal meter and y for a vertical one, "across" the other.
// The min end is left [bottom], the max end right [top]; the near edge is the
// top [left] edge of the meter rectangle, the far edge the bottom [right].
void YVUMeterControl::drawScale(QPainter *painter, bool vertical, int pass, int passes)
{
    const YVUMeterConfig &meter = stateConfig().vuMeter();
    const QRectF &m = m_meterRect;
    const double d = pass;
    const double n = passes;
    const double z = m_zeroPosition;
    const double t = m_tickLength;
    const double lw = m_labelWidth;
    const double lh = m_labelHeight;
    // The label's extent along the axis, and the direction towards the min end.
    const double lx = vertical ? lh : lw;
    const double toMin = vertical ? 1 : -1;
    const double start = vertical ? m.top() : m.left();
    const double end = vertical ? m.bottom() : m.right();
    const double minEnd = vertical ? m.bottom() : m.left();
    const double maxEnd = vertical ? m.top() : m.right();
    const double nearEdge = vertical ? m.left() : m.top();
    const double farEdge = vertical ? m.right() : m.bottom();
    const bool nearSide = meter.channel() == YVUMeterConfig::Left || meter.channel() == YVUMeterConfig::Stereo;
    const bool farSide = meter.channel() == YVUMeterConfig::Right || meter.channel() == YVUMeterConfig::Stereo;

    const auto point = [vertical](double along, double across) {
        return vertical ? QPointF(across, along) : QPointF(along, across);
    };
    const auto pos = [&](double db) {
        const double ratio = dbRatio(db);
        return vertical ? m.top() + std::floor(m.height() * ratio) : m.left() + std::floor(m.width() * (1 - ratio));
    };
    // The distance from a to b counted towards the min end.
    const auto towardsMin = [toMin](double a, double b) { return (b - a) * toMin; };
    const auto line = [&](double along1, double across1, double along2, double across2) {
        painter->drawLine(QLineF(point(along1, across1), point(along2, across2)));
    };
    const auto band = [&](double along1, double along2) {
        if (nearSide)
            painter->drawRect(QRectF(point(along1, nearEdge), point(along2, nearEdge + t)).normalized());
        if (farSide)
            painter->drawRect(QRectF(point(along1, farEdge - t), point(along2, farEdge)).normalized());
    };
    // A tick of weight f at the position p, one pixel shorter under a label.
    const auto tick = [&](double p, double f, bool labelled) {
        const double at = p + 1 - d;
        const double shorter = labelled ? 1 : 0;
        if (nearSide)
            line(at, nearEdge + 1 - d, at, nearEdge + t * f + 1 - d - shorter);
        if (farSide)
            line(at, farEdge + 2 - n - d, at, farEdge - t * f + 1 - d + shorter);
    };
    const bool labels = m_labelPointSize > 0;
    const int verticalBits = m_labelAlignment & Qt::AlignVertical_Mask;
    const auto label = [&](double along, double across, int flags, const QString &text) {
        if (labels)
            painter->drawText(QRectF(point(along, across), QSizeF(lw, lh)), flags, text);
    };

    // Zone bands, under the relief.
    if (pass == 0 || passes == 1) {
        if (z > start && z < end) {
            painter->setPen(QPen(QBrush(Qt::darkRed), 1));
            painter->setBrush(QBrush(Qt::red));
            band(z, maxEnd);
        }
        const double yellow = vertical ? m.top() + m.height() * dbRatio(-3.0)
                                       : m.left() + m.width() * (1 - dbRatio(-3.0));
        const double bandStart = qBound(start, yellow, end);
        const double bandEnd = qBound(start, z, end);
        if (bandStart != bandEnd) {
            painter->setPen(QPen(QBrush(Qt::darkYellow), 1));
            painter->setBrush(QBrush(Qt::yellow));
            band(bandStart, bandEnd);
        }
    }

    // Base lines with their end ticks.
    painter->setPen(QPen(QBrush(pass == 0 ? Qt::white : Qt::black), 1));
    painter->setBrush(Qt::NoBrush);
    const double first = start + 1 - d;
    const double last = end + 2 - n - d;
    if (nearSide) {
        const double across = nearEdge + 1 - d;
        line(first, across, last, across);
        line(first, across, first, across + t);
        line(last, across, last, across + t);
    }
    if (farSide) {
        const double across = farEdge + 2 - n - d;
        line(first, across, last, across);
        line(first, across, first, across - t);
        line(last, across, last, across - t);
    }

    // Labels of the two ends and of 0 dB.
    if (labels) {
        painter->setFont(m_labelFont);
        painter->setBackgroundMode(Qt::TransparentMode);
    }
    const double across = m_labelPosition + 1 - d;
    if (meter.min() != meter.zero() && towardsMin(z, minEnd) >= 1.5 * lx) {
        const double db = meter.ratioToScale(1.0);
        const QString text = db > infinityLabelDb ? dbLabel(db) : tr("-\u221E \u33C8");
        if (vertical)
            label(m.bottom() - lh - d, across, m_labelAlignment, text);
        else
            label(m.left() + 1 - d, across, verticalBits | Qt::AlignLeft, text);
    }
    if (meter.zero() != meter.max() && towardsMin(maxEnd, z) >= 1.5 * lx) {
        const QString text = dbLabel(meter.ratioToScale(0.0));
        if (vertical)
            label(m.top() + 1 - d, across, m_labelAlignment, text);
        else
            label(m.right() - lw - d, across, verticalBits | Qt::AlignRight, text);
    }
    if (meter.zero() >= qMin(meter.min(), meter.max()) && meter.zero() <= qMax(meter.min(), meter.max())
        && z >= start && z <= end) {
        double at = z - lx / 2;
        int flags = vertical ? m_labelAlignment : verticalBits | Qt::AlignHCenter;
        if (vertical) {
            at = qMax(at, meter.zero() != meter.max() ? m.top() + lh : m.top());
            at = qMin(at, meter.zero() != meter.min() ? m.bottom() - 2 * lh : m.bottom() - lh);
        } else {
            if (meter.zero() != meter.min()) {
                at = qMax(at, m.left() + lw);
            } else if (at < m.left()) {
                at = m.left();
                flags &= ~Qt::AlignVertical_Mask;
            }
            if (meter.zero() != meter.max()) {
                at = qMin(at, m.right() - 2 * lw);
            } else if (at > m.right() - lw) {
                at = m.right() - lw;
                flags &= ~Qt::AlignVertical_Mask;
            }
        }
        label(at + 1 - d, across, flags, tr("0 \u33C8", "0 dB"));
        tick(z, 1.0, false);
    }

    // The graduation walks down from the max end in steps that grow while
    // the ticks crowd; labels give way to more important values.
    int stepIndex = 0;
    double step = graduationStep(stepIndex);
    double lastTick = maxEnd;
    double labelLimit = maxEnd + toMin * lx / 2;
    const double minDb = meter.levelToScale(meter.min());
    const int graduation = meter.graduation();
    const double gap = vertical ? 1.5 * lh + n : lw / 2 + n;
    const double tickGap = vertical ? 3 : n + 1;
    for (double v = std::floor(10 * meter.levelToScale(meter.max()) - 1) / 10; v > minDb; v -= step) {
        double f = 0.3;
        if (std::fabs(v - std::round(v)) < 0.01) {
            v = std::round(v);
            f = 0.75;
        } else if (std::fabs(v + 0.5 - std::ceil(v + 0.1)) < 0.01) {
            v = std::ceil(v + 0.1) - 0.5;
            f = 0.5;
        }
        const double p = pos(v);
        const double room = towardsMin(p, minEnd);
        if (v < lowestGraduationDb || (vertical ? room <= n + 1 : room < n + 1))
            break;
        if (towardsMin(lastTick, p) <= n + 1) {
            step = graduationStep(++stepIndex);
            v = std::ceil((v - 0.01) / step) * step;
            continue;
        }
        if (std::fabs(p - z) < n)
            continue;
        const double fromZero = towardsMin(z, p);
        if (fromZero >= -(vertical ? lh / 2 : lw) && fromZero <= lx)
            labelLimit = z;
        else if (towardsMin(p, minEnd) <= 1.5 * lx)
            labelLimit = minEnd;

        if (!(m_labelPointSize > 0.1 && towardsMin(labelLimit, p) >= gap)) {
            if (towardsMin(lastTick, p) >= tickGap)
                tick(p, f, false);
            lastTick = p;
            continue;
        }
        const bool multipleOfThree = f == 0.75 && isMultiple(v, 3);
        double q = p - n - 1;
        if (f == 0.3)
            q = pos(std::floor(2 * v) / 2);
        else if (f == 0.5)
            q = pos(std::floor(v));
        else if (!multipleOfThree)
            q = pos(std::floor(v / 3 + 0.1) * 3);
        const bool crowded = !multipleOfThree && std::fabs(p - q) < n + lx;
        const bool allowed = graduation == 0 ? isMultiple(v, 0.5) : graduation < 0 || isMultiple(v, graduation);
        if (crowded || !allowed) {
            if (vertical ? towardsMin(lastTick, p) >= tickGap : std::fabs(p - q) >= n + 1)
                tick(p, f, false);
            lastTick = p;
            continue;
        }
        if (f == 0.75)
            f = 1.0;
        label(p - lx / 2 + 1 - d, across, m_labelAlignment, dbLabel(v));
        tick(p, f, true);
        labelLimit = p - lx / 2;
        lastTick = vertical ? p + 1 : p - n + 1;
    }
}
