/*
 * Lists every parameter combination a format accepts, narrowed by a filter in which a zero field
 * matches anything. paramsOf chooses the channel counts, sample rates, resolutions and bit-rate
 * generator for a format and hands them to enumerate, which nests channels, then rates, then
 * resolutions, then bit rates. validParams builds the filter from its arguments; for SameFormat it
 * merges the lists of all seven real formats, sorts them by channels, rate, resolution and bit
 * rate, and removes duplicates.
 */
#include "CYemraAudioFormat.h"

#include "YAudioFormatTables.h"
#include "YemraErrorCodes.h"

#include <algorithm>
#include <tuple>

using namespace YAudioFormatTables;

namespace {

typedef CYemraAudioFormat::Params Params;

// Linear rates; Flac and Vorbis use this list with extraFlacRates appended.
const QList<quint32> linearRates = {6000,  7350,  8000,  11025, 12000, 16000,  22050,  24000,
                                    32000, 44100, 48000, 88200, 96000, 128000, 176400, 192000};
const QList<quint32> extraFlacRates = {256000, 352800, 384000, 512000};
const QList<quint32> mpegRates = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
// Per-channel Vorbis bit rates in bit/s, multiplied by the channel count in vorbisBitrates.
const QList<quint32> vorbisChannelRates = {8000,   16000,  24000,  32000,  40000,  48000,  56000,  64000,
                                           80000,  96000,  112000, 128000, 160000, 192000, 224000, 256000,
                                           288000, 320000, 352000, 384000, 416000, 448000, 512000};

// Bit rates in kbit/s: ISO/IEC 11172-3 for 32, 44.1 and 48 kHz, the lower
// sampling frequencies of ISO/IEC 13818-3 for the others; free format left out.
const QList<quint32> mpeg1Layer1 = {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448};
const QList<quint32> mpeg1Layer2 = {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
const QList<quint32> mpeg1Layer3 = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
const QList<quint32> lsfLayer1 = {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256};
// Shared by Layers 2 and 3 below 32 kHz; mpegBitrates then removes entries per layer and channel
// count.
const QList<quint32> lsfLayer23 = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

struct Mpeg4Row
{
    quint32 samplerate;
    QList<quint32> perChannel;
};

// The row rates are also the whole Mpeg4 rate list in paramsOf, so mpeg4Bitrates always finds a
// row; the values are per channel in bit/s.
const QList<Mpeg4Row> mpeg4Rows = {
    {7350, {5000, 6000, 7000, 8000, 12000}},
    {8000, {6000, 7000, 8000, 12000, 16000}},
    {11025, {7000, 8000, 12000, 16000, 20000}},
    {12000, {8000, 12000, 16000, 20000, 24000}},
    {16000, {10000, 12000, 16000, 20000, 24000, 32000}},
    {22050, {12000, 16000, 20000, 24000, 32000, 40000}},
    {24000, {16000, 20000, 24000, 32000, 40000, 48000}},
    {32000, {20000, 24000, 32000, 40000, 48000, 56000}},
    {44100, {24000, 32000, 40000, 48000, 56000, 64000}},
    {48000, {32000, 40000, 48000, 56000, 64000, 80000}},
    {64000, {40000, 48000, 56000, 64000, 80000}},
    {88200, {56000, 64000, 80000, 96000}},
    {96000, {64000, 80000, 96000}},
};

// Each field is one filter criterion; zero lets every value pass, e.g. {44100, 0, 0, 0} keeps only
// 44100 Hz but any channels, resolution and bit rate.
struct Filter
{
    ulong samplerate;
    ushort channels;
    ushort resolution;
    ulong bitrate;

    bool channelsPass(ulong value) const { return channels == 0 || channels == value; }
    bool ratePass(ulong value) const { return samplerate == 0 || samplerate == value; }
    bool resolutionPass(ulong value) const { return resolution == 0 || resolution == value; }
    bool bitratePass(ulong value) const { return bitrate == 0 || bitrate == value; }
};

// Every (channels, rate, resolution) of the lists that passes the filter, with
// the bit rates `bitrates` gives for the channels and rate. With
// `keepFilterRate`, a combination whose bit rates all fail the filter still
// gives one entry carrying the filter's bit rate.
template<typename Bitrates>
QList<Params> enumerate(const Filter &filter, const QList<quint16> &channelList, const QList<quint32> &rates,
                        const QList<quint16> &resolutions, Bitrates bitrates, bool keepFilterRate)
{
    QList<Params> list;
    for (quint16 channels : channelList) {
        if (!filter.channelsPass(channels))
            continue;
        for (quint32 rate : rates) {
            if (!filter.ratePass(rate))
                continue;
            // Computed once per channel count and rate and reused for every resolution.
            const QList<quint32> rowBitrates = bitrates(channels, rate);
            for (quint16 resolution : resolutions) {
                if (!filter.resolutionPass(resolution))
                    continue;
                bool any = false;
                for (quint32 bitrate : rowBitrates) {
                    if (filter.bitratePass(bitrate)) {
                        list.append(Params{rate, channels, resolution, bitrate});
                        any = true;
                    }
                }
                // With a zero filter bit rate every generated rate passes, so this only adds an
                // entry when the filter asks for a bit rate the list lacks, e.g. Vorbis stereo
                // filtered at 100000 gives one entry per rate and resolution carrying 100000.
                if (!any && keepFilterRate)
                    list.append(Params{rate, channels, resolution, quint32(filter.bitrate)});
            }
        }
    }
    return list;
}

// A single zero gives each Linear and Flac combination one entry with bit rate 0; a nonzero filter
// bit rate then removes all of them, since those formats do not keep the filter rate.
QList<quint32> noBitrate(quint16, quint32)
{
    return {0};
}

// Totals grow with the per-channel list; the first total above 512000 is still appended before the
// loop stops, e.g. 8 channels ends with 80000 × 8 = 640000.
QList<quint32> vorbisBitrates(quint16 channels, quint32)
{
    QList<quint32> list;
    for (quint32 perChannel : vorbisChannelRates) {
        const quint32 total = perChannel * channels;
        list.append(total);
        if (total > 512000)
            break;
    }
    return list;
}

// Special cases at 7350, 88200 and 96000 Hz adjust the scaled row; at 96000 Hz with 5 channels
// {320000, 400000, 480000} becomes {320000, 380000, 480000}, and with 6 channels the middle
// 576000... rather the middle entry becomes 460000 in {384000, 460000, 576000}.
QList<quint32> mpeg4Bitrates(quint16 channels, quint32 rate)
{
    QList<quint32> list;
    for (const Mpeg4Row &row : mpeg4Rows) {
        if (row.samplerate != rate)
            continue;
        for (quint32 perChannel : row.perChannel)
            list.append(perChannel * channels);
    }
    if (rate == 7350 && (channels == 3 || channels == 5 || channels == 6 || channels == 8))
        list.append(16000u * channels);
    if (rate == 88200 && channels == 8)
        list = {392000, 448000, 640000, 768000};
    if (rate == 96000 && channels == 5)
        list[1] = 380000;
    if (rate == 96000 && channels == 6)
        list[1] = 460000;
    return list;
}

QList<quint32> mpegBitrates(CYemraAudioFormat::Format format, quint16 channels, quint32 rate)
{
    // The MPEG-1 rates use the 11172-3 tables; every other rate uses the lower-sampling-frequency
    // tables.
    const bool mpeg1 = rate == 32000 || rate == 44100 || rate == 48000;
    const QList<quint32> *table = nullptr;
    if (format == CYemraAudioFormat::MpegLayer1)
        table = mpeg1 ? &mpeg1Layer1 : &lsfLayer1;
    else if (format == CYemraAudioFormat::MpegLayer2)
        table = mpeg1 ? &mpeg1Layer2 : &lsfLayer23;
    else
        table = mpeg1 ? &mpeg1Layer3 : &lsfLayer23;
    // Only the three lowest rates keep 32 and 48 kbit/s for Layer 3 stereo.
    const bool lowest = rate == 8000 || rate == 11025 || rate == 12000;
    QList<quint32> list;
    for (quint32 kbit : *table) {
        // Layer 1 keeps its whole table; Layer 2 mono drops 224 kbit/s and up, Layer 2 stereo
        // drops 56 and below and 80; Layer 3 mono drops above 160. For example, Layer 3 stereo at
        // 44100 Hz loses 32, 40, 48 and 56, so it starts at 64 kbit/s.
        if (format == CYemraAudioFormat::MpegLayer2) {
            if (channels == 1 && kbit >= 224)
                continue;
            if (channels == 2 && (kbit <= 56 || kbit == 80))
                continue;
        } else if (format == CYemraAudioFormat::MpegLayer3) {
            if (channels == 1 && kbit > 160)
                continue;
            if (channels == 2 && (kbit == 8 || kbit == 24 || kbit == 40 || kbit == 56))
                continue;
            if (channels == 2 && !lowest && (kbit == 32 || kbit == 48))
                continue;
        }
        // Table values are kbit/s; the list is in bit/s.
        list.append(kbit * 1000);
    }
    return list;
}

// Resolutions for every format but the MPEG layers, which enumerate 16 bits only.
const QList<quint16> eightBitSteps = {8, 16, 24, 32};

QList<Params> paramsOf(CYemraAudioFormat::Format format, const Filter &filter)
{
    switch (format) {
    case CYemraAudioFormat::Linear:
        // Linear and Vorbis accept 1 to 8 or 14 channels, Flac 1 to 8, Mpeg4 the same without 7,
        // and the MPEG layers 1 or 2.
        return enumerate(filter, {1, 2, 3, 4, 5, 6, 7, 8, 14}, linearRates, eightBitSteps, noBitrate, false);
    case CYemraAudioFormat::Flac:
        return enumerate(filter, {1, 2, 3, 4, 5, 6, 7, 8}, linearRates + extraFlacRates, eightBitSteps, noBitrate,
                         false);
    case CYemraAudioFormat::Vorbis:
        return enumerate(filter, {1, 2, 3, 4, 5, 6, 7, 8, 14}, linearRates + extraFlacRates, eightBitSteps,
                         vorbisBitrates, true);
    case CYemraAudioFormat::Mpeg4: {
        QList<quint32> rates;
        for (const Mpeg4Row &row : mpeg4Rows)
            rates.append(row.samplerate);
        return enumerate(filter, {1, 2, 3, 4, 5, 6, 8}, rates, eightBitSteps, mpeg4Bitrates, true);
    }
    case CYemraAudioFormat::MpegLayer1:
    case CYemraAudioFormat::MpegLayer2:
    case CYemraAudioFormat::MpegLayer3:
        // The lambda captures the format so mpegBitrates can pick the layer's table.
        return enumerate(
            filter, {1, 2}, mpegRates, {16},
            [format](quint16 channels, quint32 rate) { return mpegBitrates(format, channels, rate); }, false);
    default:
        return QList<Params>();
    }
}

} // namespace

QList<CYemraAudioFormat::Params> CYemraAudioFormat::validParams(Format format, ulong samplerate, ushort channels,
                                                                ushort resolution, ulong bitrate)
{
    const Filter filter{samplerate, channels, resolution, bitrate};
    // Built before the try so the invalid-format path and the exception path report the same call
    // text.
    const QString operation = QStringLiteral("validParams(%1, %2, %3, %4, %5)")
                                  .arg(int(format))
                                  .arg(samplerate)
                                  .arg(channels)
                                  .arg(resolution)
                                  .arg(bitrate);
    try {
        if (format == SameFormat) {
            QList<Params> merged;
            // Invalid and SameFormat are not merged, only the real formats.
            for (Format each : {Linear, MpegLayer1, MpegLayer2, MpegLayer3, Mpeg4, Flac, Vorbis})
                merged += paramsOf(each, filter);
            const auto key = [](const Params &p) {
                return std::make_tuple(p.channels, p.samplerate, p.resolution, p.bitrate);
            };
            // std::unique only removes adjacent equal entries, so the sort must come first;
            // equality is Params::operator== over all four fields.
            std::sort(merged.begin(), merged.end(),
                      [&key](const Params &a, const Params &b) { return key(a) < key(b); });
            merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
            return merged;
        }
        if (format == Linear || format == Flac || format == Vorbis || format == Mpeg4 || isMpeg(format))
            return paramsOf(format, filter);
        // Invalid and every other unlisted code set ErrorInvalidArgument and return an empty list.
        YemraErrorCodes::setError(ErrorInvalidArgument,
                                  QStringLiteral("Unexpected exception in CYemraAudioFormat::") + operation);
        return QList<Params>();
    } catch (...) {
        unexpected(operation);
        return QList<Params>();
    }
}
