#include "YDMFrameReader.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QtEndian>

#include <cstring>

const char YDMFrameReader::HeadMagic[4] = {'\xAB', '\xEF', '\xCD', '\xAB'};
const char YDMFrameReader::TailMagic[4] = {'\x7E', '\x4F', '\xB6', '\xD2'};
const char YDMFrameReader::OutputMarker[9] = {'C', 'P', 'a', 'c', 'k', 'e', 't', 'I', 'O'};

namespace {

constexpr qint32 MarkerAndFieldsSize = 17;

qint32 readInt32(const char *p)
{
    return qFromLittleEndian<qint32>(p);
}

// The low 16 bits of a little-endian 32-bit field, as a signed number.
short readLow16(const char *p)
{
    return static_cast<short>(qFromLittleEndian<quint16>(p));
}

} // namespace

YDMFrameReader::YDMFrameReader()
{
    // Reserved capacity survives resize(0), so a busy connection does not
    // allocate again after every drained read.
    m_buffer.reserve(Capacity);
}

qint64 YDMFrameReader::room() const
{
    return MaxFrameSize - size();
}

qint64 YDMFrameReader::size() const
{
    return m_buffer.size() - m_start;
}

qint64 YDMFrameReader::append(const char *data, qint64 length)
{
    const qint64 taken = qBound<qint64>(0, length, room());
    if (taken == 0)
        return 0;
    makeRoom(taken);
    m_buffer.append(data, static_cast<int>(taken));
    return taken;
}

qint64 YDMFrameReader::readFrom(QIODevice *device, qint64 limit)
{
    const qint64 wanted = qMin(qMin(device->bytesAvailable(), room()), limit);
    if (wanted <= 0)
        return 0;
    makeRoom(wanted);
    const int held = m_buffer.size();
    m_buffer.resize(held + static_cast<int>(wanted));
    const qint64 got = qMax<qint64>(0, device->read(m_buffer.data() + held, wanted));
    m_buffer.resize(held + static_cast<int>(got));
    return got;
}

void YDMFrameReader::clear()
{
    m_buffer.resize(0);
    m_start = 0;
}

// Moves the held bytes to the front when `length` more would not fit behind
// them. Held and appended bytes are at most one frame together, so after a
// move at least one frame of bytes comes in before the next one.
void YDMFrameReader::makeRoom(qint64 length)
{
    if (m_start == 0 || m_buffer.size() + length <= Capacity)
        return;
    const qint64 held = size();
    std::memmove(m_buffer.data(), begin(), static_cast<size_t>(held));
    m_buffer.resize(static_cast<int>(held));
    m_start = 0;
}

// Drops everything before the first head magic. Without a complete one, the
// longest tail that may still grow into a head magic stays: a read may end in
// the middle of it.
void YDMFrameReader::dropToHeadMagic()
{
    const qint64 held = size();
    const char *p = begin();
    const char *end = p + held;
    for (const char *q = p; q + 4 <= end; ++q) {
        q = static_cast<const char *>(std::memchr(q, HeadMagic[0], static_cast<size_t>(end - 3 - q)));
        if (!q)
            break;
        if (std::memcmp(q, HeadMagic, 4) == 0) {
            consume(q - p);
            return;
        }
    }

    qint64 keep = qMin<qint64>(3, held);
    while (keep > 0 && std::memcmp(end - keep, HeadMagic, static_cast<size_t>(keep)) != 0)
        --keep;
    consume(held - keep);
}

bool YDMFrameReader::next(Event &event)
{
    const char *p = begin();
    qint64 held = size();
    if (held < 4 || std::memcmp(p, HeadMagic, 4) != 0) {
        dropToHeadMagic();
        p = begin();
        held = size();
    }
    if (held < FrameOverhead)
        return false;

    const qint32 dataSize = readInt32(p + 4);
    if (dataSize < 0 || dataSize > MaxDataSize) {
        event.type = Error;
        event.problem = WrongSize;
        event.dataSize = dataSize;
        consume(4);
        return true;
    }

    const qint64 frameSize = qint64(dataSize) + FrameOverhead;
    if (held < frameSize)
        return false;

    const char *data = p + 12;
    if (std::memcmp(data + dataSize, TailMagic, 4) != 0) {
        event.type = Error;
        event.problem = WrongTail;
        consume(4);
        return true;
    }

    const qint32 type = readInt32(p + 8);
    if (type == TypeKeepAlive) {
        // The answer is the packet itself with the type 127 and the received
        // type field in front of the data; the tail magic stays intact.
        static const char receivedType[4] = {'\x16', '\0', '\0', '\0'};
        event.type = KeepAlive;
        event.answer = QByteArray(p, static_cast<int>(frameSize));
        char *answer = event.answer.data();
        answer[8] = static_cast<char>(TypeKeepAliveAnswer);
        std::memcpy(answer + 12, receivedType, static_cast<size_t>(qMin(dataSize, 4)));
    } else if (type == TypeOutput) {
        const char *marker = dataSize < MarkerAndFieldsSize ? nullptr : data + dataSize - MarkerAndFieldsSize;
        if (!marker || std::memcmp(marker, OutputMarker, 9) != 0) {
            event.type = Error;
            event.problem = NoMarker;
            event.packetType = type;
            event.dataSize = dataSize;
        } else {
            event.type = Output;
            event.output = readLow16(marker + 9);
            event.value = readLow16(marker + 13);
        }
    } else {
        event.type = Error;
        event.problem = UnknownType;
        event.packetType = type;
        event.dataSize = dataSize;
    }
    consume(frameSize);
    return true;
}

QString YDMFrameReader::Event::message() const
{
    switch (problem) {
    case WrongSize:
        return QCoreApplication::translate("YDMSocket", "Received a wrong packet which data size is %1").arg(dataSize);
    case WrongTail:
        return QCoreApplication::translate("YDMSocket", "Wrong tail magic number. Packet ignored");
    case NoMarker:
        return QCoreApplication::translate("YDMSocket",
                                           "Ignore unknown packet of type %1, data size %2 but not holding a CPacketIO")
            .arg(packetType)
            .arg(dataSize);
    case UnknownType:
        return QCoreApplication::translate("YDMSocket", "Ignore unknown packet of type %1 and data size %2")
            .arg(packetType)
            .arg(dataSize);
    }
    return QString();
}
