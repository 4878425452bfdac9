// Feeds arbitrary bytes to the YDM frame reader: in reads as large as it
// takes, and cut into small reads whose lengths come from the input's first
// byte, each both through append() and through readFrom() on a QBuffer, the
// path the socket takes. All must give the same events, and every event must
// be well formed.
#include "YDMFrameReader.h"

#include <QBuffer>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkEvent(const YDMFrameReader::Event &event)
{
    if (event.type == YDMFrameReader::KeepAlive) {
        const QByteArray &answer = event.answer;
        check(answer.size() >= YDMFrameReader::FrameOverhead);
        check(answer.size() <= YDMFrameReader::MaxFrameSize);
        check(std::memcmp(answer.constData(), YDMFrameReader::HeadMagic, 4) == 0);
        check(std::memcmp(answer.constData() + answer.size() - 4, YDMFrameReader::TailMagic, 4) == 0);
        check(answer.at(8) == char(YDMFrameReader::TypeKeepAliveAnswer));
    } else if (event.type == YDMFrameReader::Error) {
        check(!event.message().isEmpty());
    }
}

bool sameEvent(const YDMFrameReader::Event &a, const YDMFrameReader::Event &b)
{
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case YDMFrameReader::Output:
        return a.output == b.output && a.value == b.value;
    case YDMFrameReader::KeepAlive:
        return a.answer == b.answer;
    case YDMFrameReader::Error:
        return a.message() == b.message();
    }
    return false;
}

// How the bytes reach the reader.
enum Path { Append, Device };

// Takes one chunk of bytes into the reader; returns how many it took.
qint64 take(YDMFrameReader &reader, Path path, const char *data, size_t length)
{
    if (path == Append)
        return reader.append(data, qint64(length));
    // As the socket offers them: a device with the chunk available.
    QBuffer device;
    device.setData(data, int(length));
    device.open(QIODevice::ReadOnly);
    const qint64 taken = reader.readFrom(&device);
    check(taken == device.pos());
    return taken;
}

// cutSeed: the lengths of the successive reads; 0 means "as much as the reader takes".
std::vector<YDMFrameReader::Event> readAll(const char *data, size_t size, uint32_t cutSeed, Path path)
{
    std::vector<YDMFrameReader::Event> events;
    YDMFrameReader reader;
    YDMFrameReader::Event event;
    uint32_t state = cutSeed;
    size_t at = 0;
    while (at < size) {
        size_t length = size - at;
        if (cutSeed != 0) {
            state = state * 1103515245u + 12345u;
            length = std::min<size_t>(length, 1 + (state >> 16) % 37);
        }
        const qint64 taken = take(reader, path, data + at, length);
        check(taken > 0);
        check(reader.size() <= YDMFrameReader::MaxFrameSize);
        at += size_t(taken);
        while (reader.next(event)) {
            checkEvent(event);
            events.push_back(event);
        }
    }
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint32_t cutSeed = data[0] | 1u;
    const char *stream = reinterpret_cast<const char *>(data + 1);
    const std::vector<YDMFrameReader::Event> whole = readAll(stream, size - 1, 0, Append);
    for (const std::vector<YDMFrameReader::Event> &other :
         {readAll(stream, size - 1, cutSeed, Append), readAll(stream, size - 1, 0, Device),
          readAll(stream, size - 1, cutSeed, Device)}) {
        check(whole.size() == other.size());
        for (size_t i = 0; i < whole.size(); ++i)
            check(sameEvent(whole[i], other[i]));
    }
    return 0;
}
