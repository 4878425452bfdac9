// Feeds arbitrary bytes to the audio format as a wave-format record. Whatever
// the bytes, the positions match the channel count, a kept record is never
// longer than what was given (the MPEG record is rebuilt in 34 bytes) and
// parses back to the same values, and the record given by address reads the
// same as the record given as bytes.
#include "CYemraAudioFormat.h"

#include <cstdint>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool same(const CYemraAudioFormat &a, const CYemraAudioFormat &b)
{
    return a.format() == b.format() && a.samplerate() == b.samplerate() && a.channels() == b.channels()
           && a.resolution() == b.resolution() && a.bitrate() == b.bitrate() && a.bigEndian() == b.bigEndian()
           && a.channelsPosition() == b.channelsPosition();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray record(reinterpret_cast<const char *>(data), int(size));
    const bool bigEndian = size > 0 && (data[0] & 1);
    CYemraAudioFormat parsed;
    const bool accepted = parsed.setFormat(record, bigEndian);
    check(accepted == parsed.valid());
    check(parsed.channelsPosition().size() == parsed.channels());

    const QByteArray kept = parsed.waveFormatRecord();
    if (!kept.isNull()) {
        check(kept.size() <= record.size() || kept.size() == 34);
        CYemraAudioFormat again;
        check(again.setFormat(kept, bigEndian) == accepted);
        check(same(parsed, again));
        check(again.waveFormatRecord() == kept);
    }

    CYemraAudioFormat copy(CYemraAudioFormat::Linear, 8000, 1, 8, 0, 0, false);
    copy = parsed;
    check(same(parsed, copy));
    check(copy.waveFormatRecord() == kept);

    // The address form trusts cbSize, as the platform's callers do: only a
    // record that holds all its announced bytes is given that way.
    if (size >= sizeof(YWaveFormat::WAVEFORMATEX)) {
        const size_t announced = sizeof(YWaveFormat::WAVEFORMATEX) + (data[16] | data[17] << 8);
        if (announced <= size) {
            std::vector<uint8_t> buffer(data, data + announced);
            CYemraAudioFormat byAddress;
            const auto *address = reinterpret_cast<const YWaveFormat::WAVEFORMATEX *>(buffer.data());
            check(byAddress.setFormat(address, bigEndian) == accepted);
            check(same(parsed, byAddress));
        }
    }
    return 0;
}
