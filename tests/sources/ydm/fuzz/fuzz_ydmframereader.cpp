// Feeds arbitrary bytes to the YDM frame reader twice: in reads as large as it
// takes, and cut into small reads whose lengths come from the input's first
// byte. Both must give the same events, and every event must be well formed.
#include "YDMFrameReader.h"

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
        check(!event.message.isEmpty());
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
        return a.message == b.message;
    }
    return false;
}

// Lengths of the successive reads; 0 means "as much as the reader takes".
std::vector<YDMFrameReader::Event> readAll(const char *data, size_t size, uint32_t cutSeed)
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
        const qint64 taken = reader.append(data + at, qint64(length));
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
    const std::vector<YDMFrameReader::Event> whole = readAll(stream, size - 1, 0);
    const std::vector<YDMFrameReader::Event> cut = readAll(stream, size - 1, cutSeed);
    check(whole.size() == cut.size());
    for (size_t i = 0; i < whole.size(); ++i)
        check(sameEvent(whole[i], cut[i]));
    return 0;
}
