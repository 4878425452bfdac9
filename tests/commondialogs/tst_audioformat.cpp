/*
 * Tests CYemraAudioFormat: format and layout names, default and layout-driven channel position
 * orders, per-format checks in setFormat, the parameter lists from validParams, the snapping done
 * by setValidFormat, the relevance flags, copying and assignment, and module registration. Most
 * tests build a format object, call one setter or static query, and compare the result with
 * hand-written tables of codes, rates, bit rates and positions. ErrorStack is shared global state:
 * init() clears it before each slot, so a check of ErrorStack::last() sees only what the slot
 * under test pushed, and a code of 0 means nothing was pushed. Data-driven slots get their rows
 * from a matching _data slot through QFETCH.
 */
#include "CYemraAudioFormat.h"
#include "ErrorStack.h"
#include "ModuleEntry.h"

#include <QtTest>

// Short aliases keep the many table rows readable.
typedef CYemraAudioFormat AF;
typedef AF::PositionList PL;
// Registers AF::Format with QMetaType so it can be stored in a QVariant; the data columns below
// pass formats as plain int and cast them back.
Q_DECLARE_METATYPE(AF::Format)

namespace {

// Channel position values compared as opaque numbers throughout; only channelsForPosition() relies
// on their hex digits.
const quint32 FL = 0x211, FR = 0x251, FC = 0x231, LFE = 0x1000, RL = 0x215, RR = 0x255, RC = 0x235, ML = 0x213,
              MR = 0x253, FLC = 0x221, FRC = 0x241, FLT = 0x111, FRT = 0x151, RLT = 0x115, RRT = 0x155;

// Keeps only the bit rates of a params list, in list order, so a whole bit-rate table can be
// compared at once; an empty input gives an empty list.
QList<quint32> bitrates(const QList<AF::Params> &list)
{
    QList<quint32> rates;
    for (const AF::Params &p : list)
        rates << p.bitrate;
    return rates;
}

} // namespace

// QtTest runs each private slot as a test in declaration order and runs init() before every one,
// including once per data row.
class TstAudioFormat : public QObject
{
    Q_OBJECT

private slots:
    // Without this, an error from an earlier slot would still be ErrorStack::last() and break
    // every "no error" check.
    void init() { ErrorStack::clear(); }

    void formatNames_data();
    void formatNames();
    void formatFromNameRules();
    void layoutNames();
    void channelOrders_data();
    void channelOrders();
    void defaultPositions_data();
    void defaultPositions();
    void linearRules();
    void strictRulesPerFormat_data();
    void strictRulesPerFormat();
    void valuesBeyond32Bits();
    void setChannelLayoutFailsExactly();
    void channelsForPosition();
    void channelPositionOutOfBounds();
    void setChannelsPositionMismatch();
    void sameFormatLayoutByPresence_data();
    void sameFormatLayoutByPresence();
    void validLayouts_data();
    void validLayouts();
    void validParamsCounts_data();
    void validParamsCounts();
    void mpegBitrateTables();
    void mpeg4Exceptions();
    void vorbisBitratesEndAboveLimit();
    void validParamsUnknownFormat();
    void sameFormatMerge();
    void setValidFormat_data();
    void setValidFormat();
    void setValidFormatUnknown();
    void relevance();
    void copies();
    void crossAssignmentFromTwoThreads();
    void registered();
};

// Each row pairs a numeric format code with its display name; code 0 is the invalid format and -1
// the "same format" entry.
void TstAudioFormat::formatNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("linear") << 1 << "Linear";
    QTest::newRow("same") << -1 << "Same format";
    QTest::newRow("layer 1") << 80 << "MPEG Layer 1";
    QTest::newRow("layer 2") << 84 << "MPEG Layer 2";
    QTest::newRow("layer 3") << 85 << "MPEG Layer 3";
    QTest::newRow("mpeg 4") << 255 << "MPEG 4";
    QTest::newRow("flac") << 81 << "Flac";
    QTest::newRow("vorbis") << 87 << "Vorbis";
    QTest::newRow("invalid") << 0 << "Invalid";
}

// Checks the mapping both ways; the uppercased lookup shows that formatFromName ignores case.
void TstAudioFormat::formatNames()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(AF::formatName(AF::Format(code)), name);
    QCOMPARE(int(AF::formatFromName(name)), code);
    QCOMPARE(int(AF::formatFromName(name.toUpper())), code);
}

// Code 3 has no name and reads as "Invalid"; lookup needs the whole name, so a prefix, a trailing
// space or an empty string all give 0.
void TstAudioFormat::formatFromNameRules()
{
    QCOMPARE(AF::formatName(AF::Format(3)), QString("Invalid"));
    QCOMPARE(int(AF::formatFromName("mpeg layer 3")), 85);
    QCOMPARE(int(AF::formatFromName("MPEG")), 0);
    QCOMPARE(int(AF::formatFromName("Linear ")), 0);
    QCOMPARE(int(AF::formatFromName(QString())), 0);
}

// Every named layout must round-trip between its code and its text.
void TstAudioFormat::layoutNames()
{
    const QList<QPair<int, QString>> names = {{10, "Mono"},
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
                                              {122, "Surround 12.2 (aka 10.2)"}};
    for (const auto &entry : names) {
        QCOMPARE(AF::layoutName(entry.first, 0), entry.second);
        QCOMPARE(AF::layoutFromName(entry.second), entry.first);
    }
    // Codes with no name get a "Custom" text built from the channel count, in the singular for 1
    // channel, and a fixed text when the count is 0.
    QCOMPARE(AF::layoutName(99, 5), QString("Custom 5 channels"));
    QCOMPARE(AF::layoutName(-1, 1), QString("Custom 1 channel"));
    QCOMPARE(AF::layoutName(0, 0), QString("Custom (unknown channel count)"));
    // Layout lookup also ignores case, but partial names and the generated "Custom" texts map to
    // -1.
    QCOMPARE(AF::layoutFromName("surround 12.2 (aka 10.2)"), 122);
    QCOMPARE(AF::layoutFromName("Stereo 2"), -1);
    QCOMPARE(AF::layoutFromName("Custom 5 channels"), -1);
}

