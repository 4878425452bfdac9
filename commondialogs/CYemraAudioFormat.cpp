/*
 * Implements an audio format record shared between threads: format code, sample rate, channels,
 * resolution, bitrate, byte order, per-channel positions and a wave-format byte block, all guarded
 * by one read-write lock. Public getters take the read lock and public setters the write lock,
 * then call private helpers that never lock and expect the caller to hold the write lock, so one
 * setter can chain them. setFormat checks values and turns the code Invalid when they do not fit;
 * setValidFormat first bends them to the nearest accepted ones. Exceptions are caught, passed to
 * unexpected() and answered with a neutral result.
 */
#include "CYemraAudioFormat.h"

#include "YAudioFormatTables.h"
#include "YemraErrorCodes.h"
#include "YemraVersionHandler.h"

using namespace YAudioFormatTables;

namespace {

// Limit for values stored in the 32-bit rate and bitrate fields.
const ulong Max32 = 0xFFFFFFFFul;

// Whole bytes up to 32 bits; 0 passes as well. For example, 24 fits, while 12 and 40 do not.
bool resolutionFits(ushort resolution)
{
    return resolution % 8 == 0 && resolution <= 32;
}

// Argument text used only in error messages.
QString arguments(int format, ulong samplerate, ushort channels, ushort resolution, ulong bitrate, bool bigEndian)
{
    return QStringLiteral("%1, %2, %3, %4, %5, %6")
        .arg(format)
        .arg(samplerate)
        .arg(channels)
        .arg(resolution)
        .arg(bitrate)
        .arg(int(bigEndian));
}

} // namespace

CYemraAudioFormat::CYemraAudioFormat(Format format, ulong samplerate, ushort channels, ushort resolution, ulong bitrate,
                                     int layout, bool bigEndian)
{
    // A non-zero layout is applied after the channels are set. If it does not fit, the positions
    // chosen by setFormat stay.
    try {
        setFormat(format, samplerate, channels, resolution, bitrate, bigEndian);
        if (layout != 0)
            setChannelLayout(layout);
    } catch (...) {
        unexpected(QStringLiteral("CYemraAudioFormat(%1, %7)")
                       .arg(arguments(format, samplerate, channels, resolution, bitrate, bigEndian))
                       .arg(layout));
    }
}

// The QObject base is default-built, since QObject cannot be copied, and the fields then come
// through assignment.
CYemraAudioFormat::CYemraAudioFormat(const CYemraAudioFormat &other)
    : QObject()
{
    try {
        *this = other;
    } catch (...) {
        unexpected(QStringLiteral("CYemraAudioFormat(const CYemraAudioFormat&)"));
    }
}

CYemraAudioFormat &CYemraAudioFormat::operator=(const CYemraAudioFormat &other)
{
    if (this == &other)
        return *this;
    struct Snapshot
    {
        Format format;
        quint32 samplerate;
        quint16 channels;
        quint16 resolution;
        quint32 bitrate;
        bool bigEndian;
        PositionList positions;
        QByteArray waveFormat;
    };
    // The source is copied under its read lock, and that lock is released before this record's
    // write lock is taken. Two records are never locked at once, so a = b on one thread and b = a
    // on another cannot deadlock.
    Snapshot copy;
    try {
        QReadLocker source(&other.lock);
        copy = Snapshot{other.m_format,  other.m_samplerate, other.m_channels,  other.m_resolution,
                        other.m_bitrate, other.m_bigEndian,  other.m_positions, other.m_waveFormat};
    } catch (...) {
        unexpected(QStringLiteral("operator =(const CYemraAudioFormat&) part 1/2"));
        return *this;
    }
    try {
        QWriteLocker own(&lock);
        m_format = copy.format;
        m_samplerate = copy.samplerate;
        m_channels = copy.channels;
        m_resolution = copy.resolution;
        m_bitrate = copy.bitrate;
        m_bigEndian = copy.bigEndian;
        m_positions = copy.positions;
        m_waveFormat = copy.waveFormat;
    } catch (...) {
        unexpected(QStringLiteral("operator =(const CYemraAudioFormat&) part 2/2"));
    }
    return *this;
}

