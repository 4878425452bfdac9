/*
 * Checks YDMFrameReader against expected event lists. Each stream is built with the YDMTestFrames
 * helpers and fed through readStream, which appends it piece by piece and drains next() after
 * every piece. describeEvent turns each event into a line of text, so whole runs compare as string
 * lists. events() reads a fixed table both whole and cut after every byte, and
 * cutsDoNotChangeEvents compares random streams read whole against the same streams read at random
 * cuts. Two more tests check the bound on buffered bytes and that clear() drops a partial packet.
 */
#include "YDMFrameReader.h"
#include "YDMTestFrames.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace YDMTestFrames;

namespace {

// Renders an event as one comparable line: an output as its two numbers, a keep-alive answer as
// space-separated hex bytes, and an error with its message. The final empty return only covers a
// type outside these three.
QString describeEvent(const YDMFrameReader::Event &event)
{
    switch (event.type) {
    case YDMFrameReader::Output:
        return QStringLiteral("out %1 %2").arg(event.output).arg(event.value);
    case YDMFrameReader::KeepAlive:
        return QStringLiteral("ans ") + QString::fromLatin1(event.answer.toHex(' '));
    case YDMFrameReader::Error:
        return QStringLiteral("err ") + event.message();
    }
    return QString();
}

// Feeds the stream cut at the given offsets (ascending) and drains the events
// after every piece, the way a socket delivers reads.
QStringList readStream(const QByteArray &stream, QList<int> cuts, YDMFrameReader &reader)
{
    QStringList events;
    YDMFrameReader::Event event;
    // The stream's end is added as a last cut, so the bytes after the final given cut are fed too.
    // With no cuts, the whole stream goes in as a single piece.
    cuts.append(stream.size());
    int from = 0;
    for (int cut : qAsConst(cuts)) {
        while (from < cut) {
            // append() may take fewer bytes than it is offered, so the inner loop keeps offering
            // the rest of the piece from where the reader stopped.
            const qint64 taken = reader.append(stream.constData() + from, cut - from);
            // This is checked after every append: the reader must never hold more than one frame's
            // bytes. A breach ends the read with a line that no expected list contains.
            if (reader.size() > YDMFrameReader::MaxFrameSize)
                return {QStringLiteral("buffer above one frame")};
            from += int(taken);
            while (reader.next(event))
                events << describeEvent(event);
            // A piece of which nothing is taken would loop for ever, so it ends the read with a
            // line that no expected list holds.
            if (taken == 0)
                return {QStringLiteral("reader stalled")};
        }
    }
    return events;
}

// Reads with a fresh reader. With the default of no cuts, the whole stream is fed in one piece.
QStringList readStream(const QByteArray &stream, const QList<int> &cuts = {})
{
    YDMFrameReader reader;
    return readStream(stream, cuts, reader);
}

// Cuts after every byte: for size 5 they are 1, 2, 3 and 4, so readStream feeds five one-byte
// pieces.
QList<int> everyByte(int size)
{
    QList<int> cuts;
    for (int i = 1; i < size; ++i)
        cuts << i;
    return cuts;
}

// These four helpers give the exact text of each error event, as describeEvent renders it with the
// numbers the reader reports.
QString tailError()
{
    return QStringLiteral("err Wrong tail magic number. Packet ignored");
}

QString sizeError(qint64 size)
{
    return QStringLiteral("err Received a wrong packet which data size is %1").arg(size);
}

QString unknownType(qint64 type, qint64 size)
{
    return QStringLiteral("err Ignore unknown packet of type %1 and data size %2").arg(type).arg(size);
}

QString noMarker(qint64 size)
{
    return QStringLiteral("err Ignore unknown packet of type 125, data size %1 but not holding a CPacketIO").arg(size);
}

// One randomly chosen piece of a stream: valid packets and every kind of
// broken one, plus loose bytes that often look like the start of a magic.
QByteArray randomPiece(QRandomGenerator &random)
{
    // The bytes are random, so loose bytes can match a magic or form a size by chance.
    const auto bytes = [&random](int count) {
        QByteArray data(count, '\0');
        for (char &c : data)
            c = char(random.bounded(256));
        return data;
    };
    // Cases 0 and 1 both give a valid output, so about two pieces in nine are output packets.
    switch (random.bounded(9)) {
    case 0:
    case 1:
        return output(random.bounded(-40000, 40000), random.bounded(-40000, 40000), bytes(random.bounded(4)));
    case 2:
        return keepAlive(bytes(random.bounded(9)));
    case 3:
        return frame(random.bounded(200), bytes(random.bounded(30)));
    case 4:
        // The declared size is either negative or above MaxDataSize; the table rows show the
        // reader rejects both from the header.
        return frameWithSize(125, bytes(8),
                             random.bounded(2) ? -random.bounded(1, 1000)
                                               : YDMFrameReader::MaxDataSize + 1 + random.bounded(1000));
    case 5:
        // Valid output data under a tail of four random bytes, so the tail check is exercised.
        return frame(125, outputData(1, 2), bytes(4));
    case 6:
        // Between 0 and 16 random bytes; the table row shows that 16 data bytes are still too few
        // to hold a marker.
        return frame(125, bytes(random.bounded(17)));
    case 7:
        // One to three bytes of the head magic: an unfinished magic the reader must not lose track
        // of across cuts.
        return head().left(random.bounded(1, 4));
    default:
        return bytes(random.bounded(12));
    }
}

} // namespace