// One row per format and layout; the three position tables below line up by index with `layouts`,
// so entry i of each table belongs to layouts.at(i).
void TstAudioFormat::channelOrders_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("layout");
    QTest::addColumn<PL>("positions");
    // An empty list: the format has no such layout.
    const QList<int> layouts = {10, 20, 21, 30, 31, 40, 41, 50, 51, 60, 61, 70, 71, 72, 122};
    // Linear order: front pair first, then centre and LFE, then rear and side positions; the
    // 14-entry layout 122 ends with a second LFE.
    const QList<PL> linear = {{FL},
                              {FL, FR},
                              {FL, FR, LFE},
                              {FL, FR, FC},
                              {FL, FR, FC, LFE},
                              {FL, FR, RL, RR},
                              {FL, FR, LFE, RL, RR},
                              {FL, FR, FC, RL, RR},
                              {FL, FR, FC, LFE, RL, RR},
                              {FL, FR, FC, RL, RR, RC},
                              {FL, FR, FC, LFE, RL, RR, RC},
                              {FL, FR, FC, RL, RR, ML, MR},
                              {FL, FR, FC, LFE, RL, RR, ML, MR},
                              {FL, FR, FC, LFE, RL, RR, FLC, FRC},
                              {FL, FR, FC, LFE, RL, RR, RC, ML, MR, FLT, FRT, RLT, RRT, LFE}};
    // Vorbis places the centre between front left and front right and moves LFE to the end, e.g.
    // 5.1 is FL, FC, FR, RL, RR, LFE.
    const QList<PL> vorbis = {{FL},
                              {FL, FR},
                              {FL, FR, LFE},
                              {FL, FC, FR},
                              {FL, FC, FR, LFE},
                              {FL, FR, RL, RR},
                              {FL, FR, RL, RR, LFE},
                              {FL, FC, FR, RL, RR},
                              {FL, FC, FR, RL, RR, LFE},
                              {FL, FC, FR, RL, RC, RR},
                              {FL, FC, FR, RL, RC, RR, LFE},
                              {FL, FC, FR, RL, RR, ML, MR},
                              {FL, FC, FR, RL, RR, ML, MR, LFE},
                              {FL, FC, FR, RL, RR, FLC, FRC, LFE},
                              {FL, FC, FR, RL, RC, RR, ML, MR, FLT, FRT, RLT, RRT, LFE, LFE}};
    // MPEG 4 starts with the centre and has an order for only seven of the fifteen layouts.
    const QList<PL> mpeg4 = {{FL},
                             {FL, FR},
                             {},
                             {FC, FL, FR},
                             {FC, FL, FR, RC},
                             {},
                             {},
                             {FC, FL, FR, RL, RR},
                             {FC, FL, FR, RL, RR, LFE},
                             {},
                             {},
                             {},
                             {FC, FL, FR, ML, MR, RL, RR, LFE},
                             {},
                             {}};
    for (int i = 0; i < layouts.size(); ++i) {
        const int layout = layouts.at(i);
        const QByteArray name = QByteArray::number(layout);
        QTest::newRow("linear " + name) << 1 << layout << linear.at(i);
        QTest::newRow("same " + name) << -1 << layout << linear.at(i);
        QTest::newRow("vorbis " + name) << 87 << layout << vorbis.at(i);
        // Flac shares the Vorbis order but has no 14-channel layout 122.
        QTest::newRow("flac " + name) << 81 << layout << (layout == 122 ? PL() : vorbis.at(i));
        QTest::newRow("mpeg4 " + name) << 255 << layout << mpeg4.at(i);
        // The MPEG layers use the linear order, and only for the one- and two-channel layouts.
        for (int mpeg : {80, 84, 85})
            QTest::newRow(QByteArray::number(mpeg) + " " + name)
                << mpeg << layout << (layout <= 20 ? linear.at(i) : PL());
    }
}

void TstAudioFormat::channelOrders()
{
    QFETCH(int, format);
    QFETCH(int, layout);
    QFETCH(PL, positions);
    const PL expected = positions;
    // Channel count of each layout, e.g. 41 maps to 5 and 122 to 14; value() gives 0 for a code
    // not in the map.
    static const QMap<int, int> counts = {{10, 1}, {20, 2}, {21, 3}, {30, 3}, {31, 4}, {40, 4}, {41, 5},  {50, 5},
                                          {51, 6}, {60, 6}, {61, 7}, {70, 7}, {71, 8}, {72, 8}, {122, 14}};
    // The format is set up with exactly the channel count the layout needs, unless the MPEG branch
    // caps it.
    const ushort channels = ushort(counts.value(layout));
    AF audio;
    // MPEG carries 2 channels at most; its table needs a bit rate.
    if (format >= 80 && format <= 85)
        audio.setFormat(AF::Format(format), 44100, qMin<ushort>(channels, 2), 16, 128000, false);
    else
        audio.setFormat(AF::Format(format), 48000, channels, 16, 0, false);
    // Snapshot taken so a rejected layout can be shown to leave the positions untouched.
    const PL before = audio.channelsPosition();
    const bool accepted = audio.setChannelLayout(layout);
    // Success needs both a non-empty order and a matching channel count, e.g. Layer 3 with layout
    // 21 holds 2 channels but needs 3, so it is rejected even though the format was set.
    QCOMPARE(accepted, !expected.isEmpty() && audio.channels() == channels);
    if (accepted) {
        QCOMPARE(audio.channelsPosition(), expected);
        QCOMPARE(audio.channelLayout(), layout);
    } else {
        // On rejection the old positions stay and the error code is pushed.
        QCOMPARE(audio.channelsPosition(), before);
        QCOMPARE(ErrorStack::last().first, 0x20030003u);
    }
}

// Default positions that the constructor assigns for each channel count, in linear order and in
// Vorbis order.
void TstAudioFormat::defaultPositions_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<PL>("linear");
    QTest::addColumn<PL>("vorbis");
    QTest::newRow("1") << 1 << PL{FL} << PL{FL};
    QTest::newRow("2") << 2 << PL{FL, FR} << PL{FL, FR};
    QTest::newRow("3") << 3 << PL{FL, FR, FC} << PL{FL, FC, FR};
    QTest::newRow("4") << 4 << PL{FL, FR, RL, RR} << PL{FL, FR, RL, RR};
    QTest::newRow("5") << 5 << PL{FL, FR, FC, RL, RR} << PL{FL, FC, FR, RL, RR};
    QTest::newRow("6") << 6 << PL{FL, FR, FC, LFE, RL, RR} << PL{FL, FC, FR, RL, RR, LFE};
    QTest::newRow("7") << 7 << PL{FL, FR, FC, RL, RR, ML, MR} << PL{FL, FC, FR, RL, RR, ML, MR};
    const PL linear8 = {FL, FR, FC, LFE, RL, RR, ML, MR};
    QTest::newRow("8") << 8 << linear8 << PL{FL, FC, FR, RL, RR, ML, MR, LFE};
    // Counts above 8 extend the 8-channel linear list, so only the appended tail is written out.
    QTest::newRow("9") << 9 << (linear8 + PL{RC}) << PL{FL, FC, FR, RL, RC, RR, ML, MR, LFE};
    QTest::newRow("10") << 10 << (linear8 + PL{FLT, FRT}) << PL{FL, FC, FR, RL, RR, ML, MR, FLT, FRT, LFE};
    QTest::newRow("11") << 11 << (linear8 + PL{RC, FLT, FRT}) << PL{FL, FC, FR, RL, RC, RR, ML, MR, FLT, FRT, LFE};
    QTest::newRow("12") << 12 << (linear8 + PL{RC, FLT, FRT, LFE})
                        << PL{FL, FC, FR, RL, RC, RR, ML, MR, FLT, FRT, LFE, LFE};
    QTest::newRow("13") << 13 << (linear8 + PL{RC, FLT, FRT, RLT, RRT})
                        << PL{FL, FC, FR, RL, RC, RR, ML, MR, FLT, FRT, RLT, RRT, LFE};
    QTest::newRow("14") << 14 << PL{FL, FR, FC, LFE, RL, RR, RC, ML, MR, FLT, FRT, RLT, RRT, LFE}
                        << PL{FL, FC, FR, RL, RC, RR, ML, MR, FLT, FRT, RLT, RRT, LFE, LFE};
    QTest::newRow("15") << 15 << PL{FL, FR, FC, LFE, RL, RR, FLC, FRC, RC, ML, MR, FLT, FRT, RLT, RRT}
                        << PL{FL, FC, FR, RL, RC, RR, FLC, FRC, ML, MR, FLT, FRT, RLT, RRT, LFE};
    // At 20 channels the lists include positions with no named constant and end with 0, which
    // marks a channel with no assigned position.
    QTest::newRow("20") << 20 << PL{FL, FR,    FC,  LFE,   RL,  RR,  FLC,   FRC, RC,    ML,
                                    MR, 0x133, FLT, 0x131, FRT, RLT, 0x135, RRT, 0x366, 0}
                        << PL{FL,  FC,    FR,  RL,    RC,  RR,  FLC,   FRC, ML,    MR,
                              FLT, 0x133, FRT, 0x131, RLT, RRT, 0x135, LFE, 0x366, 0};
}

