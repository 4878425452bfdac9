/*
 * Checks that the reader and writer in YIniFormat agree with QSettings::IniFormat on what a file
 * means. Each case writes bytes to a new file and lets QSettings read them as the reference map.
 * That map is compared with YIniFormat::fromIni on the same bytes. Files written by QSettings and
 * by YIniFormat::toIni are checked both ways, and a table of hand-written files covers loose
 * syntax.
 */
#include "YIniFormat.h"

#include <QDateTime>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

// The settings file is written by our own INI writer and read by our own
// reader; both must agree with QSettings::IniFormat on every file, so that
// files written before, by hand or by other tools read the same.
class TstIniFormat : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the temporary files; each call to freshFile takes the next number.
    int m_files = 0;

    // A file name never used before: QSettings keeps what it read by name.
    QString freshFile(const QByteArray &data)
    {
        // Gives 1.ini, 2.ini and so on under the temporary directory, so no two reads ever share a
        // file name.
        const QString path = m_dir.path() + QStringLiteral("/%1.ini").arg(++m_files);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(data);
        return path;
    }

    QSettings::SettingsMap readByQt(const QByteArray &data)
    {
        // allKeys gives each key with its group joined by a slash, and the compared maps are keyed
        // the same way.
        QSettings settings(freshFile(data), QSettings::IniFormat);
        QSettings::SettingsMap map;
        for (const QString &key : settings.allKeys())
            map.insert(key, settings.value(key));
        return map;
    }

    // Holds one value of each kind that needs escaping or a type marker. It covers separators and
    // quotes, blanks at both ends, control characters with a NUL, characters above 0x7f and a
    // leading @. It also has empty values and lists, typed values such as QRect and QDateTime,
    // keys with space, % and backslash, a group named General and a non-ASCII key.
    static QSettings::SettingsMap values()
    {
        QSettings::SettingsMap map;
        map["Top"] = "top level";
        map["Global/ConfigFile"] = "/home/user/My Layouts/show;1,=2.ydcf";
        map["Global/Password"] = QString::fromLatin1("\x01\x7f\x80\xe9\xff"
                                                     "abc");
        map["Global/Blanks"] = "  around  ";
        map["Global/Quotes"] = "say \"hi\" \\ back";
        map["Global/Controls"] = QString("tab\tline\nret\rbell\a") + QChar(0) + "1f";
        map["Global/Greek"] = QString::fromUtf8("Καλημέρα");
        map["Global/At"] = "@not a type";
        map["Global/Empty"] = "";
        map["Performance/Scrolling"] = 1e-300;
        map["YDM/ListenPort"] = 23420;
        map["YDM/Listen"] = true;
        map["Logging/Bytes"] = QByteArray("\x00\x01 bytes", 8);
        map["Lists/None"] = QStringList();
        map["Lists/One"] = QStringList{"one, with comma"};
        map["Lists/Two"] = QStringList{" a ", "b;c"};
        map["Lists/Mixed"] = QVariantList{1, "@two", QByteArray("3")};
        map["Geometry/Rect"] = QRect(1, 2, 3, 4);
        map["Geometry/Size"] = QSize(5, 6);
        map["Geometry/Point"] = QPoint(-7, 8);
        map["Geometry/When"] = QDateTime(QDate(2026, 1, 15), QTime(10, 20), Qt::UTC);
        map["Odd keys/with space %/and\\ back"] = "nested";
        map["General/Key"] = "a group named General";
        map[QString::fromUtf8("Ünï/ÇØDÉ")] = "non-ASCII key";
        return map;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // What QSettings wrote reads the same through ours.
    void readsWhatQtWrites()
    {
        const QString path = m_dir.path() + "/qt-written.ini";
        {
            QSettings settings(path, QSettings::IniFormat);
            const QSettings::SettingsMap map = values();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                settings.setValue(it.key(), it.value());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        // The result is compared with what QSettings reads rather than with values(), since
        // IniFormat reads numbers and booleans back as text.
        QCOMPARE(YIniFormat::fromIni(data), readByQt(data));
    }

    // What ours writes, QSettings reads as it reads its own file.
    void writesWhatQtReads()
    {
        const QSettings::SettingsMap map = values();
        const QString path = m_dir.path() + "/qt-reference.ini";
        {
            QSettings settings(path, QSettings::IniFormat);
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                settings.setValue(it.key(), it.value());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = YIniFormat::toIni(map);
        // Our output must read through QSettings exactly as its own file does, and our reader must
        // read that output the same way.
        QCOMPARE(readByQt(written), readByQt(file.readAll()));
        QCOMPARE(YIniFormat::fromIni(written), readByQt(written));
    }

    // Each row is judged only against what QSettings reads from it. The rows cover comments and
    // blanks, keys before any section, quoted multi-line values and backslash continuations, and
    // escapes cut off at the end of the file. They also cover loose list and type syntax, odd
    // section and key escapes, lines without =, CR LF, a UTF-8 mark, Latin-1 bytes, repeated
    // sections and empty input.
    void handWrittenFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("comments") << QByteArray("; first\n[Global]\nA=1 ; after\n;B=2\n  C = 3  \n\t;D\n E=\";\"\n");
        QTest::newRow("no section") << QByteArray("Key=value\n[YDM]\nListenPort=99999\n");
        QTest::newRow("quotes over lines") << QByteArray("[G]\nA=\"one\ntwo\"\nB=x\n");
        QTest::newRow("continued line") << QByteArray("[G]\nA=one\\\ntwo\nB=\\x41\\101\\q\n");
        QTest::newRow("escapes at the end") << QByteArray("[G]\nA=ab  \\\nB=ab  \\x");
        QTest::newRow("lists") << QByteArray(
            "[G]\nA=a , b,\"c, d\" , \nB=,\nC=@Invalid()\nD=@@x, @@y\nE=@@x, @Invalid()\n");
        QTest::newRow("types") << QByteArray("[G]\nA=@Rect(1 2 3 4)\nB=@Size(1)\nC=@ByteArray(xy)\nD=@Point(1 2\n");
        QTest::newRow("sections") << QByteArray("[general]\nA=1\n[%General]\nB=2\n[a%2Fb\\c]\nC=3\n[broken\nD=4\n");
        QTest::newRow("key escapes") << QByteArray("[G]\nk%20ey=1\nk%U00e9=2\nk%zz=3\nk%=4\nk\\sub=5\n");
        QTest::newRow("no equals") << QByteArray("[G]\njunk line\nA=1\n");
        QTest::newRow("CR LF") << QByteArray("[G]\r\nA=1\r\nB=\"x\r\ny\"\r\n");
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF[G]\nA=\xC3\xA9t\xC3\xA9\n");
        QTest::newRow("Latin-1") << QByteArray("[G]\nA=\xE9t\xE9\n");
        QTest::newRow("repeated") << QByteArray("[G]\nA=1\n[H]\nB=2\n[G]\nA=3\n");
        QTest::newRow("empty") << QByteArray();
    }

    void handWrittenFiles()
    {
        QFETCH(QByteArray, text);
        QCOMPARE(YIniFormat::fromIni(text), readByQt(text));
    }
};

QTEST_GUILESS_MAIN(TstIniFormat)
#include "tst_iniformat.moc"