CYemraAudioFormat::~CYemraAudioFormat()
{
    try {
        QWriteLocker locker(&lock);
        m_waveFormat.clear();
    } catch (...) {
        unexpected(QStringLiteral("~CYemraAudioFormat()"));
    }
}

// The getters share one shape: the work under the read lock, a neutral
// answer and a recorded error when anything throws.
template<typename T, typename Work>
static T readLocked(QReadWriteLock &lock, const char *operation, T neutral, Work work)
{
    // The locker releases the lock before the catch runs, whether work returned or threw.
    try {
        QReadLocker locker(&lock);
        return work();
    } catch (...) {
        unexpected(QString::fromLatin1(operation));
        return neutral;
    }
}

CYemraAudioFormat::Format CYemraAudioFormat::format() const
{
    return readLocked(lock, "format()", Invalid, [this] { return m_format; });
}

ulong CYemraAudioFormat::samplerate() const
{
    return readLocked(lock, "samplerate()", 0ul, [this] { return ulong(m_samplerate); });
}

ushort CYemraAudioFormat::channels() const
{
    return readLocked(lock, "channels()", ushort(0), [this] { return m_channels; });
}

ushort CYemraAudioFormat::resolution() const
{
    return readLocked(lock, "resolution()", ushort(0), [this] { return m_resolution; });
}

ulong CYemraAudioFormat::bitrate() const
{
    return readLocked(lock, "bitrate()", 0ul, [this] { return ulong(m_bitrate); });
}

bool CYemraAudioFormat::bigEndian() const
{
    return readLocked(lock, "bigEndian()", false, [this] { return m_bigEndian; });
}

CYemraAudioFormat::PositionList CYemraAudioFormat::channelsPosition() const
{
    return readLocked(lock, "channelsPosition()", PositionList(), [this] { return m_positions; });
}

QByteArray CYemraAudioFormat::waveFormatRecord() const
{
    return readLocked(lock, "waveFormatRecord()", QByteArray(), [this] { return m_waveFormat; });
}

CYemraAudioFormat::Position CYemraAudioFormat::channelPosition(ushort channel) const
{
    const QString operation = QStringLiteral("channelPosition(%1)").arg(channel);
    // The operation text is built before locking. An out-of-range channel is recorded as an error
    // and answered with 0 rather than thrown.
    return readLocked(lock, operation.toLatin1().constData(), Position(0), [&] {
        if (channel < m_positions.size())
            return m_positions.at(channel);
        YemraErrorCodes::setError(ErrorInvalidArgument,
                                  QStringLiteral("Channel out of bounds in CYemraAudioFormat::") + operation);
        return Position(0);
    });
}

QList<ushort> CYemraAudioFormat::channelsForPosition(Position position) const
{
    const QString operation = QStringLiteral("channelsForPosition(%1)").arg(position);
    return readLocked(lock, operation.toLatin1().constData(), QList<ushort>(), [&] {
        // A channel matches when, for each of the three masked fields set in the wanted position,
        // its bits there are equal, and when it has bit 0x1000 if the wanted position has it.
        // Fields left zero match anything, so wanted 0x10 matches every channel whose 0x70 field
        // is 0x10. Indices come back in channel order.
        QList<ushort> found;
        for (int i = 0; i < m_positions.size(); ++i) {
            const Position channel = m_positions.at(i);
            bool match = true;
            for (Position field : {0x300u, 0x70u, 0x07u}) {
                if ((position & field) != 0 && (position & field) != (channel & field))
                    match = false;
            }
            if ((position & 0x1000u) != 0 && (channel & 0x1000u) == 0)
                match = false;
            if (match)
                found.append(ushort(i));
        }
        return found;
    });
}

int CYemraAudioFormat::channelLayout() const
{
    return readLocked(lock, "channelLayout()", -1, [this] { return layoutOfPositions(); });
}