void TstAudioFormat::defaultPositions()
{
    QFETCH(int, channels);
    QFETCH(PL, linear);
    QFETCH(PL, vorbis);
    // Constructor arguments: format, sample rate, channels, resolution, two zero numbers, then the
    // big-endian flag.
    AF a(AF::Linear, 48000, ushort(channels), 16, 0, 0, false);
    QCOMPARE(a.channelsPosition(), linear);
    // SameFormat uses the same defaults as Linear.
    AF same(AF::SameFormat, 48000, ushort(channels), 16, 0, 0, false);
    QCOMPARE(same.channelsPosition(), linear);
    AF v(AF::Vorbis, 48000, ushort(channels), 16, 0, 0, false);
    QCOMPARE(v.channelsPosition(), vorbis);
    AF flac(AF::Flac, 48000, ushort(channels), 16, 0, 0, false);
    // Flac takes the Vorbis defaults up to 8 channels and has none above; every missing entry is
    // 0, e.g. 9 channels give nine zeros.
    PL flacPositions = channels <= 8 ? vorbis : PL();
    while (flacPositions.size() < channels)
        flacPositions << 0;
    QCOMPARE(flac.channelsPosition(), flacPositions);
}

// For Linear the bit rate is derived as resolution × channels × rate: 16 × 2 × 44100 = 1411200,
// and the stereo defaults match layout 20.
void TstAudioFormat::linearRules()
{
    AF a(AF::Linear, 44100, 2, 16, 0, 0, false);
    QCOMPARE(a.bitrate(), 16ul * 2 * 44100);
    QCOMPARE(a.bitrate(), 1411200ul);
    QCOMPARE(a.channelsPosition(), (PL{FL, FR}));
    QCOMPARE(a.channelLayout(), 20);

    // A 12-bit resolution is rejected: the format becomes Invalid while rate and channels keep
    // their previous values, and no error is pushed.
    QVERIFY(!a.setFormat(AF::Linear, 48000, 6, 12, 0, false));
    QCOMPARE(a.format(), AF::Invalid);
    QVERIFY(!a.valid());
    QCOMPARE(a.samplerate(), 44100ul);
    QCOMPARE(a.channels(), ushort(2));
    QCOMPARE(ErrorStack::last().first, 0u);

    // Resolution 0 is accepted and the given bit rate of 999 is ignored, because the derived 0 × 2
    // × 44100 is 0.
    QVERIFY(a.setFormat(AF::Linear, 44100, 2, 0, 999, false));
    QCOMPARE(a.bitrate(), 0ul);

    // Custom positions survive a setFormat that keeps the channel count; the swapped pair matches
    // no layout, so the layout is -1.
    QVERIFY(a.setChannelsPosition(PL{FR, FL}));
    QVERIFY(a.setFormat(AF::Linear, 48000, 2, 16, 0, false));
    QCOMPARE(a.channelsPosition(), (PL{FR, FL}));
    QCOMPARE(a.channelLayout(), -1);
    // A new channel count replaces the positions with that count's defaults.
    QVERIFY(a.setFormat(AF::Linear, 48000, 6, 16, 0, false));
    QCOMPARE(a.channelsPosition(), (PL{FL, FR, FC, LFE, RL, RR}));
    // Zero channels is allowed and leaves an empty position list.
    QVERIFY(a.setFormat(AF::Linear, 48000, 0, 16, 0, false));
    QVERIFY(a.channelsPosition().isEmpty());
}

// Each row gives the inputs, whether setFormat accepts them, and the resolution and bit rate
// stored afterwards.
void TstAudioFormat::strictRulesPerFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<qulonglong>("samplerate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<qulonglong>("bitrate");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("resultResolution");
    QTest::addColumn<qulonglong>("resultBitrate");
    // SameFormat stores any values unchanged.
    QTest::newRow("same takes all") << -1 << 7ull << 3 << 13 << 5ull << true << 13 << 5ull;
    // Vorbis accepts up to 655350 Hz, 255 channels and 512000 per channel; the rows below go one
    // step past each limit, e.g. 1024001 exceeds 2 × 512000.
    QTest::newRow("vorbis") << 87 << 655350ull << 255 << 32 << 255ull * 512000 << true << 32 << 255ull * 512000;
    QTest::newRow("vorbis rate") << 87 << 655351ull << 2 << 16 << 0ull << false << 0 << 0ull;
    QTest::newRow("vorbis channels") << 87 << 48000ull << 256 << 16 << 0ull << false << 0 << 0ull;
    QTest::newRow("vorbis bit rate") << 87 << 48000ull << 2 << 16 << 1024001ull << false << 0 << 0ull;
    QTest::newRow("vorbis resolution") << 87 << 48000ull << 2 << 20 << 0ull << false << 0 << 0ull;
    // Flac takes any rate and ignores the given bit rate: 3 × 2 × 24 = 144.
    QTest::newRow("flac any rate") << 81 << 3ull << 2 << 24 << 7ull << true << 24 << 144ull;
    QTest::newRow("flac resolution") << 81 << 3ull << 2 << 40 << 7ull << false << 0 << 0ull;
    // Layer 3 stores 16-bit resolution whatever is passed; bit rate 0 is allowed, but 48000 is not
    // in the stereo 44100 table that starts at 64000.
    QTest::newRow("layer 3") << 85 << 44100ull << 2 << 8 << 128000ull << true << 16 << 128000ull;
    QTest::newRow("layer 3 free rate") << 85 << 44100ull << 2 << 16 << 0ull << true << 16 << 0ull;
    QTest::newRow("layer 3 bad bit rate") << 85 << 44100ull << 2 << 16 << 48000ull << false << 0 << 0ull;
    QTest::newRow("layer 3 channels") << 85 << 44100ull << 3 << 16 << 0ull << false << 0 << 0ull;
    // The Layer 2 mono table at 48000 tops out at 192000.
    QTest::newRow("layer 2 mono 224k") << 84 << 48000ull << 1 << 16 << 224000ull << false << 0 << 0ull;
    QTest::newRow("layer 2 mono 192k") << 84 << 48000ull << 1 << 16 << 192000ull << true << 16 << 192000ull;
    QTest::newRow("layer 1 rate") << 80 << 44000ull << 1 << 16 << 0ull << false << 0 << 0ull;
    // MPEG 4 takes any bit rate and rate 0 but not 44000 Hz, and rejects 7 and 9 channels.
    QTest::newRow("mpeg4") << 255 << 64000ull << 8 << 24 << 1ull << true << 24 << 1ull;
    QTest::newRow("mpeg4 rate 0") << 255 << 0ull << 2 << 0 << 0ull << true << 0 << 0ull;
    QTest::newRow("mpeg4 rate") << 255 << 44000ull << 2 << 16 << 0ull << false << 0 << 0ull;
    QTest::newRow("mpeg4 seven") << 255 << 48000ull << 7 << 16 << 0ull << false << 0 << 0ull;
    QTest::newRow("mpeg4 nine") << 255 << 48000ull << 9 << 16 << 0ull << false << 0 << 0ull;
    // Code 2 is no known format.
    QTest::newRow("unknown code") << 2 << 48000ull << 2 << 16 << 0ull << false << 0 << 0ull;
}

