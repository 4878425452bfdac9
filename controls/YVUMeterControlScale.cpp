#include "YVUMeterControl.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVector>

#include <cmath>

namespace {

const double lowestGraduationDb = -96.0;
const double infinityLabelDb = -48.0;

// Whether db lies within 0.05 dB of a multiple of step.
bool isMultiple(double db, double step)
{
    return std::fabs(db - std::round(db / step) * step) <= 0.05;
}

double graduationStep(int index)
{
    static const double steps[] = {0.1, 0.2, 0.5, 1, 2, 3, 6};
    const int count = int(sizeof(steps) / sizeof(steps[0]));
    if (index < count)
        return steps[index];
    return 6 * std::pow(2.0, index - count + 1);
}

} // namespace

// The meter rectangle seen along the scale: "along" is x for a horizontal
// meter and y for a vertical one, "across" the other. The min end is left
// [bottom], the max end right [top]; the near edge is the top [left] edge of
// the meter rectangle, the far edge the bottom [right].
struct YVUMeterControl::ScaleAxis
{
    ScaleAxis(const QRectF &m, bool vertical, double labelWidth, double labelHeight)
        : vertical(vertical)
        , start(vertical ? m.top() : m.left())
        , end(vertical ? m.bottom() : m.right())
        , minEnd(vertical ? m.bottom() : m.left())
        , maxEnd(vertical ? m.top() : m.right())
        , nearEdge(vertical ? m.left() : m.top())
        , farEdge(vertical ? m.right() : m.bottom())
        , length(vertical ? m.height() : m.width())
        , labelLength(vertical ? labelHeight : labelWidth)
    {
    }

    QPointF point(double along, double across) const
    {
        return vertical ? QPointF(across, along) : QPointF(along, across);
    }
    // The distance from a to b counted towards the min end.
    double towardsMin(double a, double b) const { return vertical ? b - a : a - b; }
    // The whole-pixel position of a ratio (0 at the max end, 1 at the min end).
    double position(double ratio) const
    {
        return vertical ? start + std::floor(length * ratio) : start + std::floor(length * (1 - ratio));
    }

    bool vertical;
    double start;
    double end;
    double minEnd;
    double maxEnd;
    double nearEdge;
    double farEdge;
    double length;
    double labelLength;
};

// What a pass draws besides the zone bands and base lines, at the positions
// of pass 0: pass d draws everything d pixels left of and above them.
// What the text of a label covers along the axis.
struct YVUMeterControl::ScaleSpan
{
    double from;
    double to;
};

struct YVUMeterControl::ScaleMarks
{
    struct Label
    {
        double along; // the start of its box along the axis
        int flags;
        QString text;
        ScaleSpan span;
    };
    struct Tick
    {
        double along;
        double weight; // the share of the full tick length
        bool labelled; // one pixel shorter, under its label
    };

    QVector<Label> labels;
    QVector<Tick> ticks;
};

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

void YVUMeterControl::drawScale(QPainter *painter, bool vertical, int pass, int passes)
{
    const ScaleAxis axis(m_meterRect, vertical, m_labelWidth, m_labelHeight);
    // The zone bands lie under the relief.
    if (pass == 0 || passes == 1)
        drawZoneBands(painter, axis);
    painter->setPen(QPen(QBrush(pass == 0 ? Qt::white : Qt::black), 1));
    painter->setBrush(Qt::NoBrush);
    drawBaseLines(painter, axis, pass, passes);
    ScaleMarks marks;
    addFixedLabels(&marks, axis);
    addGraduation(&marks, axis, passes);
    drawMarks(painter, axis, marks, pass, passes);
}