// The caller must hold the lock. MPEG knows only 10 for one channel and 20 for two. Other codes
// except SameFormat compare the positions, order included, with each valid layout in table order,
// and the first exact match wins. SameFormat is recognised by content, mostly ignoring order, from
// the channel count; -1 means no layout.
int CYemraAudioFormat::layoutOfPositions() const
{
    if (isMpeg(m_format))
        return m_channels == 1 ? 10 : m_channels == 2 ? 20 : -1;
    if (m_format != SameFormat) {
        for (int layout : validLayouts(m_format, m_channels)) {
            PositionList list;
            if (layoutPositions(m_format, layout, &list) && list == m_positions)
                return layout;
        }
        return -1;
    }
    const auto has = [this](std::initializer_list<Position> wanted) {
        for (Position position : wanted) {
            if (!m_positions.contains(position))
                return false;
        }
        return true;
    };
    switch (m_channels) {
    case 1:
        return m_positions == PositionList{FL} ? 10 : -1;
    case 2:
        return m_positions == PositionList{FL, FR} ? 20 : -1;
    case 3:
        // For example, three channels FL, FR, LFE give 21, and FL, FR, FC give 30.
        return has({FL, FR, FC}) ? 30 : has({FL, FR, LFE}) ? 21 : -1;
    case 4:
        // Layout 31 is also recognised in its own order (woofer last), so a
        // layout that was just set reads back.
        if (has({FL, FR, RL, RR}))
            return 40;
        return has({FL, FR, FC, RC}) || has({FL, FR, FC, LFE}) ? 31 : -1;
    case 5:
        if (!has({FL, FR, RL, RR}))
            return -1;
        return has({FC}) ? 50 : has({LFE}) ? 41 : -1;
    case 6:
        if (!has({FL, FR, RL, RR, FC}))
            return -1;
        return has({RC}) ? 60 : has({LFE}) ? 51 : -1;
    case 7:
        if (!has({FL, FR, RL, RR, FC}))
            return -1;
        return has({ML, MR}) ? 70 : has({RC, LFE}) ? 61 : -1;
    case 8:
        if (!has({FL, FR, RL, RR, FC, LFE}))
            return -1;
        return has({ML, MR}) ? 71 : has({FLC, FRC}) ? 72 : -1;
    case 14:
        return has({FL, FR, FC, LFE, RL, RR, RC, ML, MR, FLT, FRT, RLT, RRT}) ? 122 : -1;
    default:
        return -1;
    }
}

bool CYemraAudioFormat::valid() const
{
    return readLocked(lock, "valid()", false, [this] { return m_format != Invalid; });
}

// Layer 1 is not in the list; channels use the same set.
bool CYemraAudioFormat::isSamplerateRelevant() const
{
    return readLocked(lock, "isSamplerateRelevant()", false, [this] {
        return m_format == SameFormat || m_format == Linear || m_format == MpegLayer2 || m_format == MpegLayer3
               || m_format == Flac || m_format == Vorbis || m_format == Mpeg4;
    });
}

bool CYemraAudioFormat::isChannelsRelevant() const
{
    return isSamplerateRelevant();
}

bool CYemraAudioFormat::isResolutionRelevant() const
{
    return readLocked(lock, "isResolutionRelevant()", false,
                      [this] { return m_format == SameFormat || m_format == Linear || m_format == Flac; });
}

bool CYemraAudioFormat::isBitrateRelevant() const
{
    return readLocked(lock, "isBitrateRelevant()", false, [this] {
        return m_format == SameFormat || m_format == MpegLayer2 || m_format == MpegLayer3 || m_format == Vorbis
               || m_format == Mpeg4;
    });
}

bool CYemraAudioFormat::isLayoutRelevant() const
{
    return readLocked(lock, "isLayoutRelevant()", false, [this] {
        return m_format == SameFormat || m_format == Linear || m_format == Flac || m_format == Vorbis;
    });
}

bool CYemraAudioFormat::setFormat(Format format, ulong samplerate, ushort channels, ushort resolution, ulong bitrate,
                                  bool bigEndian)
{
    try {
        QWriteLocker locker(&lock);
        return applyFormat(format, samplerate, channels, resolution, bitrate, bigEndian);
    } catch (...) {
        unexpected(QStringLiteral("setFormat(%1)")
                       .arg(arguments(format, samplerate, channels, resolution, bitrate, bigEndian)));
        return false;
    }
}

