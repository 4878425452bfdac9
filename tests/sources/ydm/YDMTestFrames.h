/*
 * Builds YDM packets as byte arrays for tests: a fixed head marker, a little-endian size field, a
 * type field, the data and a tail marker. frame fills the size from the data's length, while
 * frameWithSize writes any given size so tests can send broken frames.
 */
#ifndef YDMTESTFRAMES_H
#define YDMTESTFRAMES_H

#include <QByteArray>
#include <QtEndian>

// Builders of YDM packets for the tests and the benchmark.
namespace YDMTestFrames {

inline QByteArray int32(qint32 value)
{
    // Four zero bytes overwritten little-endian, so 1 becomes 01 00 00 00.
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

inline QByteArray head()
{
    return QByteArray::fromHex("abefcdab");
}

inline QByteArray tail()
{
    return QByteArray::fromHex("7e4fb6d2");
}

// A packet whose size field says `size` whatever the data is.
inline QByteArray frameWithSize(qint32 type, const QByteArray &data, qint32 size, const QByteArray &tailBytes = tail())
{
    return head() + int32(size) + int32(type) + data + tailBytes;
}

inline QByteArray frame(qint32 type, const QByteArray &data, const QByteArray &tailBytes = tail())
{
    // The size counts only the data. For example, output(1, 1) carries 17 bytes of data in a
    // packet of 33.
    return frameWithSize(type, data, data.size(), tailBytes);
}

inline QByteArray outputData(qint32 outputField, qint32 valueField, const QByteArray &prefix = QByteArray())
{
    return prefix + QByteArray("CPacketIO") + int32(outputField) + int32(valueField);
}

inline QByteArray output(qint32 outputField, qint32 valueField, const QByteArray &prefix = QByteArray())
{
    return frame(125, outputData(outputField, valueField, prefix));
}

inline QByteArray keepAlive(const QByteArray &data)
{
    return frame(22, data);
}

} // namespace YDMTestFrames

#endif