// Red above 0 dB, yellow from -3 dB to 0 dB, along the edges that face a bar.
void YVUMeterControl::drawZoneBands(QPainter *painter, const ScaleAxis &axis) const
{
    const double z = m_zeroPosition;
    const double t = m_tickLength;
    const auto band = [&](double along1, double along2) {
        if (nearSide())
            painter->drawRect(
                QRectF(axis.point(along1, axis.nearEdge), axis.point(along2, axis.nearEdge + t)).normalized());
        if (farSide())
            painter->drawRect(
                QRectF(axis.point(along1, axis.farEdge - t), axis.point(along2, axis.farEdge)).normalized());
    };
    if (z > axis.start && z < axis.end) {
        painter->setPen(QPen(QBrush(Qt::darkRed), 1));
        painter->setBrush(QBrush(Qt::red));
        band(z, axis.maxEnd);
    }
    const double ratio = dbRatio(-3.0);
    const double yellow = axis.vertical ? axis.start + axis.length * ratio : axis.start + axis.length * (1 - ratio);
    const double bandStart = qBound(axis.start, yellow, axis.end);
    const double bandEnd = qBound(axis.start, z, axis.end);
    if (bandStart != bandEnd) {
        painter->setPen(QPen(QBrush(Qt::darkYellow), 1));
        painter->setBrush(QBrush(Qt::yellow));
        band(bandStart, bandEnd);
    }
}

void YVUMeterControl::drawBaseLines(QPainter *painter, const ScaleAxis &axis, int pass, int passes) const
{
    const double d = pass;
    const double t = m_tickLength;
    const double first = axis.start + 1 - d;
    const double last = axis.end + 2 - passes - d;
    const auto baseLine = [&](double across, double inwards) {
        painter->drawLine(QLineF(axis.point(first, across), axis.point(last, across)));
        painter->drawLine(QLineF(axis.point(first, across), axis.point(first, across + inwards)));
        painter->drawLine(QLineF(axis.point(last, across), axis.point(last, across + inwards)));
    };
    if (nearSide())
        baseLine(axis.nearEdge + 1 - d, t);
    if (farSide())
        baseLine(axis.farEdge + 2 - passes - d, -t);
}

// The labels of the two ends and of 0 dB, and the 0 dB tick: they are always
// drawn when they apply, and the graduation gives way to them.
void YVUMeterControl::addFixedLabels(ScaleMarks *marks, const ScaleAxis &axis) const
{
    const YVUMeterConfig &meter = stateConfig().vuMeter();
    const bool labels = m_labelPointSize > 0;
    const double z = m_zeroPosition;
    const double lx = axis.labelLength;
    const double lw = m_labelWidth;
    const double lh = m_labelHeight;
    const int verticalBits = m_labelAlignment & Qt::AlignVertical_Mask;
    const auto add = [&](double along, int flags, const QString &text) {
        if (labels)
            marks->labels.append({along, flags, text, labelSpan(axis, along, flags, text)});
    };

    if (meter.min() != meter.zero() && axis.towardsMin(z, axis.minEnd) >= 1.5 * lx) {
        const double db = meter.ratioToScale(1.0);
        const QString text = db > infinityLabelDb ? dbLabel(db) : tr("-\u221E \u33C8");
        if (axis.vertical)
            add(axis.minEnd - lh, m_labelAlignment, text);
        else
            add(axis.minEnd + 1, verticalBits | Qt::AlignLeft, text);
    }
    if (meter.zero() != meter.max() && axis.towardsMin(axis.maxEnd, z) >= 1.5 * lx) {
        const QString text = dbLabel(meter.ratioToScale(0.0));
        if (axis.vertical)
            add(axis.maxEnd + 1, m_labelAlignment, text);
        else
            add(axis.maxEnd - lw, verticalBits | Qt::AlignRight, text);
    }
    if (meter.zero() < qMin(meter.min(), meter.max()) || meter.zero() > qMax(meter.min(), meter.max()) || z < axis.start
        || z > axis.end)
        return;
    // The 0 dB label stays clear of the end labels, or at an end that is 0 dB
    // it lies wholly on the meter.
    double at = z - lx / 2;
    int flags = axis.vertical ? m_labelAlignment : verticalBits | Qt::AlignHCenter;
    if (axis.vertical) {
        at = qMax(at, meter.zero() != meter.max() ? axis.start + lh : axis.start);
        at = qMin(at, meter.zero() != meter.min() ? axis.end - 2 * lh : axis.end - lh);
    } else {
        if (meter.zero() != meter.min()) {
            at = qMax(at, axis.start + lw);
        } else if (at < axis.start) {
            at = axis.start;
            flags &= ~Qt::AlignVertical_Mask;
        }
        if (meter.zero() != meter.max()) {
            at = qMin(at, axis.end - 2 * lw);
        } else if (at > axis.end - lw) {
            at = axis.end - lw;
            flags &= ~Qt::AlignVertical_Mask;
        }
    }
    add(at + 1, flags, tr("0 \u33C8", "0 dB"));
    marks->ticks.append({z, 1.0, false});
}