bool CYemraAudioFormat::setValidFormat(Format format, ulong samplerate, ushort channels, ushort resolution,
                                       ulong bitrate, bool bigEndian)
{
    try {
        QWriteLocker locker(&lock);
        return applyValidFormat(format, samplerate, channels, resolution, bitrate, bigEndian);
    } catch (...) {
        unexpected(QStringLiteral("setValidFormat(%1)")
                       .arg(arguments(format, samplerate, channels, resolution, bitrate, bigEndian)));
        return false;
    }
}

void CYemraAudioFormat::changeFormatCode(Format format)
{
    // The wave-format block belongs to one code. Changing the code drops it, and keeping the same
    // code keeps it.
    if (format != m_format)
        m_waveFormat.clear();
    m_format = format;
}

void CYemraAudioFormat::fitPositions()
{
    fit(&m_positions, m_channels);
}

bool CYemraAudioFormat::applyFormat(Format format, ulong samplerate, ushort channels, ushort resolution, ulong bitrate,
                                    bool bigEndian)
{
    // The byte order is stored even when the values fail.
    m_bigEndian = bigEndian;
    // On failure the old rate, channels, resolution and bitrate stay, the code becomes Invalid and
    // the positions are refitted.
    const auto fail = [this] {
        changeFormatCode(Invalid);
        fitPositions();
        return false;
    };
    if (samplerate > Max32 || bitrate > Max32)
        return fail();
    // Computed in 64 bits; with the rate already at most Max32, resolution × channels × rate
    // cannot wrap.
    const quint64 product = quint64(resolution) * channels * samplerate;
    // Taken before the fields are overwritten; it decides whether default positions replace the
    // present ones.
    const bool channelsChange = channels != m_channels;
    switch (format) {
    case Linear:
    case Flac:
        // The bitrate is derived and any given one ignored: 16 bits × 2 channels × 48000 Hz gives
        // 1536000.
        if (!resolutionFits(resolution) || product > Max32)
            return fail();
        bitrate = ulong(product);
        break;
    case SameFormat:
        break;
    case Vorbis:
        // Vorbis needs a rate below 655351, fewer than 256 channels and, when both are non-zero,
        // at most 512000 per channel, so two channels allow up to 1024000.
        if (samplerate >= 655351 || channels >= 256 || !resolutionFits(resolution))
            return fail();
        if (bitrate != 0 && channels != 0 && bitrate > ulong(channels) * 512000)
            return fail();
        break;
    case Mpeg4: {
        // The table lookup only checks that a non-zero rate is listed for Mpeg4. Seven channels
        // and more than eight are rejected.
        const QList<Params> rates = validParams(Mpeg4, samplerate, 1, 8, 0);
        if ((samplerate != 0 && rates.isEmpty()) || channels > 8 || channels == 7 || !resolutionFits(resolution))
            return fail();
        break;
    }
    default:
        // Any other code passes only if it is MPEG, has at most two channels and its rate and
        // bitrate pair is listed; the resolution is then forced to 16.
        if (!isMpeg(format) || channels > 2 || validParams(format, samplerate, channels, 0, bitrate).isEmpty())
            return fail();
        resolution = 16;
        break;
    }
    changeFormatCode(format);
    m_samplerate = quint32(samplerate);
    m_channels = channels;
    m_resolution = resolution;
    m_bitrate = quint32(bitrate);
    // MPEG positions are rebuilt as layout 10 for one channel and 20 otherwise. Mpeg4 takes its
    // layout from the channel count. Other codes get default positions only when the count
    // changed, so positions set by the user survive a rate or bitrate change.
    if (isMpeg(format)) {
        m_positions.clear();
        layoutPositions(format, channels == 1 ? 10 : 20, &m_positions);
    } else if (format == Mpeg4) {
        if (channels != 0)
            layoutPositions(format, mpeg4Layout(channels), &m_positions);
    } else if (channelsChange) {
        m_positions = defaultPositions(format, channels);
    }
    fitPositions();
    return true;
}