class TestYDMFrameReader : public QObject
{
    Q_OBJECT

private slots:
    void events_data();
    void events();
    void oversizedFrameIsBounded();
    void cutsDoNotChangeEvents();
    void clearForgetsPartialPacket();
};

void TestYDMFrameReader::events_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("expected");

    // Loose bytes; the "garbage only" row expects no event from them.
    const QByteArray garbage = QByteArray::fromHex("0001abef02cdab7e4f");

    QTest::newRow("output") << output(5, 3) << QStringList{"out 5 3"};
    // Only the low 16 bits of each field count: 0x00010005 gives 5 and 0xFFFF0007 gives 7.
    QTest::newRow("upper 16 bits ignored") << output(0x00010005, int(0xFFFF0007)) << QStringList{"out 5 7"};
    // 0x0000FFFF read as a signed 16-bit value is -1.
    QTest::newRow("negative output is still read") << output(0x0000FFFF, 0) << QStringList{"out -1 0"};
    QTest::newRow("data before the marker ignored") << output(12, -2, QByteArray(40, 'x')) << QStringList{"out 12 -2"};
    QTest::newRow("two packets in order") << output(1, 10) + output(2, 20) << QStringList{"out 1 10", "out 2 20"};
    QTest::newRow("garbage before a packet") << garbage + output(4, 4) << QStringList{"out 4 4"};
    QTest::newRow("garbage only") << garbage << QStringList{};
    QTest::newRow("incomplete header") << output(1, 1).left(15) << QStringList{};
    QTest::newRow("incomplete packet") << output(1, 1).left(32) << QStringList{};
    QTest::newRow("16 data bytes hold no marker") << frame(125, QByteArray(16, 'C')) << QStringList{noMarker(16)};
    QTest::newRow("marker at the wrong offset") << frame(125, outputData(1, 1) + "z") << QStringList{noMarker(18)};
    QTest::newRow("unknown type, no data") << frame(7, {}) << QStringList{unknownType(7, 0)};
    QTest::newRow("whole type field compared") << frame(0x01000016, "abcd") << QStringList{unknownType(0x01000016, 4)};
    // After a rejected size the reader goes on searching, so the output right behind it is still
    // found.
    QTest::newRow("negative size resynchronises")
        << frameWithSize(125, QByteArray(8, 'x'), -1) + output(9, 9) << QStringList{sizeError(-1), "out 9 9"};
    QTest::newRow("size above the cap like a negative one")
        << frameWithSize(125, QByteArray(8, 'x'), YDMFrameReader::MaxDataSize + 1) + output(9, 8)
        << QStringList{sizeError(YDMFrameReader::MaxDataSize + 1), "out 9 8"};
    // Even the largest signed 32-bit size is rejected from the header alone, without waiting for
    // its data.
    QTest::newRow("largest size") << frameWithSize(125, {}, 0x7FFFFFFF) << QStringList{sizeError(0x7FFFFFFF)};
    // MaxDataSize itself is accepted: the frame is read whole and fails only on its unknown type.
    QTest::newRow("size at the cap is read") << frame(7, QByteArray(YDMFrameReader::MaxDataSize, 'q'))
                                             << QStringList{unknownType(7, YDMFrameReader::MaxDataSize)};

    // The rejected packet holds a complete one: after dropping the head magic
    // the search finds it.
    const QByteArray inner = output(6, 66);
    QTest::newRow("wrong tail, packet inside found")
        << frame(125, inner + "junk", QByteArray::fromHex("00000000")) << QStringList{tailError(), "out 6 66"};
    // A wrong tail costs only its own frame; the output after it is read.
    QTest::newRow("wrong tail, then a packet")
        << frame(3, "abc", QByteArray::fromHex("7e4fb6d3")) + output(2, 2) << QStringList{tailError(), "out 2 2"};

    // The expected answers are exact byte lists, so any change in how an answer is built shows up
    // here.
    QTest::newRow("keep-alive with 4 data bytes")
        << keepAlive(QByteArray::fromHex("01020304"))
        << QStringList{"ans ab ef cd ab 04 00 00 00 7f 00 00 00 16 00 00 00 7e 4f b6 d2"};
    QTest::newRow("keep-alive with 6 data bytes")
        << keepAlive(QByteArray::fromHex("010203040506"))
        << QStringList{"ans ab ef cd ab 06 00 00 00 7f 00 00 00 16 00 00 00 05 06 7e 4f b6 d2"};
    QTest::newRow("keep-alive without data keeps its tail")
        << keepAlive({}) << QStringList{"ans ab ef cd ab 00 00 00 00 7f 00 00 00 7e 4f b6 d2"};
    QTest::newRow("keep-alive with 2 data bytes keeps its tail")
        << keepAlive(QByteArray::fromHex("0102"))
        << QStringList{"ans ab ef cd ab 02 00 00 00 7f 00 00 00 16 00 7e 4f b6 d2"};
    QTest::newRow("keep-alive between outputs")
        << output(1, 1) + keepAlive({}) + output(2, 2)
        << QStringList{"out 1 1", "ans ab ef cd ab 00 00 00 00 7f 00 00 00 7e 4f b6 d2", "out 2 2"};
}

