/*
 * Checks how CYemraAudioFormat parses WAVE format records, an 18-byte header plus extension bytes,
 * into format, sample rate, channels, resolution, bit rate and channel positions, and which bytes
 * it keeps as waveFormatRecord. Helpers build records field by field through YWaveFormat, and
 * Expected holds the result each row should give. Failed parses must leave the previous sample
 * rate, channel count and positions in place, and bytes beyond the announced extension must not
 * change the result. init clears the error stack so that tests can assert that no error entry was
 * left.
 */
#include "CYemraAudioFormat.h"
#include "ErrorStack.h"

#include <QtTest>

#include <cstring>

typedef CYemraAudioFormat AF;
typedef AF::PositionList PL;
using YWaveFormat::WAVEFORMATEX;

namespace {

// Position codes are used only to compare with channelsPosition(); rows also use raw codes such as
// 0x366, and 0 where no position is assigned.
const quint32 FL = 0x211, FR = 0x251, FC = 0x231, LFE = 0x1000, RL = 0x215, RR = 0x255, RC = 0x235, ML = 0x213,
              MR = 0x253;

QByteArray head(quint16 tag, quint16 channels, quint32 rate, quint32 avgBytes, quint16 bits, quint16 extension)
{
    // The fields go in the order tag, channels, rate, average bytes, block align, bits and
    // extension size; block align is channels * bits / 8, e.g. 2 * 16 / 8 = 4, and 0 for the MPEG
    // rows, whose bits are 0.
    return YWaveFormat::headBytes(
        WAVEFORMATEX{tag, channels, rate, avgBytes, quint16(channels * bits / 8), bits, extension});
}

// Little-endian fields appended in order; each value's width is its type's.
struct Bytes
{
    QByteArray data;
    // Each value takes sizeof(T) bytes, so argument types decide the layout: quint16(1) writes 2
    // bytes where a plain int would write 4.
    template<typename T> Bytes &operator<<(T value)
    {
        const int at = data.size();
        data.resize(at + int(sizeof(T)));
        YWaveFormat::store<T>(data, std::size_t(at), value);
        return *this;
    }
};

QByteArray extensible(quint16 channels, quint32 rate, quint16 bits, quint32 mask)
{
    Bytes ext;
    ext << bits << mask;
    // The extension is 2 bytes of bits, 4 of mask and 16 filler bytes, which matches the announced
    // 22, so the whole record is 18 + 22 = 40; average bytes are rate * channels * bits / 8, e.g.
    // 48000 * 6 * 24 / 8 = 864000.
    return head(0xFFFE, channels, rate, rate * channels * bits / 8, bits, 22) + ext.data + QByteArray(16, '\x01');
}

QByteArray mpeg1(quint16 channels, quint32 rate, quint32 avgBytes, quint16 layer, quint32 bitrate, quint16 mode)
{
    Bytes ext;
    // The fields written total 2+4+2+2+2+2+4+4 = 22 bytes, which matches the announced extension
    // size.
    ext << layer << bitrate << mode << quint16(1) << quint16(1) << quint16(0x0C) << quint32(7) << quint32(0);
    return head(0x0050, channels, rate, avgBytes, 0, 22) + ext.data;
}

struct Expected
{
    // format is the int value of AF::Format, 0 when parsing fails; keptSize is the size of
    // waveFormatRecord, 0 when nothing is kept.
    int format;
    quint32 samplerate;
    quint16 channels;
    quint16 resolution;
    quint32 bitrate;
    PL positions;
    int keptSize;
};

void compare(const AF &a, const Expected &e)
{
    QCOMPARE(int(a.format()), e.format);
    QCOMPARE(a.samplerate(), ulong(e.samplerate));
    QCOMPARE(a.channels(), e.channels);
    // After a failure only the rate and channel count are compared; the remaining fields are not
    // checked.
    if (e.format != 0) {
        QCOMPARE(a.resolution(), e.resolution);
        QCOMPARE(a.bitrate(), ulong(e.bitrate));
        QCOMPARE(a.channelsPosition(), e.positions);
    }
    QCOMPARE(a.waveFormatRecord().size(), e.keptSize);
    // Even after a failure the position list must have one entry per channel.
    QCOMPARE(a.channelsPosition().size(), int(a.channels()));
}

} // namespace

