/*
 * Checks how the media type class derives a container type from a requested type and an audio
 * format, and which names, file extensions and supported-type lists it reports for each pair. Each
 * data row passes plain ints that are cast to MT::Type and AF::Format, so values outside either
 * enum, such as 8, 9 and -2, can be fed in. init clears the shared error stack before every test
 * function, which lets supportedTypes assert that its calls left no error entry. registered checks
 * the library's entry in the module table.
 */
#include "CYemraMediaType.h"
#include "ErrorStack.h"
#include "ModuleEntry.h"

#include <QtTest>

typedef CYemraMediaType MT;
typedef CYemraAudioFormat AF;

class TstMediaType : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function, so ErrorStack::last in supportedTypes sees
    // only what that function pushed.
    void init() { ErrorStack::clear(); }

    void derivedType_data();
    void derivedType();
    void names_data();
    void names();
    void extensions_data();
    void extensions();
    void supportedTypes();
    void registered();
};

void TstMediaType::derivedType_data()
{
    // The columns hold ints rather than the enum types so that rows can carry values neither enum
    // names.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("result");
    // A type of -1 asks for the type to be chosen from the format; the result is 0 when no type
    // fits, as in "auto invalid" and "auto same".
    QTest::newRow("auto layer 3") << -1 << 85 << 1;
    QTest::newRow("auto vorbis") << -1 << 87 << 7;
    QTest::newRow("auto invalid") << -1 << 0 << 0;
    QTest::newRow("auto linear") << -1 << 1 << 3;
    QTest::newRow("auto flac") << -1 << 81 << 1;
    QTest::newRow("auto mpeg4") << -1 << 255 << 2;
    QTest::newRow("auto same") << -1 << -1 << 0;
    // With an explicit type the result is either that type, when it accepts the format (asf with
    // layer 3 gives 6), or 0 (asf with layer 2).
    QTest::newRow("aac with linear") << 2 << 1 << 0;
    QTest::newRow("asf with layer 3") << 6 << 85 << 6;
    QTest::newRow("asf with layer 2") << 6 << 84 << 0;
    QTest::newRow("ogg with same") << 7 << -1 << 7;
    QTest::newRow("wave64 with layer 1") << 5 << 80 << 5;
    QTest::newRow("raw with linear") << 1 << 1 << 0;
    QTest::newRow("type 8") << 8 << 1 << 0;
    QTest::newRow("type -2") << -2 << 1 << 0;
    QTest::newRow("invalid with any") << 0 << 87 << 0;
}

void TstMediaType::derivedType()
{
    QFETCH(int, type);
    QFETCH(int, format);
    QFETCH(int, result);
    // The derivation happens in the constructor; type() only reads back what it chose.
    QCOMPARE(int(MT(MT::Type(type), AF::Format(format)).type()), result);
}

void TstMediaType::names_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("wave linear") << 3 << 1 << "Wave Linear";
    QTest::newRow("wave layer 2") << 3 << 84 << "Wave/BWF MPEG Layer 2";
    QTest::newRow("sony same") << 5 << -1 << "Sony Wave64";
    // A null QString marks a pair with no name, while an invalid type or format yields the text
    // "Invalid" instead.
    QTest::newRow("asf linear") << 6 << 1 << QString();
    QTest::newRow("auto vorbis") << -1 << 87 << "OGG Vorbis";
    QTest::newRow("auto invalid") << -1 << 0 << "Invalid";
    QTest::newRow("invalid type") << 0 << 85 << "Invalid";
    QTest::newRow("raw mpeg4") << 1 << 255 << "RAW MPEG 4";
    QTest::newRow("aac same") << 2 << -1 << "AAC";
    QTest::newRow("wave64 layer 3") << 4 << 85 << "Wave64/BWF MPEG Layer 3";
    QTest::newRow("ogg flac") << 7 << 81 << "OGG Flac";
    QTest::newRow("out of range") << 9 << 1 << QString();
}

void TstMediaType::names()
{
    QFETCH(int, type);
    QFETCH(int, format);
    QFETCH(QString, name);
    const QString got = MT::TypeName(MT::Type(type), AF::Format(format));
    QCOMPARE(got, name);
    // QCOMPARE treats a null and an empty QString as equal, so nullness is compared separately to
    // tell "no name" from an empty name.
    QCOMPARE(got.isNull(), name.isNull());
}