void TstAudioFormat::strictRulesPerFormat()
{
    QFETCH(int, format);
    QFETCH(qulonglong, samplerate);
    QFETCH(int, channels);
    QFETCH(int, resolution);
    QFETCH(qulonglong, bitrate);
    QFETCH(bool, valid);
    QFETCH(int, resultResolution);
    QFETCH(qulonglong, resultBitrate);
    AF a;
    // The last argument sets the big-endian flag, which the next checks expect even when
    // validation fails.
    QCOMPARE(a.setFormat(AF::Format(format), samplerate, ushort(channels), ushort(resolution), bitrate, true), valid);
    QCOMPARE(a.valid(), valid);
    QVERIFY(a.bigEndian());
    if (valid) {
        QCOMPARE(int(a.format()), format);
        QCOMPARE(a.samplerate(), ulong(samplerate));
        QCOMPARE(int(a.channels()), channels);
        QCOMPARE(int(a.resolution()), resultResolution);
        QCOMPARE(a.bitrate(), ulong(resultBitrate));
    } else {
        // On failure the values stay those of a default-constructed object.
        QCOMPARE(a.samplerate(), 0ul);
        QCOMPARE(a.channels(), ushort(0));
    }
    // Positions stay sized to the channel count whether or not the call succeeded.
    QCOMPARE(a.channelsPosition().size(), int(a.channels()));
}

// Values past 32 bits are rejected rather than cut down; 0x100000000 would otherwise wrap to 0.
void TstAudioFormat::valuesBeyond32Bits()
{
    AF a(AF::Linear, 48000, 2, 16, 0, 0, false);
    QVERIFY(!a.setFormat(AF::SameFormat, 0x100000000ul, 2, 16, 0, false));
    QVERIFY(!a.valid());
    QVERIFY(!a.setFormat(AF::Vorbis, 48000, 2, 16, 0x100000000ul + 8000, false));
    // setValidFormat also refuses such a value and leaves the earlier rate.
    QVERIFY(!a.setValidFormat(AF::Linear, 0x100000000ul + 44100, 2, 16, 0, false));
    QCOMPARE(a.samplerate(), 48000ul);
    // 4,000,000,000 Hz x 2 x 16 bits does not fit the 32-bit bit rate.
    QVERIFY(!a.setFormat(AF::Linear, 4000000000ul, 2, 16, 0, false));
    // 134217727 × 2 × 16 = 4294967264, just below 2^32, so it is still accepted.
    QVERIFY(a.setFormat(AF::Linear, 134217727ul, 2, 16, 0, false));
    QCOMPARE(a.bitrate(), 134217727ul * 32);
}

// setChannelLayout changes positions only on success, and layout 0 selects the default order for
// the current channel count.
void TstAudioFormat::setChannelLayoutFailsExactly()
{
    // Four linear channels accept layout 31, giving FL, FR, FC, LFE.
    AF linear(AF::Linear, 48000, 4, 16, 0, 0, false);
    QVERIFY(linear.setChannelLayout(31));
    QCOMPARE(linear.channelsPosition(), (PL{FL, FR, FC, LFE}));
    // The MPEG 4 four-channel default already has the layout 31 order, and setting 31 again
    // restores it over custom positions.
    AF mpeg4(AF::Mpeg4, 48000, 4, 16, 0, 0, false);
    QCOMPARE(mpeg4.channelsPosition(), (PL{FC, FL, FR, RC}));
    QVERIFY(mpeg4.setChannelsPosition(PL{FL, FR, RL, RR}));
    QVERIFY(mpeg4.setChannelLayout(31));
    QCOMPARE(mpeg4.channelsPosition(), (PL{FC, FL, FR, RC}));
    // MPEG 4 rejects layout 0 while Linear accepts it further down.
    QVERIFY(!mpeg4.setChannelLayout(0));

    // Cleared here so the next check sees only this failure.
    ErrorStack::clear();
    QVERIFY(!linear.setChannelLayout(21));
    QCOMPARE(linear.channelsPosition(), (PL{FL, FR, FC, LFE}));
    // The message names the rejected layout code.
    QCOMPARE(ErrorStack::last(),
             qMakePair(0x20030003u, QString("Invalid layout in CYemraAudioFormat::setChannelLayout(21)")));
    // Layout 0 goes back to the four-channel default FL, FR, RL, RR.
    QVERIFY(linear.setChannelLayout(0));
    QCOMPARE(linear.channelsPosition(), (PL{FL, FR, RL, RR}));

    // Flac with 14 channels has no layout at all, so both 0 and 122 fail.
    AF flac(AF::Flac, 48000, 14, 16, 0, 0, false);
    QVERIFY(!flac.setChannelLayout(0));
    QVERIFY(!flac.setChannelLayout(122));
    // A default object has no format and accepts no layout.
    AF invalid;
    QVERIFY(!invalid.setChannelLayout(10));
}

// A query matches a position when each non-zero hex digit of the query equals that digit of the
// position; zero digits match anything.
void TstAudioFormat::channelsForPosition()
{
    AF a(AF::Linear, 48000, 6, 16, 0, 0, false);
    // 0x10 picks FL (0x211) and RL (0x215), channels 0 and 4, but not FR (0x251).
    QCOMPARE(a.channelsForPosition(0x10), (QList<ushort>{0, 4}));
    QCOMPARE(a.channelsForPosition(0x1000), (QList<ushort>{3}));
    QCOMPARE(a.channelsForPosition(0x5), (QList<ushort>{4, 5}));
    QCOMPARE(a.channelsForPosition(0x231), (QList<ushort>{2}));
    // 0x200 picks every position whose third hex digit is 2, i.e. all but LFE.
    QCOMPARE(a.channelsForPosition(0x200), (QList<ushort>{0, 1, 2, 4, 5}));
    // Query 0 has no non-zero digit and matches all six channels.
    QCOMPARE(a.channelsForPosition(0), (QList<ushort>{0, 1, 2, 3, 4, 5}));
    // No position has 1 as its third digit, so the result is empty.
    QVERIFY(a.channelsForPosition(0x100).isEmpty());
}