// Every stream is read whole and one byte at a time: a magic, a size or a
// marker cut by a read must not change what comes out.
void TestYDMFrameReader::events()
{
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, expected);

    QCOMPARE(readStream(stream), expected);
    // Streams of 4096 bytes or more are only read whole; cutting them after every byte would take
    // that many appends.
    if (stream.size() < 4096)
        QCOMPARE(readStream(stream, everyByte(stream.size())), expected);
}

// A header announcing MaxDataSize bytes is followed by three times that many filler bytes. The
// reader takes only MaxDataSize + 4 of them, which together with the 12 header bytes fills it to
// MaxFrameSize and leaves no room.
void TestYDMFrameReader::oversizedFrameIsBounded()
{
    YDMFrameReader reader;
    const QByteArray header = frameWithSize(125, {}, YDMFrameReader::MaxDataSize).left(12);
    const QByteArray flood(3 * YDMFrameReader::MaxDataSize, 'f');
    QCOMPARE(reader.append(header.constData(), header.size()), qint64(header.size()));
    QCOMPARE(reader.append(flood.constData(), flood.size()), qint64(YDMFrameReader::MaxDataSize + 4));
    QCOMPARE(reader.size(), qint64(YDMFrameReader::MaxFrameSize));
    QCOMPARE(reader.room(), qint64(0));

    YDMFrameReader::Event event;
    // The full buffer gives exactly one tail error, because filler sits where the tail should be.
    // Afterwards the reader is empty.
    QVERIFY(reader.next(event));
    QCOMPARE(describeEvent(event), tailError());
    QVERIFY(!reader.next(event));
    QCOMPARE(reader.size(), qint64(0));
}

void TestYDMFrameReader::cutsDoNotChangeEvents()
{
    // The fixed seed makes every round repeatable. Each of the 300 rounds builds 1 to 39 random
    // pieces and must give the same lines read whole and read at random cuts.
    QRandomGenerator random(20261212);
    for (int round = 0; round < 300; ++round) {
        QByteArray stream;
        const int pieces = random.bounded(1, 40);
        for (int i = 0; i < pieces; ++i)
            stream += randomPiece(random);

        QList<int> cuts;
        // Cuts start at 1 to 19 and step by 1 to 39, so they rise as readStream requires.
        for (int at = random.bounded(1, 20); at < stream.size(); at += random.bounded(1, 40))
            cuts << at;

        const QStringList whole = readStream(stream);
        QCOMPARE(readStream(stream, cuts), whole);
    }
}

void TestYDMFrameReader::clearForgetsPartialPacket()
{
    YDMFrameReader reader;
    // A 20-byte partial packet is left in the reader. After clear(), a new output must come out on
    // its own, not joined to those bytes.
    const QByteArray partial = output(1, 1).left(20);
    reader.append(partial.constData(), partial.size());
    reader.clear();
    // Passes the cleared reader itself, not a fresh one, so the test sees what clear() left
    // behind.
    QCOMPARE(readStream(output(2, 3), {}, reader), QStringList{"out 2 3"});
}

QTEST_GUILESS_MAIN(TestYDMFrameReader)
#include "tst_ydmframereader.moc"
