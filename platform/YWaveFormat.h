#ifndef YWAVEFORMAT_H
#define YWAVEFORMAT_H

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>

// The little-endian wave-format records of the Windows audio interfaces. The
// structures document the byte layout (packed, fixed-width fields); records
// are always decoded from bytes with little-endian loads, never by casting a
// byte pointer to a structure.
namespace YWaveFormat {

const quint16 TagPcm = 0x0001;
const quint16 TagMpeg = 0x0050;
const quint16 TagFlac = 0x0051;
const quint16 TagMpegLayer3 = 0x0055;
const quint16 TagVorbis = 0x0057;
const quint16 TagAac = 0x00FF;
const quint16 TagExtensible = 0xFFFE;

// fwHeadLayer flags of the MPEG record.
const quint16 HeadLayer1 = 0x0001;
const quint16 HeadLayer2 = 0x0002;
const quint16 HeadLayer3 = 0x0004;
// fwHeadMode flags of the MPEG record.
const quint16 ModeStereo = 0x0001;
const quint16 ModeJointStereo = 0x0002;
const quint16 ModeDualChannel = 0x0004;
const quint16 ModeSingleChannel = 0x0008;

#pragma pack(push, 1)

struct WAVEFORMATEX
{
    quint16 wFormatTag;
    quint16 nChannels;
    quint32 nSamplesPerSec;
    quint32 nAvgBytesPerSec;
    quint16 nBlockAlign;
    quint16 wBitsPerSample;
    quint16 cbSize;
};

struct MPEG1WAVEFORMAT
{
    WAVEFORMATEX wfx;
    quint16 fwHeadLayer;
    quint32 dwHeadBitrate;
    quint16 fwHeadMode;
    quint16 fwHeadModeExt;
    quint16 wHeadEmphasis;
    quint16 fwHeadFlags;
    quint32 dwPTSLow;
    quint32 dwPTSHigh;
};

struct MPEGLAYER3WAVEFORMAT
{
    WAVEFORMATEX wfx;
    quint16 wID;
    quint32 fdwFlags;
    quint16 nBlockSize;
    quint16 nFramesPerBlock;
    quint16 nCodecDelay;
};

struct WAVEFORMATEXTENSIBLE
{
    WAVEFORMATEX Format;
    quint16 wValidBitsPerSample;
    quint32 dwChannelMask;
    quint8 SubFormat[16];
};

#pragma pack(pop)

static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");
static_assert(sizeof(MPEG1WAVEFORMAT) == 40, "MPEG1WAVEFORMAT is 40 bytes");
static_assert(sizeof(MPEGLAYER3WAVEFORMAT) == 30, "MPEGLAYER3WAVEFORMAT is 30 bytes");
static_assert(sizeof(WAVEFORMATEXTENSIBLE) == 40, "WAVEFORMATEXTENSIBLE is 40 bytes");

const int HeadSize = int(sizeof(WAVEFORMATEX));

// The value of type T at byte offset `offset` of `bytes`; the caller has
// checked that the bytes are there.
template<typename T> T load(const QByteArray &bytes, std::size_t offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

template<typename T> void store(QByteArray &bytes, std::size_t offset, T value)
{
    qToLittleEndian<T>(value, bytes.data() + offset);
}

// The head of a record; false when fewer than 18 bytes are given.
inline bool readHead(const QByteArray &bytes, WAVEFORMATEX *head)
{
    if (bytes.size() < HeadSize)
        return false;
    head->wFormatTag = load<quint16>(bytes, offsetof(WAVEFORMATEX, wFormatTag));
    head->nChannels = load<quint16>(bytes, offsetof(WAVEFORMATEX, nChannels));
    head->nSamplesPerSec = load<quint32>(bytes, offsetof(WAVEFORMATEX, nSamplesPerSec));
    head->nAvgBytesPerSec = load<quint32>(bytes, offsetof(WAVEFORMATEX, nAvgBytesPerSec));
    head->nBlockAlign = load<quint16>(bytes, offsetof(WAVEFORMATEX, nBlockAlign));
    head->wBitsPerSample = load<quint16>(bytes, offsetof(WAVEFORMATEX, wBitsPerSample));
    head->cbSize = load<quint16>(bytes, offsetof(WAVEFORMATEX, cbSize));
    return true;
}

inline QByteArray headBytes(const WAVEFORMATEX &head)
{
    QByteArray bytes(HeadSize, '\0');
    store(bytes, offsetof(WAVEFORMATEX, wFormatTag), head.wFormatTag);
    store(bytes, offsetof(WAVEFORMATEX, nChannels), head.nChannels);
    store(bytes, offsetof(WAVEFORMATEX, nSamplesPerSec), head.nSamplesPerSec);
    store(bytes, offsetof(WAVEFORMATEX, nAvgBytesPerSec), head.nAvgBytesPerSec);
    store(bytes, offsetof(WAVEFORMATEX, nBlockAlign), head.nBlockAlign);
    store(bytes, offsetof(WAVEFORMATEX, wBitsPerSample), head.wBitsPerSample);
    store(bytes, offsetof(WAVEFORMATEX, cbSize), head.cbSize);
    return bytes;
}

// The bytes of a record given by address: its head and the cbSize bytes that
// the head announces, as the Windows interfaces pass records.
inline QByteArray recordBytes(const WAVEFORMATEX *record)
{
    const char *bytes = reinterpret_cast<const char *>(record);
    const quint16 extension = qFromLittleEndian<quint16>(bytes + offsetof(WAVEFORMATEX, cbSize));
    return QByteArray(bytes, HeadSize + extension);
}

// The extensions; each answers false when the bytes are not all there.
inline bool readMpeg(const QByteArray &bytes, MPEG1WAVEFORMAT *record)
{
    if (bytes.size() < int(sizeof(MPEG1WAVEFORMAT)) || !readHead(bytes, &record->wfx))
        return false;
    record->fwHeadLayer = load<quint16>(bytes, offsetof(MPEG1WAVEFORMAT, fwHeadLayer));
    record->dwHeadBitrate = load<quint32>(bytes, offsetof(MPEG1WAVEFORMAT, dwHeadBitrate));
    record->fwHeadMode = load<quint16>(bytes, offsetof(MPEG1WAVEFORMAT, fwHeadMode));
    record->fwHeadModeExt = load<quint16>(bytes, offsetof(MPEG1WAVEFORMAT, fwHeadModeExt));
    record->wHeadEmphasis = load<quint16>(bytes, offsetof(MPEG1WAVEFORMAT, wHeadEmphasis));
    record->fwHeadFlags = load<quint16>(bytes, offsetof(MPEG1WAVEFORMAT, fwHeadFlags));
    record->dwPTSLow = load<quint32>(bytes, offsetof(MPEG1WAVEFORMAT, dwPTSLow));
    record->dwPTSHigh = load<quint32>(bytes, offsetof(MPEG1WAVEFORMAT, dwPTSHigh));
    return true;
}

inline bool readExtensible(const QByteArray &bytes, WAVEFORMATEXTENSIBLE *record)
{
    if (bytes.size() < int(sizeof(WAVEFORMATEXTENSIBLE)) || !readHead(bytes, &record->Format))
        return false;
    record->wValidBitsPerSample = load<quint16>(bytes, offsetof(WAVEFORMATEXTENSIBLE, wValidBitsPerSample));
    record->dwChannelMask = load<quint32>(bytes, offsetof(WAVEFORMATEXTENSIBLE, dwChannelMask));
    for (std::size_t i = 0; i < sizeof(record->SubFormat); ++i)
        record->SubFormat[i] = quint8(bytes.at(int(offsetof(WAVEFORMATEXTENSIBLE, SubFormat) + i)));
    return true;
}

} // namespace YWaveFormat

#endif