// Channel indices run from 0 to channels - 1.
void TstAudioFormat::channelPositionOutOfBounds()
{
    AF a(AF::Linear, 48000, 2, 16, 0, 0, false);
    QCOMPARE(a.channelPosition(1), FR);
    // A valid lookup pushes no error.
    QCOMPARE(ErrorStack::last().first, 0u);
    // An index past the end returns 0 and pushes an error that names the index.
    QCOMPARE(a.channelPosition(2), 0u);
    QCOMPARE(ErrorStack::last(),
             qMakePair(0x20030003u, QString("Channel out of bounds in CYemraAudioFormat::channelPosition(2)")));
}

// setChannelsPosition needs exactly one position per channel.
void TstAudioFormat::setChannelsPositionMismatch()
{
    AF a(AF::Linear, 48000, 2, 16, 0, 0, false);
    QVERIFY(!a.setChannelsPosition(PL{FL, FR, FC}));
    // The rejected list leaves the old positions in place.
    QCOMPARE(a.channelsPosition(), (PL{FL, FR}));
    QCOMPARE(ErrorStack::last(),
             qMakePair(0x20030003u, QString("Channel count (2) does not match position count (3) "
                                            "in CYemraAudioFormat::setChannelsPosition(PositionList)")));
}

// For SameFormat the layout is found from the positions present rather than from their order, once
// there are three or more channels.
void TstAudioFormat::sameFormatLayoutByPresence_data()
{
    QTest::addColumn<PL>("positions");
    QTest::addColumn<int>("layout");
    QTest::newRow("mono") << PL{FL} << 10;
    // With one or two channels the order counts: a lone FR or a swapped pair matches nothing.
    QTest::newRow("mono right") << PL{FR} << -1;
    QTest::newRow("stereo swapped") << PL{FR, FL} << -1;
    QTest::newRow("3.0 any order") << PL{FC, FR, FL} << 30;
    QTest::newRow("2.1") << PL{LFE, FL, FR} << 21;
    QTest::newRow("quad") << PL{RR, RL, FR, FL} << 40;
    // Two different four-channel sets both give 31.
    QTest::newRow("4.0 by presence") << PL{FL, FR, FC, RC} << 31;
    QTest::newRow("4.0 with woofer") << PL{LFE, FL, FR, FC} << 31;
    QTest::newRow("4 other") << PL{FL, FR, FC, RL} << -1;
    QTest::newRow("5.0") << PL{FC, FL, FR, RL, RR} << 50;
    QTest::newRow("4.1") << PL{LFE, FL, FR, RL, RR} << 41;
    QTest::newRow("6.0") << PL{FL, FR, RL, RR, FC, RC} << 60;
    QTest::newRow("5.1") << PL{FC, FL, FR, RL, RR, LFE} << 51;
    QTest::newRow("7.0") << PL{FL, FR, RL, RR, FC, ML, MR} << 70;
    QTest::newRow("6.1") << PL{FL, FR, RL, RR, FC, RC, LFE} << 61;
    QTest::newRow("7.1") << PL{FL, FR, RL, RR, FC, LFE, ML, MR} << 71;
    QTest::newRow("SDDS") << PL{FL, FR, RL, RR, FC, LFE, FLC, FRC} << 72;
    QTest::newRow("8 other") << PL{FL, FR, RL, RR, FC, LFE, FLC, MR} << -1;
    QTest::newRow("12.2") << PL{RRT, RLT, FRT, FLT, MR, ML, RC, RR, RL, LFE, FC, FR, FL, LFE} << 122;
    // The 14-channel layout still matches with one position missing (0), but not with two.
    QTest::newRow("14 missing one") << PL{RRT, RLT, FRT, FLT, MR, ML, RC, RR, RL, LFE, FC, FR, FL, 0} << 122;
    QTest::newRow("14 missing two") << PL{RRT, RLT, FRT, FLT, MR, ML, RC, RR, RL, 0, FC, FR, FL, 0} << -1;
    // No layout has 9 channels.
    QTest::newRow("9") << PL{FL, FR, RL, RR, FC, LFE, ML, MR, RC} << -1;
}

void TstAudioFormat::sameFormatLayoutByPresence()
{
    QFETCH(PL, positions);
    QFETCH(int, layout);
    // The channel count matches the list size so setChannelsPosition accepts it.
    AF a(AF::SameFormat, 48000, ushort(positions.size()), 16, 0, 0, false);
    QVERIFY(a.setChannelsPosition(positions));
    QCOMPARE(a.channelLayout(), layout);
}

// Expected layout codes per format and channel count, in the order validLayouts returns them.
void TstAudioFormat::validLayouts_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QList<int>>("layouts");
    // Indexed by channel count 0 to 8, e.g. 3 channels allow 30 and 21; 0 channels allow none.
    const QList<QList<int>> common = {{}, {10}, {20}, {30, 21}, {40, 31}, {50, 41}, {51, 60}, {70, 61}, {71, 72}};
    for (int channels = 0; channels <= 15; ++channels) {
        const QByteArray n = QByteArray::number(channels);
        // Above 8 channels only 14 has a layout.
        const QList<int> base = channels <= 8 ? common.at(channels) : channels == 14 ? QList<int>{122} : QList<int>();
        QTest::newRow("linear " + n) << 1 << channels << base;
        QTest::newRow("same " + n) << -1 << channels << base;
        QTest::newRow("vorbis " + n) << 87 << channels << base;
        QTest::newRow("flac " + n) << 81 << channels << (channels <= 8 ? base : QList<int>());
        // One MPEG 4 layout per channel count, with 0 marking none, e.g. 7 channels have none.
        static const QList<int> mpeg4 = {0, 10, 20, 30, 31, 50, 51, 0, 71};
        QTest::newRow("mpeg4 " + n) << 255 << channels
                                    << (channels <= 8 && mpeg4.at(channels) ? QList<int>{mpeg4.at(channels)}
                                                                            : QList<int>());
        // Layer 2 offers the shared layouts only for one or two channels.
        QTest::newRow("layer2 " + n) << 84 << channels << (channels <= 2 ? base : QList<int>());
        QTest::newRow("invalid " + n) << 0 << channels << QList<int>();
    }
}

void TstAudioFormat::validLayouts()
{
    QFETCH(int, format);
    QFETCH(int, channels);
    QFETCH(QList<int>, layouts);
    QCOMPARE(AF::validLayouts(AF::Format(format), ushort(channels)), layouts);
}