bool CYemraAudioFormat::applyValidFormat(Format format, ulong samplerate, ushort channels, ushort resolution,
                                         ulong bitrate, bool bigEndian)
{
    // Out-of-range input leaves an Invalid record with every number zero.
    if (samplerate > Max32 || bitrate > Max32)
        return applyFormat(Invalid, 0, 0, 0, 0, bigEndian);
    // Rounds the resolution down to whole bytes, makes 0 into 8 and caps at 32, e.g. 20 gives 16,
    // 5 gives 8 and 48 gives 32.
    ushort fitted = resolution / 8 * 8;
    fitted = fitted == 0 ? 8 : qMin<ushort>(fitted, 32);
    switch (format) {
    case Linear:
        // A zero rate becomes 6000 and the channels become at least 1.
        return applyFormat(format, samplerate ? samplerate : 6000, qMax<ushort>(channels, 1), fitted, bitrate,
                           bigEndian);
    case SameFormat:
        return applyFormat(format, samplerate, channels, resolution, bitrate, bigEndian);
    case Vorbis:
        // Channels are bounded to 1..255 and the rate to 1..655350. A zero bitrate becomes 8000
        // per channel, e.g. 16000 for stereo.
        channels = qBound<ushort>(1, channels, 255);
        samplerate = qBound<ulong>(1, samplerate, 655350);
        return applyFormat(format, samplerate, channels, fitted, bitrate ? bitrate : ulong(channels) * 8000, bigEndian);
    case Flac:
        // A zero rate becomes 6000, other rates are capped at 655350, and channels are bounded to
        // 1..8.
        return applyFormat(format, samplerate ? qMin<ulong>(samplerate, 655350) : 6000, qBound<ushort>(1, channels, 8),
                           fitted, bitrate, bigEndian);
    case Mpeg4: {
        // Zero channels become 1; 7 or more than 8 become 8.
        channels = channels == 0 ? 1 : (channels == 7 || channels > 8) ? 8 : channels;
        ulong rate = 96000;
        // Picks the first listed rate, in table order, at or above the wanted one. Above all of
        // them it stays 96000.
        for (const Params &row : validParams(Mpeg4, 0, 1, 8, 0)) {
            if (row.samplerate >= samplerate) {
                rate = row.samplerate;
                break;
            }
        }
        if (bitrate == 0)
            bitrate = validParams(Mpeg4, rate, channels, fitted, 0).value(0).bitrate;
        return applyFormat(format, rate, channels, fitted, bitrate, bigEndian);
    }
    default:
        if (isMpeg(format))
            return applyValidMpeg(format, samplerate, channels, bitrate, bigEndian);
        // An unknown code stores the given values under Invalid and records an error as well.
        applyFormat(Invalid, samplerate, channels, resolution, bitrate, bigEndian);
        YemraErrorCodes::setError(ErrorInvalidFormat,
                                  QStringLiteral("Invalid format %1 in CYemraAudioFormat::setValidFormat(%2)")
                                      .arg(int(format))
                                      .arg(arguments(format, samplerate, channels, resolution, bitrate, bigEndian)));
        return false;
    }
}

