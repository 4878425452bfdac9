/*
 * Reads a wave-format record, a WAVEFORMATEX head plus cbSize extension bytes, into the object's
 * fields and keeps a copy returned by waveFormatRecord. Both setFormat overloads take the write
 * lock and call applyRecord, which checks the length, dispatches on the format tag and afterwards
 * takes rate and channels from the head and refits positions. MPEG records go through
 * applyMpegRecord, which may rebuild them into a 16-byte extension holding an MPEG frame header
 * and the bit rate. A failing record leaves the format code Invalid and setFormat returning false.
 */
#include "CYemraAudioFormat.h"

#include "YAudioFormatTables.h"

using namespace YAudioFormatTables;
using namespace YWaveFormat;

namespace {

// Bit rates above this do not fit the 32-bit m_bitrate, so the record is treated as invalid.
const quint64 Max32 = 0xFFFFFFFFull;

// The kept MPEG record: the head with cbSize 16, a standard MPEG audio frame
// header (4 bytes, stream order), the bit rate (32 bits) and 8 reserved bytes.
const int MpegFrameOffset = HeadSize;
const int MpegBitrateOffset = HeadSize + 4;
const quint16 MpegKeptExtension = 16;

// fwHeadFlags of the MPEG record.
const quint16 FlagPrivate = 0x0001;
const quint16 FlagCopyright = 0x0002;
const quint16 FlagOriginal = 0x0004;
const quint16 FlagProtection = 0x0008;

// Average bytes per second times 8, e.g. 16000 gives 128000; when that is zero, wBitsPerSample is
// read as kbit/s.
quint64 recordBitrate(const WAVEFORMATEX &head)
{
    return head.nAvgBytesPerSec != 0 ? quint64(head.nAvgBytesPerSec) * 8 : quint64(head.wBitsPerSample) * 1000;
}

// Frame header layer field: Layer 1 is 3, Layer 2 is 2, every other code is 1, the Layer 3 value.
int frameLayer(CYemraAudioFormat::Format format)
{
    return format == CYemraAudioFormat::MpegLayer1 ? 3 : format == CYemraAudioFormat::MpegLayer2 ? 2 : 1;
}

// Inverse of frameLayer on the two low bits; field value 0 gives Invalid.
CYemraAudioFormat::Format formatOfFrameLayer(int layer)
{
    static const CYemraAudioFormat::Format formats[] = {CYemraAudioFormat::Invalid, CYemraAudioFormat::MpegLayer3,
                                                        CYemraAudioFormat::MpegLayer2, CYemraAudioFormat::MpegLayer1};
    return formats[layer & 3];
}

// Frame header version (3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5) and rate index.
void rateFields(quint32 samplerate, int *version, int *index)
{
    // Rows are MPEG-1, MPEG-2 and MPEG-2.5; e.g. 22050 gives version 2 and index 0, while a rate
    // missing here gives version 3 and index 3.
    static const quint32 rates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    static const int versions[3] = {3, 2, 0};
    for (int v = 0; v < 3; ++v) {
        for (int i = 0; i < 3; ++i) {
            if (rates[v][i] == samplerate) {
                *version = versions[v];
                *index = i;
                return;
            }
        }
    }
    *version = 3;
    *index = 3;
}

// Returns the table position plus one, or 0 when the bit rate is absent; Layer 3 at 44100 Hz and
// 128000 finds 128 at position 8 and returns 9.
int bitrateIndex(CYemraAudioFormat::Format format, quint32 samplerate, quint32 bitrate)
{
    static const quint32 mpeg1[3][14] = {{32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                         {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                         {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
    static const quint32 lsf[2][14] = {{32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                       {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    int version = 0;
    int rateIndex = 0;
    rateFields(samplerate, &version, &rateIndex);
    const int layer = 3 - frameLayer(format);
    // The lower-sampling table has one row for Layer 1 and one shared by Layers 2 and 3.
    const quint32 *row = version == 3 ? mpeg1[layer] : lsf[layer == 0 ? 0 : 1];
    for (int i = 0; i < 14; ++i) {
        if (row[i] * 1000 == bitrate)
            return i + 1;
    }
    return 0;
}

// Position of the lowest set bit among bits 0 to 3, or none when all four are clear.
int lowestFlag(quint16 flags, int none)
{
    for (int bit = 0; bit < 4; ++bit) {
        if (flags & (1 << bit))
            return bit;
    }
    return none;
}

QByteArray keptMpegRecord(const MPEG1WAVEFORMAT &record, CYemraAudioFormat::Format format, quint32 bitrate)
{
    WAVEFORMATEX head = record.wfx;
    head.cbSize = MpegKeptExtension;
    // The 16 extension bytes start zeroed, so the reserved bytes stay zero after the frame header
    // and bit rate are written.
    QByteArray bytes = headBytes(head) + QByteArray(MpegKeptExtension, '\0');
    int version = 0;
    int rateIndex = 0;
    rateFields(head.nSamplesPerSec, &version, &rateIndex);
    // Tested in this order, so a single-channel flag wins over dual, joint and plain stereo.
    const int mode = record.fwHeadMode & ModeSingleChannel ? 3
                     : record.fwHeadMode & ModeDualChannel ? 2
                     : record.fwHeadMode & ModeJointStereo ? 1
                                                           : 0;
    const int emphasis = record.wHeadEmphasis == 2 ? 1 : record.wHeadEmphasis == 3 ? 3 : 0;
    const quint8 frame[4] = {
        0xFF, quint8(0xE0 | version << 3 | frameLayer(format) << 1 | (record.fwHeadFlags & FlagProtection ? 0 : 1)),
        quint8(bitrateIndex(format, head.nSamplesPerSec, bitrate) << 4 | rateIndex << 2
               | (record.fwHeadFlags & FlagPrivate ? 1 : 0)),
        quint8(mode << 6 | lowestFlag(record.fwHeadModeExt, 0) << 4 | (record.fwHeadFlags & FlagCopyright ? 8 : 0)
               | (record.fwHeadFlags & FlagOriginal ? 4 : 0) | emphasis)};
    for (int i = 0; i < 4; ++i)
        bytes[MpegFrameOffset + i] = char(frame[i]);
    store<quint32>(bytes, MpegBitrateOffset, bitrate);
    return bytes;
}

} // namespace

bool CYemraAudioFormat::setFormat(const WAVEFORMATEX *record, bool bigEndian)
{
    try {
        QWriteLocker locker(&lock);
        // A null record only sets the code to Invalid before returning false.
        if (!record) {
            changeFormatCode(Invalid);
            return false;
        }
        return applyRecord(recordBytes(record), bigEndian);
    } catch (...) {
        unexpected(QStringLiteral("setFormat(WAVEFORMATEX*, %1)").arg(int(bigEndian)));
        return false;
    }
}

bool CYemraAudioFormat::setFormat(const QByteArray &record, bool bigEndian)
{
    try {
        QWriteLocker locker(&lock);
        return applyRecord(record, bigEndian);
    } catch (...) {
        unexpected(QStringLiteral("setFormat(WAVEFORMATEX*, %1)").arg(int(bigEndian)));
        return false;
    }
}

bool CYemraAudioFormat::applyRecord(const QByteArray &bytes, bool bigEndian)
{
    WAVEFORMATEX head;
    // Fails when the head cannot be read or the bytes are shorter than the head plus its cbSize
    // extension.
    if (!readHead(bytes, &head) || bytes.size() < HeadSize + head.cbSize) {
        changeFormatCode(Invalid);
        fitPositions();
        return false;
    }
    // Bytes past the declared extension are dropped before parsing and keeping.
    const QByteArray record = bytes.left(HeadSize + head.cbSize);
    // Cleared first so only branches that accept the record set the kept copy.
    m_waveFormat.clear();
    m_bigEndian = bigEndian;
    const quint64 codedBitrate = recordBitrate(head);
    // The Vorbis and AAC records: their own resolution and the record's bit
    // rate, laid out in the family's arrangement of the channel count.
    const auto takeCoded = [&](Format format, int layout, quint16 keptExtension) {
        // A bit rate beyond 32 bits makes the format Invalid and skips the rest.
        if (codedBitrate > Max32) {
            changeFormatCode(Invalid);
            return;
        }
        changeFormatCode(format);
        m_resolution = 32;
        m_bitrate = quint32(codedBitrate);
        // The fitted positions stay unless the family's layout gives exactly nChannels positions.
        fit(&m_positions, head.nChannels);
        PositionList positions;
        if (layoutPositions(format, layout, &positions) && positions.size() == head.nChannels)
            m_positions = positions;
        // Kept only when the extension has the family's size: 8 bytes for Vorbis, 6 for AAC.
        if (head.cbSize == keptExtension)
            m_waveFormat = record;
    };

    switch (head.wFormatTag) {
    case TagPcm:
    case TagExtensible: {
        WAVEFORMATEXTENSIBLE extensible;
        // Without a readable 22-byte extension, PCM and extensible records are read as plain
        // linear with bit rate 0.
        if (head.cbSize != 22 || !readExtensible(record, &extensible)) {
            applyFormat(Linear, head.nSamplesPerSec, head.nChannels, head.wBitsPerSample, 0, bigEndian);
            break;
        }
        // Bits times channels times rate, e.g. 24 × 6 × 48000 = 6912000; done in 64 bits to catch
        // overflow.
        const quint64 product = quint64(head.wBitsPerSample) * head.nChannels * head.nSamplesPerSec;
        if (product > Max32) {
            changeFormatCode(Invalid);
            break;
        }
        changeFormatCode(Linear);
        m_resolution = head.wBitsPerSample;
        m_bitrate = quint32(product);
        // Mask bit n maps to entry n, so positions follow the mask's bit order; bits 18 to 30 are
        // ignored and bit 31 appends Everywhere.
        static const Position maskPositions[] = {
            FL, FR, FC, LFE, RL, RR, FLC, FRC, RC, ML, MR, CenterTop, FLT, FrontCenterTop, FRT, RLT, RearCenterTop,
            RRT};
        m_positions.clear();
        for (int bit = 0; bit < 18; ++bit) {
            if (extensible.dwChannelMask & (1u << bit))
                m_positions.append(maskPositions[bit]);
        }
        if (extensible.dwChannelMask & 0x80000000u)
            m_positions.append(Everywhere);
        m_waveFormat = record;
        break;
    }
    case TagMpeg:
    case TagMpegLayer3:
        applyMpegRecord(record, head);
        // Every MPEG branch ends with a 16-bit resolution, whether or not the record was accepted.
        m_resolution = 16;
        break;
    case TagFlac:
        applyFormat(Flac, head.nSamplesPerSec, head.nChannels, head.wBitsPerSample, 0, bigEndian);
        break;
    case TagVorbis:
        takeCoded(Vorbis, defaultLayout(head.nChannels), 8);
        break;
    case TagAac:
        takeCoded(Mpeg4, mpeg4Layout(head.nChannels), 6);
        break;
    default:
        changeFormatCode(Invalid);
        break;
    }
    // Set after every branch, so the head's rate and channel count are what the object keeps, also
    // when applyMpegRecord took the channel count from the mode flags.
    m_samplerate = head.nSamplesPerSec;
    m_channels = head.nChannels;
    fitPositions();
    // Success means only that the dispatch left a format code other than Invalid.
    return m_format != Invalid;
}

bool CYemraAudioFormat::applyMpegRecord(const QByteArray &record, const WAVEFORMATEX &head)
{
    MPEG1WAVEFORMAT mpeg;
    // A full MPEG1WAVEFORMAT has the MPEG tag and a 22-byte extension.
    if (head.wFormatTag == TagMpeg && head.cbSize == 22 && readMpeg(record, &mpeg)) {
        const Format format = mpeg.fwHeadLayer == HeadLayer1   ? MpegLayer1
                              : mpeg.fwHeadLayer == HeadLayer2 ? MpegLayer2
                              : mpeg.fwHeadLayer == HeadLayer3 ? MpegLayer3
                                                               : Invalid;
        // The header's own bit rate wins; zero falls back to the head's average byte rate.
        const quint64 bitrate = mpeg.dwHeadBitrate != 0 ? mpeg.dwHeadBitrate : recordBitrate(head);
        const ushort channels = mpeg.fwHeadMode & ModeSingleChannel ? 1 : 2;
        if (!applyFormat(format, head.nSamplesPerSec, channels, 16, ulong(bitrate), m_bigEndian))
            return false;
        // Rebuilt in the 16-byte kept layout only after applyFormat accepts the values.
        m_waveFormat = keptMpegRecord(mpeg, format, quint32(bitrate));
        return true;
    }
    // A Layer 3 record with a 12-byte extension takes channels from the head and the bit rate from
    // recordBitrate, and keeps no copy.
    if (head.wFormatTag == TagMpegLayer3 && head.cbSize == 12)
        return applyFormat(MpegLayer3, head.nSamplesPerSec, head.nChannels, 16, ulong(recordBitrate(head)),
                           m_bigEndian);
    // Any other extension starts with an MPEG frame header; the kept form
    // follows it with the bit rate.
    if (head.cbSize < 2) {
        // Fewer than two extension bytes cannot hold the frame header bytes read below.
        changeFormatCode(Invalid);
        return false;
    }
    const quint8 *frame = reinterpret_cast<const quint8 *>(record.constData() + MpegFrameOffset);
    // The layer field sits in bits 1 and 2 of the second frame byte, e.g. 0xFB gives field value 1
    // and MpegLayer3.
    const Format format = formatOfFrameLayer(frame[1] >> 1);
    // Other extension sizes take channels and bit rate from the head and keep no copy.
    if (head.cbSize != MpegKeptExtension)
        return applyFormat(format, head.nSamplesPerSec, head.nChannels, 16, ulong(recordBitrate(head)), m_bigEndian);
    // A mode field of 3 in the top bits of the fourth frame byte means one channel, as written by
    // keptMpegRecord.
    const ushort channels = (frame[3] >> 6) == 3 ? 1 : 2;
    // Reads the bit rate from where keptMpegRecord stores it, so a kept record read back yields
    // the same bit rate.
    const quint32 bitrate = load<quint32>(record, MpegBitrateOffset);
    if (!applyFormat(format, head.nSamplesPerSec, channels, 16, bitrate, m_bigEndian))
        return false;
    m_waveFormat = record;
    return true;
}