// A 0 in a filter column means that field is not constrained.
void TstAudioFormat::validParamsCounts_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<qulonglong>("samplerate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<qulonglong>("bitrate");
    QTest::addColumn<int>("count");
    // Linear offers 64 entries for 14 channels and 576 in all.
    QTest::newRow("linear 14 channels") << 1 << 0ull << 14 << 0 << 0ull << 64;
    QTest::newRow("linear all") << 1 << 0ull << 0 << 0 << 0ull << 576;
    // For Linear, filtering on 1411200 finds no entry.
    QTest::newRow("linear bit rate filter") << 1 << 0ull << 2 << 0 << 1411200ull << 0;
    QTest::newRow("linear 44100 2 16") << 1 << 44100ull << 2 << 16 << 0ull << 1;
    QTest::newRow("linear no 9 channels") << 1 << 0ull << 9 << 0 << 0ull << 0;
    // 8 × 20 × 4 = 640 Flac entries when nothing is filtered.
    QTest::newRow("flac all") << 81 << 0ull << 0 << 0 << 0ull << 8 * 20 * 4;
    QTest::newRow("flac 512000") << 81 << 512000ull << 1 << 8 << 0ull << 1;
    QTest::newRow("vorbis mono") << 87 << 48000ull << 1 << 16 << 0ull << 23;
    QTest::newRow("vorbis stereo") << 87 << 48000ull << 2 << 16 << 0ull << 17;
    // An arbitrary Vorbis bit rate is accepted as the single entry.
    QTest::newRow("vorbis odd bit rate") << 87 << 48000ull << 2 << 16 << 12345ull << 1;
    QTest::newRow("layer 3 44100 stereo") << 85 << 44100ull << 2 << 0 << 0ull << 10;
    QTest::newRow("layer 3 resolution 24") << 85 << 44100ull << 2 << 24 << 0ull << 0;
    QTest::newRow("layer 3 8000 stereo") << 85 << 8000ull << 2 << 16 << 0ull << 10;
    // At 22050 Hz the Layer 3 stereo list has 8 bit rates, two fewer than at 44100 or 8000.
    QTest::newRow("layer 3 22050 stereo") << 85 << 22050ull << 2 << 16 << 0ull << 8;
    QTest::newRow("layer 3 mono 48000") << 85 << 48000ull << 1 << 16 << 0ull << 10;
    QTest::newRow("layer 2 stereo 48000") << 84 << 48000ull << 2 << 16 << 0ull << 10;
    QTest::newRow("layer 2 mono 48000") << 84 << 48000ull << 1 << 16 << 0ull << 10;
    QTest::newRow("layer 2 mono 16000") << 84 << 16000ull << 1 << 16 << 0ull << 14;
    QTest::newRow("layer 2 stereo 16000") << 84 << 16000ull << 2 << 16 << 0ull << 6;
    QTest::newRow("layer 1 all") << 80 << 0ull << 0 << 0 << 0ull << 2 * 9 * 14;
    QTest::newRow("mpeg4 44100 stereo") << 255 << 44100ull << 2 << 16 << 0ull << 6;
    QTest::newRow("mpeg4 7350 3 channels") << 255 << 7350ull << 3 << 16 << 0ull << 6;
    // Every one of the four entries carries the requested 12345, as the loop below checks.
    QTest::newRow("mpeg4 odd bit rate") << 255 << 7350ull << 3 << 0 << 12345ull << 4;
    QTest::newRow("mpeg4 seven channels") << 255 << 0ull << 7 << 0 << 0ull << 0;
}

void TstAudioFormat::validParamsCounts()
{
    QFETCH(int, format);
    QFETCH(qulonglong, samplerate);
    QFETCH(int, channels);
    QFETCH(int, resolution);
    QFETCH(qulonglong, bitrate);
    QFETCH(int, count);
    const QList<AF::Params> list =
        AF::validParams(AF::Format(format), samplerate, ushort(channels), ushort(resolution), bitrate);
    QCOMPARE(list.size(), count);
    // Every entry must match each non-zero filter.
    for (const AF::Params &p : list) {
        QVERIFY(samplerate == 0 || p.samplerate == samplerate);
        QVERIFY(channels == 0 || p.channels == channels);
        QVERIFY(resolution == 0 || p.resolution == resolution);
        QVERIFY(bitrate == 0 || p.bitrate == bitrate);
    }
    // Listing parameters pushes no error.
    QCOMPARE(ErrorStack::last().first, 0u);
}

// Bit-rate lists depend on layer, rate and channel count; each is ascending.
void TstAudioFormat::mpegBitrateTables()
{
    QCOMPARE(bitrates(AF::validParams(AF::MpegLayer3, 44100, 2, 0, 0)),
             (QList<quint32>{64000, 80000, 96000, 112000, 128000, 160000, 192000, 224000, 256000, 320000}));
    QCOMPARE(bitrates(AF::validParams(AF::MpegLayer3, 44100, 1, 0, 0)),
             (QList<quint32>{32000, 40000, 48000, 56000, 64000, 80000, 96000, 112000, 128000, 160000}));
    QCOMPARE(bitrates(AF::validParams(AF::MpegLayer3, 11025, 2, 0, 0)),
             (QList<quint32>{16000, 32000, 48000, 64000, 80000, 96000, 112000, 128000, 144000, 160000}));
    // The 24000 Hz stereo list jumps from 16000 straight to 64000.
    QCOMPARE(bitrates(AF::validParams(AF::MpegLayer3, 24000, 2, 0, 0)),
             (QList<quint32>{16000, 64000, 80000, 96000, 112000, 128000, 144000, 160000}));
    QCOMPARE(bitrates(AF::validParams(AF::MpegLayer2, 32000, 2, 0, 0)),
             (QList<quint32>{64000, 96000, 112000, 128000, 160000, 192000, 224000, 256000, 320000, 384000}));
    QCOMPARE(bitrates(AF::validParams(AF::MpegLayer1, 22050, 1, 0, 0)),
             (QList<quint32>{32000, 48000, 56000, 64000, 80000, 96000, 112000, 128000, 144000, 160000, 176000, 192000,
                             224000, 256000}));
    // Layer 1 stereo at 48000 ends at 448000.
    QCOMPARE(bitrates(AF::validParams(AF::MpegLayer1, 48000, 2, 0, 0)).last(), 448000u);
}

// MPEG 4 bit-rate lists vary with both sample rate and channel count.
void TstAudioFormat::mpeg4Exceptions()
{
    QCOMPARE(bitrates(AF::validParams(AF::Mpeg4, 7350, 3, 8, 0)),
             (QList<quint32>{15000, 18000, 21000, 24000, 36000, 48000}));
    QCOMPARE(bitrates(AF::validParams(AF::Mpeg4, 7350, 4, 8, 0)), (QList<quint32>{20000, 24000, 28000, 32000, 48000}));
    QCOMPARE(bitrates(AF::validParams(AF::Mpeg4, 7350, 8, 8, 0)).last(), 128000u);
    QCOMPARE(bitrates(AF::validParams(AF::Mpeg4, 88200, 8, 8, 0)), (QList<quint32>{392000, 448000, 640000, 768000}));
    QCOMPARE(bitrates(AF::validParams(AF::Mpeg4, 88200, 6, 8, 0)), (QList<quint32>{336000, 384000, 480000, 576000}));
    QCOMPARE(bitrates(AF::validParams(AF::Mpeg4, 96000, 5, 8, 0)), (QList<quint32>{320000, 380000, 480000}));
    QCOMPARE(bitrates(AF::validParams(AF::Mpeg4, 96000, 6, 8, 0)), (QList<quint32>{384000, 460000, 576000}));
    QCOMPARE(bitrates(AF::validParams(AF::Mpeg4, 16000, 1, 8, 0)),
             (QList<quint32>{10000, 12000, 16000, 20000, 24000, 32000}));
}