bool CYemraAudioFormat::applyValidMpeg(Format format, ulong samplerate, ushort channels, ulong bitrate, bool bigEndian)
{
    // Zero channels tries mono, then stereo, and stops at the first that works.
    if (channels == 0)
        return applyValidMpeg(format, samplerate, 1, bitrate, bigEndian)
               || applyValidMpeg(format, samplerate, 2, bitrate, bigEndian);
    channels = qMin<ushort>(channels, 2);
    const auto bitrates = [&](ulong rate, ulong wanted) { return validParams(format, rate, channels, 0, wanted); };
    // An exact listed pair is taken as asked.
    if (samplerate != 0 && bitrate != 0 && !bitrates(samplerate, bitrate).isEmpty())
        return applyFormat(format, samplerate, channels, 16, bitrate, bigEndian);

    QList<ulong> rates;
    for (const Params &row : validParams(format, 0, channels, 0, 0)) {
        if (!rates.contains(row.samplerate))
            rates.append(row.samplerate);
    }
    // nearest is the first distinct rate at or above the wanted one, or the last rate when none
    // is. With listed rates 32000, 44100, 48000 and 40000 wanted, nearest is 44100.
    int nearest = rates.size() - 1;
    for (int i = 0; i < rates.size(); ++i) {
        if (rates.at(i) >= samplerate) {
            nearest = i;
            break;
        }
    }
    const ulong rate = rates.at(nearest);
    // The rate is kept as asked; a zero bitrate takes the first one listed for it.
    if (rate == samplerate) {
        if (bitrate == 0)
            bitrate = bitrates(rate, 0).value(0).bitrate;
        return applyFormat(format, rate, channels, 16, bitrate, bigEndian);
    }
    // The nearest rate first, then the higher ones, then the lower ones
    // going down.
    QList<ulong> order = rates.mid(nearest);
    for (int i = nearest - 1; i >= 0; --i)
        order.append(rates.at(i));
    // In the example, rates are tried as 44100, 48000, 32000, and the first that lists the wanted
    // bitrate is taken.
    for (ulong candidate : order) {
        const QList<Params> found = bitrates(candidate, bitrate);
        if (!found.isEmpty())
            return applyFormat(format, candidate, channels, 16, found.first().bitrate, bigEndian);
    }
    // When no rate lists the wanted bitrate, the nearest rate gets the first listed bitrate at or
    // above it, or the highest-placed one when all are below.
    const QList<Params> all = bitrates(rate, 0);
    ulong chosen = all.last().bitrate;
    for (const Params &row : all) {
        if (row.bitrate >= bitrate) {
            chosen = row.bitrate;
            break;
        }
    }
    return applyFormat(format, rate, channels, 16, chosen, bigEndian);
}

bool CYemraAudioFormat::setChannelLayout(int layout)
{
    try {
        QWriteLocker locker(&lock);
        int wanted = layout;
        // Layout 0 asks for the default layout of the channel count, for the counted formats.
        // Mpeg4 and Flac above eight channels keep 0 and fail.
        if (wanted == 0 && m_format != Mpeg4) {
            const bool counted = (m_format == Flac && m_channels <= 8) || (isMpeg(m_format) && m_channels <= 2)
                                 || m_format == Linear || m_format == SameFormat || m_format == Vorbis;
            wanted = counted ? defaultLayout(m_channels) : 0;
        }
        PositionList positions;
        // A layout is taken only when its position count equals the channel count. Otherwise the
        // positions stay and an error is recorded.
        if (wanted != 0 && layoutPositions(m_format, wanted, &positions) && positions.size() == m_channels) {
            m_positions = positions;
            return true;
        }
        YemraErrorCodes::setError(
            ErrorInvalidArgument,
            QStringLiteral("Invalid layout in CYemraAudioFormat::setChannelLayout(%1)").arg(layout));
        return false;
    } catch (...) {
        unexpected(QStringLiteral("setChannelLayout(%1)").arg(layout));
        return false;
    }
}

bool CYemraAudioFormat::setChannelsPosition(const PositionList &positions)
{
    try {
        QWriteLocker locker(&lock);
        // Only the count is checked, not the positions themselves.
        if (positions.size() == m_channels) {
            m_positions = positions;
            return true;
        }
        YemraErrorCodes::setError(ErrorInvalidArgument,
                                  QStringLiteral("Channel count (%1) does not match position count "
                                                 "(%2) in CYemraAudioFormat::setChannelsPosition("
                                                 "PositionList)")
                                      .arg(m_channels)
                                      .arg(positions.size()));
        return false;
    } catch (...) {
        unexpected(QStringLiteral("setChannelsPosition(PositionList)"));
        return false;
    }
}

namespace {
// The class registers itself with its build time during static initialisation. The flag exists
// only to make that call run.
[[maybe_unused]] const bool registered = YemraVersionHandler::registerPending(
    &CYemraAudioFormat::staticMetaObject, 0, "YemraAudioFormat", __DATE__ " " __TIME__);
}
