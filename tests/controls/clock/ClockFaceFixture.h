#ifndef CLOCKFACEFIXTURE_H
#define CLOCKFACEFIXTURE_H

#include "YClockConfig.h"
#include "YDigitSegments.h"
#include "YRecordingPaintDevice.h"

#include <QMap>
#include <QPair>

using Record = YRecordingPaintDevice::Record;

// A fill colour of its own for every part, so that records tell the parts apart.
inline QColor partColour(int type)
{
    return QColor(20 * type, 255 - 20 * type, 7 * type);
}

inline YClockConfig colouredClock(int clockType)
{
    YClockConfig clock(clockType);
    for (int type = YPartConfig::Dial; type < YPartConfig::TypeCount; ++type)
        clock.part(type).background().setColor(partColour(type));
    return clock;
}

inline QList<Record> ofPart(const QList<Record> &records, int type)
{
    QList<Record> result;
    for (const Record &record : records) {
        if (record.brush.color() == partColour(type) && record.kind != Record::Pixmap)
            result << record;
    }
    return result;
}

inline int firstOf(const QList<Record> &records, int type)
{
    for (int i = 0; i < records.size(); ++i) {
        if (records[i].brush.color() == partColour(type))
            return i;
    }
    return -1;
}

inline QPointF origin(const Record &record)
{
    return record.transform.map(QPointF(0, 0));
}

// The digits drawn by the polygons of a part, left to right, each found by
// comparing its segments with those of the ten digits.
inline QList<int> digitsOf(const QList<Record> &records)
{
    QMap<qreal, QList<QPolygonF>> cells;
    for (const Record &record : records) {
        if (record.kind == Record::Polygon)
            cells[origin(record).x()] << record.polygon;
    }
    QList<int> digits;
    for (const QList<QPolygonF> &cell : cells) {
        int found = -1;
        for (int n = 0; n < 10 && found < 0; ++n) {
            const QList<QPolygon *> segments = digitSegments(n);
            QList<QPolygonF> expected;
            for (QPolygon *segment : segments)
                expected << QPolygonF(*segment);
            qDeleteAll(segments);
            if (expected == cell)
                found = n;
        }
        digits << found;
    }
    return digits;
}

#endif // CLOCKFACEFIXTURE_H