// Lets Expected be used as a QTest data column type.
Q_DECLARE_METATYPE(Expected)

class TstWaveRecords : public QObject
{
    Q_OBJECT

private slots:
    void init() { ErrorStack::clear(); }

    void paths_data();
    void paths();
    void mpegRecordParsesBack_data();
    void mpegRecordParsesBack();
    void truncatedRecordsChangeNothing_data();
    void truncatedRecordsChangeNothing();
    void recordByAddress();
    void otherSetterDropsRecord();
};

void TstWaveRecords::paths_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<Expected>("expected");

    // PCM bit rate is rate * channels * bits, 44100 * 2 * 16 = 1411200, whatever the average-bytes
    // field says; 12-bit samples are rejected.
    QTest::newRow("pcm") << head(1, 2, 44100, 176400, 16, 0) << Expected{1, 44100, 2, 16, 1411200, {FL, FR}, 0};
    QTest::newRow("pcm 12 bits") << head(1, 2, 44100, 0, 12, 0) << Expected{0, 44100, 2, 0, 0, {}, 0};
    QTest::newRow("pcm 6 channels") << head(1, 6, 48000, 0, 24, 0)
                                    << Expected{1, 48000, 6, 24, 6912000, {FL, FR, FC, LFE, RL, RR}, 0};
    QTest::newRow("extensible 5.1") << extensible(6, 48000, 24, 0x3F)
                                    << Expected{1, 48000, 6, 24, 6912000, {FL, FR, FC, LFE, RL, RR}, 40};
    // Positions follow the set bits of the mask, and 40 bytes are kept.
    QTest::newRow("extensible side") << extensible(4, 48000, 16, 0x80000603u)
                                     << Expected{1, 48000, 4, 16, 3072000, {FL, FR, ML, MR}, 40};
    // When the mask gives fewer positions than channels, the rest are still filled: with 0x366 in
    // the padded row and with 0 in the few-bits row.
    QTest::newRow("extensible padded") << extensible(4, 48000, 16, 0x80000103u)
                                       << Expected{1, 48000, 4, 16, 3072000, {FL, FR, RC, 0x366}, 40};
    QTest::newRow("extensible short mask")
        << extensible(3, 8000, 8, 0x12800) << Expected{1, 8000, 3, 8, 192000, {0x133, 0x131, 0x135}, 40};
    QTest::newRow("extensible few bits") << extensible(3, 8000, 8, 0x1)
                                         << Expected{1, 8000, 3, 8, 192000, {FL, 0, 0}, 40};
    // A PCM tag followed by a 22-byte extension is read like the extensible record, so mask 0x4
    // gives FC and 40 bytes are kept.
    QTest::newRow("pcm tag with extension")
        << head(1, 1, 8000, 0, 8, 22) + (Bytes() << quint16(8) << quint32(0x4)).data + QByteArray(16, 0)
        << Expected{1, 8000, 1, 8, 64000, {FC}, 40};
    // An extensible tag with only a 2-byte extension falls back to plain stereo positions and
    // keeps nothing.
    QTest::newRow("extensible tag small extension")
        << head(0xFFFE, 2, 44100, 0, 16, 2) + QByteArray(2, 0) << Expected{1, 44100, 2, 16, 1411200, {FL, FR}, 0};

    // The bit rate comes from the record's own field, resolution is reported as 16, and the kept
    // record is rewritten to 34 bytes (see mpegRecordParsesBack).
    QTest::newRow("mpeg layer 2") << mpeg1(2, 48000, 24000, 2, 192000, 1)
                                  << Expected{84, 48000, 2, 16, 192000, {FL, FR}, 34};
    // With the bit-rate field 0, the rate is taken from average bytes: 4000 * 8 = 32000.
    QTest::newRow("mpeg record bit rate")
        << mpeg1(1, 22050, 4000, 4, 0, 8) << Expected{85, 22050, 1, 16, 32000, {FL}, 34};
    QTest::newRow("mpeg bit rate from bits")
        << head(0x50, 1, 22050, 0, 24, 22) + (Bytes() << quint16(4) << quint32(0) << quint16(8)).data
               + QByteArray(14, 0)
        << Expected{85, 22050, 1, 16, 24000, {FL}, 34};
    // Layer field values 1, 2 and 4 select layers 1, 2 and 3 (see the row names of
    // mpegRecordParsesBack); 3 is rejected, as is the sample rate 44000.
    QTest::newRow("mpeg layer flags") << mpeg1(2, 48000, 24000, 3, 192000, 1) << Expected{0, 48000, 2, 0, 0, {}, 0};
    QTest::newRow("mpeg invalid rate") << mpeg1(2, 44000, 24000, 4, 128000, 1) << Expected{0, 44000, 2, 0, 0, {}, 0};
    QTest::newRow("mpeg no extension") << head(0x50, 2, 44100, 16000, 0, 0) << Expected{0, 44100, 2, 0, 0, {}, 0};
    QTest::newRow("mpeg one byte") << head(0x50, 2, 44100, 16000, 0, 1) + QByteArray(1, '\xFF')
                                   << Expected{0, 44100, 2, 0, 0, {}, 0};
    // A short extension is read as frame bytes that pick the layer, while the bit rate comes from
    // average bytes, 16000 * 8 = 128000; nothing is kept.
    QTest::newRow("mpeg frame layer 3") << head(0x50, 2, 44100, 16000, 0, 2) + QByteArray("\xFF\xFB", 2)
                                        << Expected{85, 44100, 2, 16, 128000, {FL, FR}, 0};
    QTest::newRow("mpeg frame layer 1") << head(0x50, 1, 32000, 4000, 0, 4) + QByteArray("\xFF\xFF\x00\x00", 4)
                                        << Expected{80, 32000, 1, 16, 32000, {FL}, 0};
    QTest::newRow("mpeg frame layer 0") << head(0x50, 1, 32000, 4000, 0, 2) + QByteArray("\xFF\xF9", 2)
                                        << Expected{0, 32000, 1, 0, 0, {}, 0};
    // Average bytes of 16000 pass while 6000 is rejected.
    QTest::newRow("layer 3 record") << head(0x55, 2, 44100, 16000, 0, 12) + QByteArray(12, 0)
                                    << Expected{85, 44100, 2, 16, 128000, {FL, FR}, 0};
    QTest::newRow("layer 3 record bad rate")
        << head(0x55, 2, 44100, 6000, 0, 12) + QByteArray(12, 0) << Expected{0, 44100, 2, 0, 0, {}, 0};
    // A 22-byte extension under this tag also starts with frame bytes; bit rate 1000 * 8 = 8000.
    QTest::newRow("layer 3 other size") << head(0x55, 1, 16000, 1000, 0, 22) + QByteArray("\xFF\xF3", 2)
                                               + QByteArray(20, 0)
                                        << Expected{85, 16000, 1, 16, 8000, {FL}, 0};
    QTest::newRow("layer 3 no extension") << head(0x55, 2, 44100, 16000, 0, 0) << Expected{0, 44100, 2, 0, 0, {}, 0};

    // FLAC bit rate is 96000 * 2 * 24 = 4608000; 20-bit samples are rejected.
    QTest::newRow("flac") << head(0x51, 2, 96000, 0, 24, 0) << Expected{81, 96000, 2, 24, 4608000, {FL, FR}, 0};
    QTest::newRow("flac 20 bits") << head(0x51, 2, 96000, 0, 20, 0) << Expected{0, 96000, 2, 0, 0, {}, 0};
    // Vorbis reports resolution 32 whatever the bits, takes its bit rate from average bytes (40000
    // * 8 = 320000) and keeps 18 + 8 = 26 bytes; 9 channels get no named positions.
    QTest::newRow("vorbis kept") << head(0x57, 6, 48000, 40000, 16, 8) + QByteArray(8, 'v')
                                 << Expected{87, 48000, 6, 32, 320000, {FL, FC, FR, RL, RR, LFE}, 26};
    QTest::newRow("vorbis bits") << head(0x57, 1, 48000, 0, 64, 0) << Expected{87, 48000, 1, 32, 64000, {FL}, 0};
    QTest::newRow("vorbis 9 channels") << head(0x57, 9, 48000, 40000, 16, 0)
                                       << Expected{87, 48000, 9, 32, 320000, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0};
    // 0x20000000 * 8 is exactly 2^32, past the range of quint32, and the row is rejected.
    QTest::newRow("vorbis bit rate overflow")
        << head(0x57, 2, 48000, 0x20000000, 16, 0) << Expected{0, 48000, 2, 0, 0, {}, 0};
    // AAC keeps 18 + 6 = 24 bytes, but nothing for a 2-byte extension; 7 channels get no named
    // positions.
    QTest::newRow("aac kept") << head(0xFF, 4, 44100, 16000, 16, 6) + QByteArray(6, 'a')
                              << Expected{255, 44100, 4, 32, 128000, {FC, FL, FR, RC}, 24};
    QTest::newRow("aac 8 channels") << head(0xFF, 8, 44100, 16000, 16, 2) + QByteArray(2, 'a')
                                    << Expected{255, 44100, 8, 32, 128000, {FC, FL, FR, ML, MR, RL, RR, LFE}, 0};
    QTest::newRow("aac 7 channels") << head(0xFF, 7, 44100, 16000, 16, 0)
                                    << Expected{255, 44100, 7, 32, 128000, {0, 0, 0, 0, 0, 0, 0}, 0};
    QTest::newRow("unknown tag") << head(0x0002, 2, 44100, 16000, 4, 0) << Expected{0, 44100, 2, 0, 0, {}, 0};
}