// The stereo Vorbis list runs from 16000 to 576000, with 512000 just before the end.
void TstAudioFormat::vorbisBitratesEndAboveLimit()
{
    const QList<quint32> stereo = bitrates(AF::validParams(AF::Vorbis, 48000, 2, 8, 0));
    QCOMPARE(stereo.first(), 16000u);
    QCOMPARE(stereo.last(), 576000u);
    QCOMPARE(stereo.at(stereo.size() - 2), 512000u);
    // With 14 channels the list steps by 112000, i.e. 14 × 8000.
    QCOMPARE(bitrates(AF::validParams(AF::Vorbis, 48000, 14, 8, 0)),
             (QList<quint32>{112000, 224000, 336000, 448000, 560000}));
    QCOMPARE(bitrates(AF::validParams(AF::Vorbis, 48000, 1, 8, 0)).last(), 512000u);
}

// An unknown code gives an empty list and an error that repeats every argument.
void TstAudioFormat::validParamsUnknownFormat()
{
    QVERIFY(AF::validParams(AF::Format(3), 44100, 2, 16, 0).isEmpty());
    QCOMPARE(ErrorStack::last(), qMakePair(0x20030003u, QString("Unexpected exception in "
                                                                "CYemraAudioFormat::validParams(3, 44100, 2, 16, 0)")));
}

// SameFormat's list is the union of all concrete formats' lists, without duplicates.
void TstAudioFormat::sameFormatMerge()
{
    const QList<AF::Params> merged = AF::validParams(AF::SameFormat, 44100, 2, 16, 0);
    QList<AF::Params> expected;
    for (AF::Format f : {AF::Linear, AF::MpegLayer1, AF::MpegLayer2, AF::MpegLayer3, AF::Mpeg4, AF::Flac, AF::Vorbis}) {
        for (const AF::Params &p : AF::validParams(f, 44100, 2, 16, 0)) {
            if (!expected.contains(p))
                expected << p;
        }
    }
    QCOMPARE(merged.size(), expected.size());
    for (const AF::Params &p : expected)
        QVERIFY(merged.contains(p));
    // With rate and channels fixed, the merged list is sorted by strictly rising bit rate.
    for (int i = 1; i < merged.size(); ++i)
        QVERIFY(merged.at(i - 1).bitrate < merged.at(i).bitrate);
    // Unfiltered, entries are sorted by channels and then sample rate, from 1 to 14 channels.
    const QList<AF::Params> all = AF::validParams(AF::SameFormat, 0, 0, 0, 0);
    for (int i = 1; i < all.size(); ++i) {
        const AF::Params &a = all.at(i - 1);
        const AF::Params &b = all.at(i);
        QVERIFY(a.channels < b.channels || (a.channels == b.channels && a.samplerate <= b.samplerate));
        // Only neighbouring entries are compared, which is enough for a list sorted by these keys.
        QVERIFY(!(a == b));
    }
    QCOMPARE(all.first().channels, quint16(1));
    QCOMPARE(all.last().channels, quint16(14));
}

// setValidFormat moves each value to the nearest valid one; each row gives inputs and the stored
// result.
void TstAudioFormat::setValidFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<qulonglong>("samplerate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<qulonglong>("bitrate");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qulonglong>("resultSamplerate");
    QTest::addColumn<int>("resultChannels");
    QTest::addColumn<int>("resultResolution");
    QTest::addColumn<qulonglong>("resultBitrate");
    // 44000 snaps to 44100, resolution 0 becomes 16 and bit rate 0 takes the lowest stereo entry,
    // 64000.
    QTest::newRow("layer 3 44000 nearest")
        << 85 << 44000ull << 2 << 0 << 0ull << true << 44100ull << 2 << 16 << 64000ull;
    QTest::newRow("layer 3 44100 stays") << 85 << 44100ull << 2 << 0 << 0ull << true << 44100ull << 2 << 16 << 64000ull;
    QTest::newRow("layer 3 given pair") << 85 << 22050ull << 1 << 0 << 8000ull << true << 22050ull << 1 << 16
                                        << 8000ull;
    // With an exact rate, a bit rate missing from its table fails instead of being moved.
    QTest::newRow("layer 3 exact rate bad bit rate")
        << 85 << 44100ull << 2 << 0 << 48000ull << false << 0ull << 0 << 0 << 0ull;
    // With a rate that is not valid, the rate is chosen so the requested bit rate exists: 144000
    // is in the 24000 Hz stereo list.
    QTest::newRow("layer 3 rate with the bit rate")
        << 85 << 40000ull << 2 << 0 << 144000ull << true << 24000ull << 2 << 16 << 144000ull;
    // When no rate offers 100000, the rate snaps to 44100 and the bit rate goes up to 112000, not
    // down to the nearer 96000.
    QTest::newRow("layer 3 no rate has it")
        << 85 << 40000ull << 2 << 0 << 100000ull << true << 44100ull << 2 << 16 << 112000ull;
    // Values above every table take the highest: 48000 Hz and 320000.
    QTest::newRow("layer 3 above all") << 85 << 50000ull << 2 << 0 << 999000ull << true << 48000ull << 2 << 16
                                       << 320000ull;
    // Zero channels become 1, except that 256000 only fits the stereo table and so selects 2
    // channels.
    QTest::newRow("layer 3 no channels") << 85 << 44100ull << 0 << 0 << 0ull << true << 44100ull << 1 << 16 << 32000ull;
    QTest::newRow("layer 3 no channels stereo rate")
        << 85 << 44100ull << 0 << 0 << 256000ull << true << 44100ull << 2 << 16 << 256000ull;
    // Layer 2 caps 6 channels at 2, and rate 0 becomes 8000.
    QTest::newRow("layer 2 six channels") << 84 << 0ull << 6 << 0 << 0ull << true << 8000ull << 2 << 16 << 64000ull;
    // Linear: rate 0 becomes 6000 and 13 bits become 8, so the bit rate is 6000 × 1 × 8 = 48000.
    QTest::newRow("linear") << 1 << 0ull << 0 << 13 << 0ull << true << 6000ull << 1 << 8 << 48000ull;
    // 40 bits is clamped to 32: 44100 × 2 × 32 = 2822400.
    QTest::newRow("linear 40 bits") << 1 << 44100ull << 2 << 40 << 0ull << true << 44100ull << 2 << 32 << 2822400ull;
    QTest::newRow("same") << -1 << 5ull << 3 << 7 << 9ull << true << 5ull << 3 << 7 << 9ull;
    QTest::newRow("vorbis") << 87 << 0ull << 0 << 0 << 0ull << true << 1ull << 1 << 8 << 8000ull;
    // Vorbis clamps to 655350 Hz, 255 channels and 32 bits; the bit rate becomes 255 × 8000.
    QTest::newRow("vorbis above") << 87 << 700000ull << 300 << 33 << 0ull << true << 655350ull << 255 << 32
                                  << 255ull * 8000;
    // Flac caps channels at 8 and derives the bit rate 655350 × 8 × 16.
    QTest::newRow("flac") << 81 << 700000ull << 9 << 16 << 0ull << true << 655350ull << 8 << 16 << 655350ull * 8 * 16;
    // MPEG 4 turns 7 channels into 8 and 45000 Hz into 48000.
    QTest::newRow("mpeg4") << 255 << 45000ull << 7 << 0 << 0ull << true << 48000ull << 8 << 8 << 256000ull;
    QTest::newRow("mpeg4 above") << 255 << 200000ull << 0 << 16 << 0ull << true << 96000ull << 1 << 16 << 64000ull;
}

