#ifndef YDRAGDATA_H
#define YDRAGDATA_H

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

// The data of a control being dragged, under the MIME type
// "application/x-yemradisplay": its name, where it was grabbed (in its own
// coordinates) and its size, in a big-endian data stream.
class YDragData
{
public:
    static QString mimeType() { return QStringLiteral("application/x-yemradisplay"); }

    QString name;
    QPoint hotSpot;
    QSize size;

    QByteArray encode() const;
    // False (and the value left as it was) when the data is too short.
    bool decode(const QByteArray &data);
};

#endif