// What the text of a label in the box starting at along covers along the
// axis: its width as aligned in the box on a horizontal meter, the box on a
// vertical one.
YVUMeterControl::ScaleSpan YVUMeterControl::labelSpan(const ScaleAxis &axis, double along, int flags,
                                                      const QString &text) const
{
    if (axis.vertical)
        return {along, along + m_labelHeight};
    const double width = qMin(QFontMetricsF(m_labelFont).horizontalAdvance(text), m_labelWidth);
    switch (flags & Qt::AlignHorizontal_Mask) {
    case Qt::AlignLeft:
        return {along, along + width};
    case Qt::AlignRight:
        return {along + m_labelWidth - width, along + m_labelWidth};
    default:
        return {along + (m_labelWidth - width) / 2, along + (m_labelWidth + width) / 2};
    }
}

// Whether two labels are too close to read apart: they keep a blank between
// them on a horizontal meter, a line on a vertical one, and the relief's
// offset besides.
bool YVUMeterControl::labelsTouch(const ScaleAxis &axis, const ScaleSpan &a, const ScaleSpan &b, int passes) const
{
    const double blank = axis.vertical ? m_labelHeight : QFontMetricsF(m_labelFont).horizontalAdvance(QLatin1Char(' '));
    const double gap = passes + blank;
    return a.to + gap > b.from && b.to + gap > a.from;
}

// Whether the graduation value v, of tick weight f at p, gets a label. It
// gets none where its label would leave the meter or touch a label already
// placed (NoRoom), nor where the graduation setting refuses it or its label
// would touch that of the next more important value below it, at *below
// (HeldBack): the half decibel below a tenth, the whole decibel below a
// half, the multiple of 3 dB below a whole decibel. A multiple of 3 dB has
// none, and *below is then taken as p - n - 1.
YVUMeterControl::LabelChoice YVUMeterControl::chooseLabel(const ScaleMarks &marks, const ScaleAxis &axis, double v,
                                                          double f, double p, int passes, double *below) const
{
    const double lx = axis.labelLength;
    const double along = p - lx / 2 + 1;
    if (m_labelPointSize <= 0.1 || along < axis.start || along + lx > axis.end + 1)
        return NoRoom;
    const ScaleSpan span = labelSpan(axis, along, m_labelAlignment, dbLabel(v));
    for (const ScaleMarks::Label &label : marks.labels) {
        if (labelsTouch(axis, span, label.span, passes))
            return NoRoom;
    }

    const int graduation = stateConfig().vuMeter().graduation();
    const bool allowed = graduation == 0 ? isMultiple(v, 0.5) : graduation < 0 || isMultiple(v, graduation);
    if (f == 0.75 && isMultiple(v, 3)) {
        *below = p - passes - 1;
        return allowed ? Shown : HeldBack;
    }
    double important = std::floor(v / 3 + 0.1) * 3;
    if (f == 0.3)
        important = std::floor(2 * v) / 2;
    else if (f == 0.5)
        important = std::floor(v);
    *below = axis.position(dbRatio(important));
    const ScaleSpan other = labelSpan(axis, *below - lx / 2 + 1, m_labelAlignment, dbLabel(important));
    return allowed && !labelsTouch(axis, span, other, passes) ? Shown : HeldBack;
}

