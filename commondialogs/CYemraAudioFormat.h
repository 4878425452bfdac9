#ifndef CYEMRAAUDIOFORMAT_H
#define CYEMRAAUDIOFORMAT_H

#include "YWaveFormat.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QString>

// One audio stream format: format code, sample rate, channels, resolution,
// bit rate, byte order and the speaker position of every channel. Every
// operation is thread-safe and records failures on the calling thread's
// error-code stack instead of throwing.
class CYemraAudioFormat : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("Version", "1.1.1")

public:
    enum Format : qint32 {
        Invalid = 0,
        Linear = 1,
        SameFormat = -1,
        MpegLayer1 = 80,
        MpegLayer2 = 84,
        MpegLayer3 = 85,
        Mpeg4 = 255,
        Flac = 81,
        Vorbis = 87
    };

    // Bits 0-2 depth, 4-6 width, 8-9 height, 12 woofer; 0 is unknown.
    typedef quint32 Position;
    typedef QList<Position> PositionList;

    struct Params
    {
        quint32 samplerate;
        quint16 channels;
        quint16 resolution;
        quint32 bitrate;

        bool operator==(const Params &o) const
        {
            return samplerate == o.samplerate && channels == o.channels && resolution == o.resolution
                   && bitrate == o.bitrate;
        }
    };

    explicit CYemraAudioFormat(Format format = Invalid, ulong samplerate = 0, ushort channels = 0,
                               ushort resolution = 0, ulong bitrate = 0, int layout = 0, bool bigEndian = false);
    CYemraAudioFormat(const CYemraAudioFormat &other);
    CYemraAudioFormat &operator=(const CYemraAudioFormat &other);
    ~CYemraAudioFormat() override;

    Format format() const;
    ulong samplerate() const;
    ushort channels() const;
    ushort resolution() const;
    ulong bitrate() const;
    bool bigEndian() const;
    PositionList channelsPosition() const;
    Position channelPosition(ushort channel) const;
    QList<ushort> channelsForPosition(Position position) const;
    int channelLayout() const;
    bool valid() const;
    // The wave-format record kept from the last record given, or a null array.
    QByteArray waveFormatRecord() const;

    bool isSamplerateRelevant() const;
    bool isChannelsRelevant() const;
    bool isResolutionRelevant() const;
    bool isBitrateRelevant() const;
    bool isLayoutRelevant() const;

    bool setFormat(Format format, ulong samplerate, ushort channels, ushort resolution, ulong bitrate, bool bigEndian);
    bool setValidFormat(Format format, ulong samplerate, ushort channels, ushort resolution, ulong bitrate,
                        bool bigEndian);
    bool setFormat(const YWaveFormat::WAVEFORMATEX *record, bool bigEndian);
    // The record as bytes; an extension is read only when its bytes are there.
    bool setFormat(const QByteArray &record, bool bigEndian);
    bool setChannelLayout(int layout);
    bool setChannelsPosition(const PositionList &positions);

    static QString formatName(Format format);
    static Format formatFromName(const QString &name);
    static QString layoutName(int layout, ushort channels);
    static int layoutFromName(const QString &name);
    static QList<int> validLayouts(Format format, ushort channels);
    static QList<Params> validParams(Format format, ulong samplerate, ushort channels, ushort resolution,
                                     ulong bitrate);

private:
    // The unlocked workers; the caller holds the write lock.
    bool applyFormat(Format format, ulong samplerate, ushort channels, ushort resolution, ulong bitrate,
                     bool bigEndian);
    bool applyValidFormat(Format format, ulong samplerate, ushort channels, ushort resolution, ulong bitrate,
                          bool bigEndian);
    bool applyValidMpeg(Format format, ulong samplerate, ushort channels, ulong bitrate, bool bigEndian);
    bool applyRecord(const QByteArray &record, bool bigEndian);
    bool applyMpegRecord(const QByteArray &record, const YWaveFormat::WAVEFORMATEX &head);
    void changeFormatCode(Format format);
    void fitPositions();
    int layoutOfPositions() const;

    mutable QReadWriteLock lock;
    Format m_format = Invalid;
    quint32 m_samplerate = 0;
    quint16 m_channels = 0;
    quint16 m_resolution = 0;
    quint32 m_bitrate = 0;
    bool m_bigEndian = false;
    PositionList m_positions;
    QByteArray m_waveFormat;
};

#endif