void TstAudioFormat::setValidFormat()
{
    QFETCH(int, format);
    QFETCH(qulonglong, samplerate);
    QFETCH(int, channels);
    QFETCH(int, resolution);
    QFETCH(qulonglong, bitrate);
    QFETCH(bool, valid);
    QFETCH(qulonglong, resultSamplerate);
    QFETCH(int, resultChannels);
    QFETCH(int, resultResolution);
    QFETCH(qulonglong, resultBitrate);
    AF a;
    QCOMPARE(a.setValidFormat(AF::Format(format), samplerate, ushort(channels), ushort(resolution), bitrate, false),
             valid);
    QCOMPARE(a.valid(), valid);
    QCOMPARE(a.samplerate(), ulong(resultSamplerate));
    QCOMPARE(int(a.channels()), resultChannels);
    QCOMPARE(int(a.resolution()), resultResolution);
    QCOMPARE(a.bitrate(), ulong(resultBitrate));
    // Snapping pushes no error.
    QCOMPARE(ErrorStack::last().first, 0u);
}

// An unknown format is the one case setValidFormat cannot snap.
void TstAudioFormat::setValidFormatUnknown()
{
    AF a(AF::Linear, 44100, 2, 16, 0, 0, false);
    QVERIFY(!a.setValidFormat(AF::Format(3), 48000, 1, 8, 7, true));
    // The object becomes invalid but keeps its old sample rate.
    QVERIFY(!a.valid());
    QCOMPARE(a.samplerate(), 44100ul);
    // This error code differs from the one the other failures use, and the message lists all six
    // arguments, with the flag printed as 1.
    QCOMPARE(ErrorStack::last(), qMakePair(0x20030002u, QString("Invalid format 3 in CYemraAudioFormat::"
                                                                "setValidFormat(3, 48000, 1, 8, 7, 1)")));
}

// Each table row gives four flags, in the order of the comment above, for one format code.
void TstAudioFormat::relevance()
{
    // samplerate/channels, resolution, bitrate, layout
    const QList<QPair<int, QString>> table = {{-1, "1111"},  {1, "1101"},  {80, "0000"}, {84, "1010"}, {85, "1010"},
                                              {255, "1010"}, {81, "1101"}, {87, "1011"}, {0, "0000"}};
    for (const auto &row : table) {
        AF a;
        // The return value is not checked; only the flags are read.
        a.setFormat(AF::Format(row.first), 0, 0, 0, 0, false);
        const QString got = QString::number(a.isSamplerateRelevant()) + QString::number(a.isResolutionRelevant())
                            + QString::number(a.isBitrateRelevant()) + QString::number(a.isLayoutRelevant());
        QCOMPARE(got, row.second);
        // Channel relevance always equals sample-rate relevance.
        QCOMPARE(a.isChannelsRelevant(), a.isSamplerateRelevant());
    }
}

// Copy construction and assignment carry over format, positions, flags and any stored record.
void TstAudioFormat::copies()
{
    QObject parent;
    AF *source = new AF(AF::Vorbis, 48000, 3, 16, 0, 0, true);
    source->setParent(&parent);
    QVERIFY(source->setChannelsPosition(PL{FR, 0x1234, FL}));
    // The copy has no QObject parent, yet keeps custom positions, including an unnamed one, and
    // the big-endian flag.
    const AF copy(*source);
    QCOMPARE(copy.parent(), nullptr);
    QCOMPARE(copy.format(), AF::Vorbis);
    QCOMPARE(copy.channelsPosition(), (PL{FR, 0x1234, FL}));
    QVERIFY(copy.bigEndian());

    // A record is copied byte for byte, not parsed again.
    QByteArray record = YWaveFormat::headBytes({0x0057, 2, 44100, 16000, 4, 16, 8}) + QByteArray(8, 'x');
    AF withRecord;
    // The bytes from headBytes plus 8 trailing bytes are accepted as a record.
    QVERIFY(withRecord.setFormat(record, false));
    QVERIFY(withRecord.setChannelsPosition(PL{FR, FL}));
    AF assigned(AF::Linear, 8000, 1, 8, 0, 0, false);
    // Assignment overwrites every earlier Linear value with the source's record, positions, bit
    // rate and resolution.
    assigned = withRecord;
    QCOMPARE(assigned.waveFormatRecord(), record);
    QCOMPARE(assigned.channelsPosition(), (PL{FR, FL}));
    QCOMPARE(assigned.bitrate(), 128000ul);
    QCOMPARE(assigned.resolution(), ushort(32));

    // Self-assignment through a reference must keep the state whole.
    AF &self = assigned;
    assigned = self;
    QCOMPARE(assigned.channelsPosition(), (PL{FR, FL}));
    QCOMPARE(assigned.waveFormatRecord(), record);
    QCOMPARE(ErrorStack::last().first, 0u);
}

void TstAudioFormat::crossAssignmentFromTwoThreads()
{
    // Each assignment releases the source before locking itself, so two
    // objects assigned to each other at once cannot wait on each other.
    AF a(AF::Linear, 44100, 2, 16, 0, 0, false);
    // The two objects differ in format and channel count, so a torn copy would show as a size
    // mismatch below.
    AF b(AF::Vorbis, 48000, 6, 16, 0, 0, false);
    // This thread copies a into b while the main thread copies b into a.
    QThread *other = QThread::create([&] {
        for (int i = 0; i < 20000; ++i)
            b = a;
    });
    other->start();
    for (int i = 0; i < 20000; ++i)
        a = b;
    // A 20000 ms timeout turns a deadlock into a failure instead of a hang.
    QVERIFY(other->wait(20000));
    delete other;
    // After the race each object's position list still matches its own channel count.
    QCOMPARE(a.channelsPosition().size(), int(a.channels()));
    QCOMPARE(b.channelsPosition().size(), int(b.channels()));
}

// The module must be registered under its library file name.
void TstAudioFormat::registered()
{
    const CYemraVersionEntry entry = moduleEntry("YemraAudioFormat");
    QCOMPARE(entry.name(), QString("YemraAudioFormat.lib"));
    // The version packs three 16-bit fields of 1 from bit 16 upward; the lowest 16 bits are 0.
    QCOMPARE(entry.version(), (quint64(1) << 48) | (quint64(1) << 32) | (quint64(1) << 16));
}

// Creates a QCoreApplication without a GUI and runs every slot; the .moc include that follows is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstAudioFormat)
#include "tst_audioformat.moc"
