/*
 * Implements a paint device whose engine turns each draw call into a Record appended to the
 * device's list, so tests can read geometry rather than pixels. The engine is created and deleted
 * by the device. At every draw call it snapshots the painter's combined transform, pen and brush
 * through current(), then appends through add(), which reaches the device's private list as a
 * friend. Integer overloads convert to their floating-point twins, so each primitive kind is
 * recorded in one place. Record derives the device-space outline, rotation and scale from the
 * stored transform, and metric() reports a fixed 96 dpi, 32-bit device of the constructed size.
 */
#include "YRecordingPaintDevice.h"

#include <QPaintEngine>
#include <QPainter>
#include <QtMath>

// Takes every feature, so the painter hands primitives over untransformed
// instead of turning them into transformed paths.
class YRecordingPaintEngine : public QPaintEngine
{
public:
    // The engine keeps a plain pointer back to its device, and the device deletes the engine in
    // its destructor, so the engine never outlives the list it writes to.
    explicit YRecordingPaintEngine(YRecordingPaintDevice *device)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_device(device)
    {
    }

    // begin and end always succeed and state updates are ignored, because current() reads pen,
    // brush and transform straight from the painter at each draw call instead of tracking changes.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override { }
    Type type() const override { return QPaintEngine::User; }

    void drawPath(const QPainterPath &path) override
    {
        Record record = current(Record::Path);
        record.path = path;
        add(record);
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        Record record = current(Record::Polygon);
        record.polygon = QPolygonF(QVector<QPointF>(points, points + count));
        // oddEven is true only for OddEvenMode, so both winding and polyline draws record false. A
        // polyline is an open line that is not filled, so its brush is cleared to match what is
        // painted.
        record.oddEven = mode == OddEvenMode;
        if (mode == PolylineMode)
            record.brush = Qt::NoBrush;
        add(record);
    }

    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        // Integer points are widened so every polygon goes through the QPointF overload and gets
        // the same mode handling.
        QVector<QPointF> converted;
        for (int i = 0; i < count; ++i)
            converted << points[i];
        drawPolygon(converted.constData(), count, mode);
    }

    void drawEllipse(const QRectF &rect) override
    {
        Record record = current(Record::Ellipse);
        record.rect = rect;
        add(record);
    }

    void drawEllipse(const QRect &rect) override { drawEllipse(QRectF(rect)); }

    void drawLines(const QLineF *lines, int count) override
    {
        // Each line of a batch becomes its own Record with the same transform, pen and brush; a
        // count of zero records nothing.
        for (int i = 0; i < count; ++i) {
            Record record = current(Record::Line);
            record.line = lines[i];
            add(record);
        }
    }

    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            // Sends lines one at a time through the QLineF overload, giving one Record per line.
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            Record record = current(Record::Rect);
            record.rect = rects[i];
            add(record);
        }
    }

    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }

    void drawTextItem(const QPointF &position, const QTextItem &item) override
    {
        Record record = current(Record::Text);
        // Only the text, font and baseline position are kept, not glyphs, so mapped() rebuilds the
        // outline from text and font.
        record.text = item.text();
        record.position = position;
        record.font = item.font();
        add(record);
    }

    void drawPixmap(const QRectF &target, const QPixmap &, const QRectF &) override
    {
        // The pixmap's content and source rectangle are dropped; only the target rectangle is
        // kept, and mapped() treats it as a plain rectangle.
        Record record = current(Record::Pixmap);
        record.rect = target;
        add(record);
    }

private:
    using Record = YRecordingPaintDevice::Record;

    Record current(Record::Kind kind) const
    {
        Record record;
        record.kind = kind;
        // combinedTransform includes both the world transform and the window-to-viewport mapping,
        // which is why mapped() lands in device coordinates. This needs an active painter, which
        // the engine only has during drawing.
        record.transform = painter()->combinedTransform();
        record.pen = painter()->pen();
        record.brush = painter()->brush();
        return record;
    }

    // Appends in call order; records() returns them in that same order.
    void add(const Record &record) { m_device->m_records << record; }

    YRecordingPaintDevice *m_device;
};

QPainterPath YRecordingPaintDevice::Record::mapped() const
{
    // Builds the outline in the painter's logical coordinates and maps it once through the stored
    // transform. For example, a Rect of (0, 0, 10, 10) drawn under translate(5, 5) maps to (5, 5,
    // 10, 10). A Line gives an open two-point path.
    QPainterPath outline;
    switch (kind) {
    case Path:
        outline = path;
        break;
    case Polygon:
        outline.addPolygon(polygon);
        break;
    case Ellipse:
        outline.addEllipse(rect);
        break;
    case Line:
        outline.moveTo(line.p1());
        outline.lineTo(line.p2());
        break;
    case Rect:
    case Pixmap:
        outline.addRect(rect);
        break;
    case Text:
        outline.addText(position, font, text);
        break;
    }
    return transform.map(outline);
}

qreal YRecordingPaintDevice::Record::rotation() const
{
    // Takes the angle of the image of the x axis (m11, m12). qAtan2 returns (-180, 180], and
    // negatives are wrapped by adding 360: rotate(-90) gives m11 0 and m12 -1, so -90 becomes 270.
    // A tiny negative angle that rounds to 360 after the addition is brought back to 0.
    qreal degrees = qRadiansToDegrees(qAtan2(transform.m12(), transform.m11()));
    if (degrees < 0)
        degrees += 360;
    return degrees >= 360 ? degrees - 360 : degrees;
}

qreal YRecordingPaintDevice::Record::scale() const
{
    // The length of the transformed unit x vector, so rotation does not affect it. For example,
    // scale(2) followed by a 90 degree rotation gives m11 0 and m12 2, which yields 2. Vertical
    // scale and shear do not enter.
    return qSqrt(transform.m11() * transform.m11() + transform.m12() * transform.m12());
}

// paintEngine() hands out this one engine every time, so every painter on the device writes into
// the same record list.
YRecordingPaintDevice::YRecordingPaintDevice(const QSize &size)
    : m_size(size)
    , m_engine(new YRecordingPaintEngine(this))
{
}

YRecordingPaintDevice::~YRecordingPaintDevice()
{
    delete m_engine;
}

QPaintEngine *YRecordingPaintDevice::paintEngine() const
{
    return m_engine;
}

QList<YRecordingPaintDevice::Record> YRecordingPaintDevice::records(Record::Kind kind) const
{
    // Filters in recording order and returns copies, so later draws or clear() leave the result
    // unchanged.
    QList<Record> result;
    for (const Record &record : m_records) {
        if (record.kind == kind)
            result << record;
    }
    return result;
}

int YRecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // At a fixed 96 dpi, millimetres are pixels times 25.4 / 96, rounded: the default 640 by
        // 480 gives 169 (from 169.33) by 127 mm.
        return qRound(m_size.width() * 25.4 / 96);
    case PdmHeightMM:
        return qRound(m_size.height() * 25.4 / 96);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // The ratio of 1 multiplied by QPaintDevice's fixed scale constant.
        return int(devicePixelRatioFScale());
    }
    // Any metric not listed reads as 0.
    return 0;
}