void TstWaveRecords::paths()
{
    QFETCH(QByteArray, record);
    QFETCH(Expected, expected);
    AF a;
    // setFormat returns true exactly for the rows that expect a format; passing true sets
    // bigEndian, which is asserted even after a failure.
    QCOMPARE(a.setFormat(record, true), expected.format != 0);
    compare(a, expected);
    QVERIFY(a.bigEndian());
    // Records are kept as given, except the MPEG record (its own test).
    if (expected.keptSize && expected.keptSize != 34)
        QCOMPARE(a.waveFormatRecord(), record.left(expected.keptSize));
    // Bytes beyond the announced extension are not part of the record.
    AF longer;
    // Five extra bytes after the announced extension must give the same result.
    longer.setFormat(record + QByteArray(5, '\x7F'), true);
    compare(longer, expected);
    QCOMPARE(ErrorStack::last().first, 0u);
}

void TstWaveRecords::mpegRecordParsesBack_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("layer 1 mono 32000") << mpeg1(1, 32000, 0, 1, 448000, 8);
    QTest::newRow("layer 2 stereo 48000") << mpeg1(2, 48000, 0, 2, 384000, 2);
    QTest::newRow("layer 3 joint 44100") << mpeg1(2, 44100, 0, 4, 128000, 2);
    QTest::newRow("layer 3 dual 11025") << mpeg1(2, 11025, 0, 4, 32000, 4);
    QTest::newRow("layer 3 mono 24000") << mpeg1(1, 24000, 0, 4, 160000, 8);
    QTest::newRow("layer 2 nChannels differs") << mpeg1(1, 16000, 0, 2, 160000, 1);
}

