#ifndef YAUDIOFORMATTABLES_H
#define YAUDIOFORMATTABLES_H

#include "CYemraAudioFormat.h"

// The tables of the audio format shared by its operations: speaker
// positions, channel orders per format family and default arrangements.
namespace YAudioFormatTables {

typedef CYemraAudioFormat::Format Format;
typedef CYemraAudioFormat::PositionList PositionList;

const quint32 FL = 0x211, FR = 0x251, FC = 0x231, LFE = 0x1000, RL = 0x215, RR = 0x255, RC = 0x235, ML = 0x213,
              MR = 0x253, FLC = 0x221, FRC = 0x241, FLT = 0x111, FRT = 0x151, RLT = 0x115, RRT = 0x155,
              CenterTop = 0x133, FrontCenterTop = 0x131, RearCenterTop = 0x135, Everywhere = 0x366;

const quint32 ErrorUnexpected = 0x20030001;
const quint32 ErrorInvalidFormat = 0x20030002;
const quint32 ErrorInvalidArgument = 0x20030003;

bool isMpeg(Format format);
// Records 0x20030001 "Unexpected exception in CYemraAudioFormat::<operation>".
void unexpected(const QString &operation);

// The channel order of `layout` for the format; false when the format has no
// such layout.
bool layoutPositions(Format format, int layout, PositionList *positions);
// The layout of a channel count used for default arrangements (Linear, Same
// format and Vorbis); 0 when the count has none.
int defaultLayout(int channels);
// The MPEG 4 layout of a channel count; 0 when the count has none.
int mpeg4Layout(int channels);
// The arrangement a channel-count change lays out (Linear, Same format,
// Vorbis and Flac), before padding.
PositionList defaultPositions(Format format, int channels);
// `positions` cut or padded with Unknown to `channels` entries.
void fit(PositionList *positions, int channels);

} // namespace YAudioFormatTables

#endif
