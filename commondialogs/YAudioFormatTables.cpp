/*
 * Looks up the speaker orders of channel layouts for each format family and builds default
 * arrangements for a channel count. layoutPositions picks a table entry and the order its format
 * uses, refusing layouts a family lacks. defaultPositions starts from the default layout of a
 * count and, when there is none, widens the eight- or fourteen-channel order one position at a
 * time; fit then trims or pads to the exact count.
 */
#include "YAudioFormatTables.h"

#include "YemraErrorCodes.h"

namespace YAudioFormatTables {
namespace {

struct LayoutOrders
{
    int layout;
    PositionList linear;
    PositionList vorbis;
    PositionList mpeg4;
};

const QList<LayoutOrders> &layoutOrders()
{
    // An empty mpeg4 list marks a layout with no MPEG 4 order; the 122 entry lists LFE twice,
    // giving fourteen positions.
    static const QList<LayoutOrders> orders = {
        {10, {FL}, {FL}, {FL}},
        {20, {FL, FR}, {FL, FR}, {FL, FR}},
        {21, {FL, FR, LFE}, {FL, FR, LFE}, {}},
        {30, {FL, FR, FC}, {FL, FC, FR}, {FC, FL, FR}},
        {31, {FL, FR, FC, LFE}, {FL, FC, FR, LFE}, {FC, FL, FR, RC}},
        {40, {FL, FR, RL, RR}, {FL, FR, RL, RR}, {}},
        {41, {FL, FR, LFE, RL, RR}, {FL, FR, RL, RR, LFE}, {}},
        {50, {FL, FR, FC, RL, RR}, {FL, FC, FR, RL, RR}, {FC, FL, FR, RL, RR}},
        {51, {FL, FR, FC, LFE, RL, RR}, {FL, FC, FR, RL, RR, LFE}, {FC, FL, FR, RL, RR, LFE}},
        {60, {FL, FR, FC, RL, RR, RC}, {FL, FC, FR, RL, RC, RR}, {}},
        {61, {FL, FR, FC, LFE, RL, RR, RC}, {FL, FC, FR, RL, RC, RR, LFE}, {}},
        {70, {FL, FR, FC, RL, RR, ML, MR}, {FL, FC, FR, RL, RR, ML, MR}, {}},
        {71, {FL, FR, FC, LFE, RL, RR, ML, MR}, {FL, FC, FR, RL, RR, ML, MR, LFE}, {FC, FL, FR, ML, MR, RL, RR, LFE}},
        {72, {FL, FR, FC, LFE, RL, RR, FLC, FRC}, {FL, FC, FR, RL, RR, FLC, FRC, LFE}, {}},
        {122,
         {FL, FR, FC, LFE, RL, RR, RC, ML, MR, FLT, FRT, RLT, RRT, LFE},
         {FL, FC, FR, RL, RC, RR, ML, MR, FLT, FRT, RLT, RRT, LFE, LFE},
         {}},
    };
    return orders;
}

const LayoutOrders *orders(int layout)
{
    for (const LayoutOrders &entry : layoutOrders()) {
        if (entry.layout == layout)
            return &entry;
    }
    return nullptr;
}

} // namespace

void unexpected(const QString &operation)
{
    YemraErrorCodes::setError(ErrorUnexpected,
                              QStringLiteral("Unexpected exception in CYemraAudioFormat::") + operation);
}

bool isMpeg(Format format)
{
    return format == CYemraAudioFormat::MpegLayer1 || format == CYemraAudioFormat::MpegLayer2
           || format == CYemraAudioFormat::MpegLayer3;
}

bool layoutPositions(Format format, int layout, PositionList *positions)
{
    const LayoutOrders *entry = orders(layout);
    if (!entry)
        return false;
    switch (format) {
    case CYemraAudioFormat::Linear:
    case CYemraAudioFormat::SameFormat:
        *positions = entry->linear;
        return true;
    case CYemraAudioFormat::Vorbis:
        *positions = entry->vorbis;
        return true;
    case CYemraAudioFormat::Flac:
        // Flac takes the Vorbis order, but not layout 122, the only entry above 72.
        if (layout > 72)
            return false;
        *positions = entry->vorbis;
        return true;
    case CYemraAudioFormat::Mpeg4:
        if (entry->mpeg4.isEmpty())
            return false;
        *positions = entry->mpeg4;
        return true;
    default:
        // MPEG layers take only layouts 10 and 20, in linear order; any other format has no
        // layout.
        if (!isMpeg(format) || layout > 20)
            return false;
        *positions = entry->linear;
        return true;
    }
}

int defaultLayout(int channels)
{
    static const int layouts[] = {0, 10, 20, 30, 40, 50, 51, 70, 71};
    if (channels >= 0 && channels <= 8)
        return layouts[channels];
    // Counts with no table entry, such as 9 to 13 or 15, get 0, which matches no layout.
    return channels == 14 ? 122 : 0;
}

int mpeg4Layout(int channels)
{
    static const int layouts[] = {0, 10, 20, 30, 31, 50, 51, 0, 71};
    return channels >= 0 && channels <= 8 ? layouts[channels] : 0;
}

PositionList defaultPositions(Format format, int channels)
{
    PositionList positions;
    if (format == CYemraAudioFormat::Flac) {
        // Flac stops at eight channels: above that, or for a count with no default layout, the
        // list stays empty.
        if (channels <= 8)
            layoutPositions(format, defaultLayout(channels), &positions);
        return positions;
    }
    // For Linear and Vorbis, counts 1 to 8 and 14 resolve here; zero or negative counts return an
    // empty list.
    if (layoutPositions(format, defaultLayout(channels), &positions) || channels <= 0)
        return positions;
    const bool vorbis = format == CYemraAudioFormat::Vorbis;
    if (channels < 14) {
        layoutPositions(format, 71, &positions);
        if (vorbis) {
            // Vorbis 11 as an example: RC goes at 4 giving nine entries, the tops at 8 and 9,
            // leaving LFE last: FL, FC, FR, RL, RC, RR, ML, MR, FLT, FRT, LFE. With 10 there is no
            // RC, so the tops go at 7 and 8.
            if (channels != 10)
                positions.insert(4, RC);
            const int top = channels == 10 ? 7 : 8;
            if (channels >= 10) {
                positions.insert(top, FLT);
                positions.insert(top + 1, FRT);
            }
            if (channels == 12)
                positions.append(LFE);
            if (channels == 13) {
                positions.insert(10, RLT);
                positions.insert(11, RRT);
            }
        } else {
            // The linear order appends instead: 9 adds RC, 10 the front tops without RC, 11 both,
            // 12 a second LFE after them, 13 the rear tops after them.
            if (channels != 10)
                positions.append(RC);
            if (channels >= 10)
                positions << FLT << FRT;
            if (channels == 12)
                positions.append(LFE);
            if (channels == 13)
                positions << RLT << RRT;
        }
        return positions;
    }
    // More than 14 channels: the 14-channel arrangement without its second
    // woofer, widened by the front centre pair and the centre tops.
    layoutPositions(format, 122, &positions);
    // Index 13 is the final LFE of the 122 order.
    positions.removeAt(13);
    positions.insert(6, FLC);
    positions.insert(7, FRC);
    // Each further count adds one position, up to Everywhere at 19; fit pads anything beyond with
    // 0.
    if (channels > 15)
        positions.insert(11, CenterTop);
    if (channels > 16)
        positions.insert(13, FrontCenterTop);
    if (channels > 17)
        positions.insert(16, RearCenterTop);
    if (channels >= 19)
        positions.append(Everywhere);
    return positions;
}

void fit(PositionList *positions, int channels)
{
    while (positions->size() > channels)
        positions->removeLast();
    while (positions->size() < channels)
        positions->append(0);
}

} // namespace YAudioFormatTables