void TstWaveRecords::mpegRecordParsesBack()
{
    QFETCH(QByteArray, record);
    AF first;
    QVERIFY(first.setFormat(record, false));
    const QByteArray kept = first.waveFormatRecord();
    // The rewritten record announces a 16-byte extension, 18 + 16 = 34 bytes in all, keeps the
    // first 16 header bytes, and its extension starts with 0xFF followed by a byte whose top three
    // bits are set.
    QCOMPARE(kept.size(), 34);
    QCOMPARE(YWaveFormat::load<quint16>(kept, 16), quint16(16));
    QCOMPARE(kept.left(16), record.left(16));
    QCOMPARE(quint8(kept.at(18)), quint8(0xFF));
    QCOMPARE(quint8(kept.at(19)) & 0xE0, 0xE0);

    AF second;
    // Parsing the rewritten record again must give the same fields and keep the same bytes, so
    // rewriting it a second time changes nothing.
    QVERIFY(second.setFormat(kept, false));
    QCOMPARE(second.format(), first.format());
    QCOMPARE(second.samplerate(), first.samplerate());
    QCOMPARE(second.channels(), first.channels());
    QCOMPARE(second.resolution(), first.resolution());
    QCOMPARE(second.bitrate(), first.bitrate());
    QCOMPARE(second.channelsPosition(), first.channelsPosition());
    QCOMPARE(second.waveFormatRecord(), kept);
}