void TstMediaType::extensions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("ext");
    // For raw streams the extension comes from the format (mp3, aac, flac), and raw with the
    // same-format value gives "raw".
    QTest::newRow("raw layer 3") << 1 << 85 << "mp3";
    QTest::newRow("raw layer 1") << 1 << 80 << "mp1";
    QTest::newRow("raw layer 2") << 1 << 84 << "mp2";
    QTest::newRow("raw flac") << 1 << 81 << "flac";
    QTest::newRow("raw mpeg4") << 1 << 255 << "aac";
    QTest::newRow("raw same") << 1 << -1 << "raw";
    QTest::newRow("ogg flac") << 7 << 81 << "flac";
    QTest::newRow("ogg vorbis") << 7 << 87 << "ogg";
    QTest::newRow("auto mpeg4") << -1 << 255 << "aac";
    QTest::newRow("wave64 linear") << 4 << 1 << "wav";
    QTest::newRow("wave linear") << 3 << 1 << "wav";
    QTest::newRow("sony") << 5 << 1 << "w64";
    QTest::newRow("asf") << 6 << 85 << "asf";
    // Incompatible or invalid pairs give a null string, checked for nullness below.
    QTest::newRow("incompatible") << 6 << 1 << QString();
    QTest::newRow("invalid type") << 0 << 1 << QString();
    QTest::newRow("auto invalid") << -1 << 0 << QString();
}

void TstMediaType::extensions()
{
    QFETCH(int, type);
    QFETCH(int, format);
    QFETCH(QString, ext);
    const QString got = MT::typeExt(MT::Type(type), AF::Format(format));
    QCOMPARE(got, ext);
    QCOMPARE(got.isNull(), ext.isNull());
}

void TstMediaType::supportedTypes()
{
    // Lists compare element by element, so the order that supportedTypes returns is part of what
    // is tested; the extra parentheses keep the braces' commas out of the macro arguments.
    QCOMPARE(MT::supportedTypes(AF::Linear), (QList<MT::Type>{MT::Wave, MT::Wave64Bwf, MT::SonyWave64}));
    QCOMPARE(MT::supportedTypes(AF::MpegLayer1), (QList<MT::Type>{MT::Raw, MT::Wave, MT::Wave64Bwf, MT::SonyWave64}));
    QCOMPARE(MT::supportedTypes(AF::MpegLayer2), MT::supportedTypes(AF::MpegLayer1));
    QCOMPARE(MT::supportedTypes(AF::MpegLayer3),
             (QList<MT::Type>{MT::Raw, MT::Wave, MT::Wave64Bwf, MT::SonyWave64, MT::Asf}));
    QCOMPARE(MT::supportedTypes(AF::Flac), QList<MT::Type>{MT::Ogg});
    QCOMPARE(MT::supportedTypes(AF::Vorbis), QList<MT::Type>{MT::Ogg});
    QCOMPARE(MT::supportedTypes(AF::Mpeg4), (QList<MT::Type>{MT::Raw, MT::AacStream}));
    QVERIFY(MT::supportedTypes(AF::SameFormat).isEmpty());
    QVERIFY(MT::supportedTypes(AF::Invalid).isEmpty());
    // Every supported type is compatible with its format.
    for (AF::Format f : {AF::Linear, AF::MpegLayer1, AF::MpegLayer2, AF::MpegLayer3, AF::Flac, AF::Vorbis, AF::Mpeg4}) {
        // Round trip: constructing with any listed type and its format must keep that type.
        for (MT::Type t : MT::supportedTypes(f))
            QCOMPARE(MT(t, f).type(), t);
    }
    // With the stack cleared in init, a zero first member of the last entry means none of the
    // calls above pushed an error.
    QCOMPARE(ErrorStack::last().first, 0u);
}

void TstMediaType::registered()
{
    const CYemraVersionEntry entry = moduleEntry("YemraMediaType");
    QCOMPARE(entry.name(), QString("YemraMediaType.lib"));
    // The expected version is (1 << 48) | (1 << 32), which is 281479271677952.
    QCOMPARE(entry.version(), (quint64(1) << 48) | (quint64(1) << 32));
}

// GUILESS main uses a core application, which is enough because no widgets are created here.
QTEST_GUILESS_MAIN(TstMediaType)
#include "tst_mediatype.moc"
