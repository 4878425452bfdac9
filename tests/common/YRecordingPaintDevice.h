#ifndef YRECORDINGPAINTDEVICE_H
#define YRECORDINGPAINTDEVICE_H

#include <QBrush>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

class YRecordingPaintEngine;

// A paint device that draws nothing and records every primitive painted on it
// with the transformation, pen and brush in force, so that tests check
// geometry instead of pixels. Coordinates are recorded as the painter passed
// them; mapped() gives them in device coordinates.
class YRecordingPaintDevice : public QPaintDevice
{
public:
    struct Record
    {
        enum Kind { Path, Polygon, Ellipse, Line, Rect, Text, Pixmap };

        Kind kind = Path;
        QPainterPath path;    // Path
        QPolygonF polygon;    // Polygon
        bool oddEven = false; // Polygon: drawn with the odd-even fill rule
        QRectF rect;          // Ellipse, Rect, Pixmap (target)
        QLineF line;          // Line
        QString text;         // Text
        QPointF position;     // Text: baseline origin
        QFont font;           // Text
        QTransform transform;
        QPen pen;
        QBrush brush;

        // The primitive's outline in device coordinates.
        QPainterPath mapped() const;
        // The rotation of the transformation in degrees, clockwise in [0, 360).
        qreal rotation() const;
        // The transformation's horizontal scale factor.
        qreal scale() const;
    };

    explicit YRecordingPaintDevice(const QSize &size = QSize(640, 480));
    ~YRecordingPaintDevice() override;

    QPaintEngine *paintEngine() const override;

    const QList<Record> &records() const { return m_records; }
    QList<Record> records(Record::Kind kind) const;
    void clear() { m_records.clear(); }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class YRecordingPaintEngine;

    QSize m_size;
    QList<Record> m_records;
    YRecordingPaintEngine *m_engine;
};

#endif // YRECORDINGPAINTDEVICE_H
