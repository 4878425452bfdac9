/*
 * Packs a drag's name, hot spot and size into bytes with QDataStream and reads them back in the
 * same order. decode() changes the fields only when the whole read succeeds.
 */
#include "YDragData.h"

#include <QDataStream>

QByteArray YDragData::encode() const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << name << hotSpot << size;
    return data;
}

bool YDragData::decode(const QByteArray &data)
{
    QDataStream stream(data);
    QString readName;
    QPoint readHotSpot;
    QSize readSize;
    stream >> readName >> readHotSpot >> readSize;
    if (stream.status() != QDataStream::Ok)
        return false;
    name = readName;
    hotSpot = readHotSpot;
    size = readSize;
    return true;
}
