/*
 * Maps format codes and channel layout numbers to display names and back, and lists the layouts
 * each format accepts for a channel count. formatFromName reverses formatName by trying each named
 * code, and layoutFromName reverses layoutName by walking the layouts validLayouts offers for 1 to
 * 14 channels. Each function catches any exception, passes a description of the call to unexpected
 * and returns a fallback value.
 */
#include "CYemraAudioFormat.h"

#include "YAudioFormatTables.h"

using namespace YAudioFormatTables;

namespace {

struct LayoutName
{
    int layout;
    const char *name;
};

// Searched linearly by layoutName; a layout number with no row here gets one of the custom names
// built from the channel count.
const LayoutName layoutNames[] = {
    {10, "Mono"},
    {20, "Stereo"},
    {21, "Stereo 2.1"},
    {30, "Dolby Digital 3.0"},
    {31, "Dolby Digital 4.0"},
    {40, "Quadriphonic"},
    {41, "Dolby Digital 4.1"},
    {50, "Dolby Digital 5.0 (aka AC3)"},
    {51, "Dolby Digital 5.1 (aka DTS or AC3 5.1)"},
    {60, "Dolby Digital 6.0 EX (aka DTS-ES or THX Surround EX)"},
    {61, "Dolby Digital 6.1 EX Discrete (aka DTS-ES Discrete)"},
    {70, "Dolby Digital 7.0 Surround EX"},
    {71, "Dolby Digital 7.1 Surround EX Discrete"},
    {72, "Sony SDDS (7.1)"},
    {122, "Surround 12.2 (aka 10.2)"},
};

} // namespace

// Invalid and any code not listed below all give "Invalid".
QString CYemraAudioFormat::formatName(Format format)
{
    try {
        switch (format) {
        case Linear:
            return QStringLiteral("Linear");
        case SameFormat:
            return QStringLiteral("Same format");
        case MpegLayer1:
            return QStringLiteral("MPEG Layer 1");
        case MpegLayer2:
            return QStringLiteral("MPEG Layer 2");
        case MpegLayer3:
            return QStringLiteral("MPEG Layer 3");
        case Mpeg4:
            return QStringLiteral("MPEG 4");
        case Flac:
            return QStringLiteral("Flac");
        case Vorbis:
            return QStringLiteral("Vorbis");
        default:
            return QStringLiteral("Invalid");
        }
    } catch (...) {
        unexpected(QStringLiteral("formatName(%1)").arg(int(format)));
        return QStringLiteral("Unsupported");
    }
}

CYemraAudioFormat::Format CYemraAudioFormat::formatFromName(const QString &name)
{
    try {
        // Invalid is not tried, so "Invalid" or an unknown name reaches the final return; the
        // match ignores case, so "flac" gives Flac.
        for (Format format : {Linear, MpegLayer1, MpegLayer2, MpegLayer3, Mpeg4, Flac, Vorbis, SameFormat}) {
            if (formatName(format).compare(name, Qt::CaseInsensitive) == 0)
                return format;
        }
        return Invalid;
    } catch (...) {
        unexpected(QStringLiteral("formatFromName(%1)").arg(name));
        return Invalid;
    }
}

QString CYemraAudioFormat::layoutName(int layout, ushort channels)
{
    try {
        for (const LayoutName &entry : layoutNames) {
            if (entry.layout == layout)
                return QString::fromLatin1(entry.name);
        }
        // Only reached for a layout missing from the table, e.g. layoutName(99, 3) gives "Custom 3
        // channels".
        if (channels > 1)
            return QStringLiteral("Custom %1 channels").arg(channels);
        if (channels == 1)
            return QStringLiteral("Custom 1 channel");
        return QStringLiteral("Custom (unknown channel count)");
    } catch (...) {
        unexpected(QStringLiteral("layoutName(%1, %2)").arg(layout).arg(channels));
        return QString();
    }
}

int CYemraAudioFormat::layoutFromName(const QString &name)
{
    try {
        // Every layout validLayouts returns for SameFormat has a table row, so passing 0 channels
        // to layoutName never reaches the custom names; 9 to 13 channels add no layouts, and -1
        // means no name matched.
        for (ushort channels = 1; channels <= 14; ++channels) {
            for (int layout : validLayouts(SameFormat, channels)) {
                if (layoutName(layout, 0).compare(name, Qt::CaseInsensitive) == 0)
                    return layout;
            }
        }
        return -1;
    } catch (...) {
        unexpected(QStringLiteral("layoutFromName(%1)").arg(name));
        return -1;
    }
}

QList<int> CYemraAudioFormat::validLayouts(Format format, ushort channels)
{
    try {
        // Indexed by channel count 0 to 8, e.g. 3 channels gives {30, 21} and 0 channels gives an
        // empty list.
        static const QList<int> byChannels[] = {{},       {10},     {20},     {30, 21}, {40, 31},
                                                {50, 41}, {51, 60}, {70, 61}, {71, 72}};
        switch (format) {
        case Linear:
        case SameFormat:
        case Vorbis:
            if (channels <= 8)
                return byChannels[channels];
            // Nine to thirteen channels have no layout; fourteen has only 122.
            return channels == 14 ? QList<int>{122} : QList<int>();
        case Flac:
            return channels <= 8 ? byChannels[channels] : QList<int>();
        case Mpeg4:
            // A zero from mpeg4Layout means no layout for that channel count, giving an empty
            // list.
            return mpeg4Layout(channels) ? QList<int>{mpeg4Layout(channels)} : QList<int>();
        default:
            // The MPEG layer codes share the mono and stereo entries and allow no other channel
            // count.
            if (isMpeg(format) && (channels == 1 || channels == 2))
                return byChannels[channels];
            return QList<int>();
        }
    } catch (...) {
        unexpected(QStringLiteral("validLayouts(%1, %2)").arg(int(format)).arg(channels));
        return QList<int>();
    }
}