// The graduation walks down from the max end in steps that grow while the
// ticks crowd (0.1, 0.2, 0.5, 1, 2, 3, 6 dB, then doubling), weighting each
// tick as a tenth, a half or a whole decibel. A value has a label where
// chooseLabel allows one, else a tick alone where it has room.
void YVUMeterControl::addGraduation(ScaleMarks *marks, const ScaleAxis &axis, int passes) const
{
    const YVUMeterConfig &meter = stateConfig().vuMeter();
    const double n = passes;
    const double tickGap = axis.vertical ? 3 : n + 1;
    const double minDb = meter.levelToScale(meter.min());

    int stepIndex = 0;
    double step = graduationStep(stepIndex);
    double lastTick = axis.maxEnd;
    for (double v = std::floor(10 * meter.levelToScale(meter.max()) - 1) / 10; v > minDb; v -= step) {
        double f = 0.3;
        if (std::fabs(v - std::round(v)) < 0.01) {
            v = std::round(v);
            f = 0.75;
        } else if (std::fabs(v + 0.5 - std::ceil(v + 0.1)) < 0.01) {
            v = std::ceil(v + 0.1) - 0.5;
            f = 0.5;
        }
        const double p = axis.position(dbRatio(v));
        const double room = axis.towardsMin(p, axis.minEnd);
        if (v < lowestGraduationDb || (axis.vertical ? room <= n + 1 : room < n + 1))
            break;
        if (axis.towardsMin(lastTick, p) <= n + 1) {
            step = graduationStep(++stepIndex);
            v = std::ceil((v - 0.01) / step) * step;
            continue;
        }
        // The 0 dB mark has its tick already.
        if (std::fabs(p - m_zeroPosition) < n)
            continue;

        double below = p;
        const LabelChoice choice = chooseLabel(*marks, axis, v, f, p, passes, &below);
        if (choice == Shown) {
            const double along = p - axis.labelLength / 2 + 1;
            const QString text = dbLabel(v);
            marks->labels.append({along, m_labelAlignment, text, labelSpan(axis, along, m_labelAlignment, text)});
            marks->ticks.append({p, f == 0.75 ? 1.0 : f, true});
            lastTick = axis.vertical ? p + 1 : p - n + 1;
            continue;
        }
        const bool roomForTick = choice == HeldBack && !axis.vertical ? std::fabs(p - below) >= n + 1
                                                                      : axis.towardsMin(lastTick, p) >= tickGap;
        if (roomForTick)
            marks->ticks.append({p, f, false});
        lastTick = p;
    }
}

void YVUMeterControl::drawMarks(QPainter *painter, const ScaleAxis &axis, const ScaleMarks &marks, int pass,
                                int passes) const
{
    const double d = pass;
    const double n = passes;
    const double t = m_tickLength;
    if (m_labelPointSize > 0) {
        painter->setFont(m_labelFont);
        painter->setBackgroundMode(Qt::TransparentMode);
    }
    const double across = m_labelPosition + 1 - d;
    for (const ScaleMarks::Label &label : marks.labels)
        painter->drawText(QRectF(axis.point(label.along - d, across), QSizeF(m_labelWidth, m_labelHeight)), label.flags,
                          label.text);
    const auto line = [&](double along, double across1, double across2) {
        painter->drawLine(QLineF(axis.point(along, across1), axis.point(along, across2)));
    };
    for (const ScaleMarks::Tick &tick : marks.ticks) {
        const double at = tick.along + 1 - d;
        const double shorter = tick.labelled ? 1 : 0;
        if (nearSide())
            line(at, axis.nearEdge + 1 - d, axis.nearEdge + t * tick.weight + 1 - d - shorter);
        if (farSide())
            line(at, axis.farEdge + 2 - n - d, axis.farEdge - t * tick.weight + 1 - d + shorter);
    }
}

bool YVUMeterControl::nearSide() const
{
    const int channel = stateConfig().vuMeter().channel();
    return channel == YVUMeterConfig::Left || channel == YVUMeterConfig::Stereo;
}

bool YVUMeterControl::farSide() const
{
    const int channel = stateConfig().vuMeter().channel();
    return channel == YVUMeterConfig::Right || channel == YVUMeterConfig::Stereo;
}