void TstWaveRecords::truncatedRecordsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("empty") << QByteArray();
    // 17 bytes is one short of the 18-byte header.
    QTest::newRow("17 bytes") << head(1, 2, 44100, 0, 16, 0).left(17);
    QTest::newRow("extensible cut") << extensible(6, 48000, 24, 0x3F).left(30);
    // The extensible cut at 30 and the MPEG cut at 39 both stop short of the 40 bytes their
    // headers announce.
    QTest::newRow("mpeg cut") << mpeg1(2, 48000, 24000, 2, 192000, 1).left(39);
    QTest::newRow("mpeg head only") << head(0x50, 2, 48000, 24000, 0, 22);
    QTest::newRow("layer 3 cut") << head(0x55, 2, 44100, 16000, 0, 12) + QByteArray(11, 0);
    QTest::newRow("vorbis cut") << head(0x57, 2, 44100, 16000, 0, 8) + QByteArray(7, 0);
    // The announced extension of 0xFFFF bytes is far beyond the 100 that follow.
    QTest::newRow("huge extension") << head(0x57, 2, 44100, 16000, 0, 0xFFFF) + QByteArray(100, 0);
}

void TstWaveRecords::truncatedRecordsChangeNothing()
{
    QFETCH(QByteArray, record);
    // A parse that fails must invalidate this linear 8000 Hz mono format while keeping its rate,
    // channel count and position, and it must leave no record.
    AF a(AF::Linear, 8000, 1, 8, 0, 0, false);
    QVERIFY(!a.setFormat(record, true));
    QVERIFY(!a.valid());
    QCOMPARE(a.samplerate(), 8000ul);
    QCOMPARE(a.channels(), ushort(1));
    QCOMPARE(a.channelsPosition(), PL{FL});
    QVERIFY(a.waveFormatRecord().isNull());
}

void TstWaveRecords::recordByAddress()
{
    YWaveFormat::MPEG1WAVEFORMAT record;
    const QByteArray bytes = mpeg1(2, 48000, 24000, 2, 192000, 1);
    // The whole MPEG struct is filled, because the pointer overload reads the layer and bit rate
    // from the extension that follows the header in memory.
    std::memcpy(&record, bytes.constData(), sizeof(record));
    AF a;
    QVERIFY(a.setFormat(&record.wfx, false));
    QCOMPARE(a.format(), AF::MpegLayer2);
    QCOMPARE(a.bitrate(), 192000ul);

    AF b(AF::Linear, 8000, 1, 8, 0, 0, false);
    // A null record fails like a truncated one: it invalidates the format, keeps the rate and
    // pushes no error.
    QVERIFY(!b.setFormat(static_cast<const WAVEFORMATEX *>(nullptr), false));
    QVERIFY(!b.valid());
    QCOMPARE(b.samplerate(), 8000ul);
    QCOMPARE(ErrorStack::last().first, 0u);
}

void TstWaveRecords::otherSetterDropsRecord()
{
    AF a;
    QVERIFY(a.setFormat(head(0x57, 2, 44100, 16000, 16, 8) + QByteArray(8, 0), false));
    QCOMPARE(a.waveFormatRecord().size(), 26);
    // Setting the same Vorbis format through the other setter keeps the 26-byte record, while
    // switching to Linear drops it to null.
    QVERIFY(a.setFormat(AF::Vorbis, 48000, 2, 16, 0, false));
    QCOMPARE(a.waveFormatRecord().size(), 26);
    QVERIFY(a.setFormat(AF::Linear, 48000, 2, 16, 0, false));
    QVERIFY(a.waveFormatRecord().isNull());
}

QTEST_GUILESS_MAIN(TstWaveRecords)
#include "tst_waverecords.moc"
