#include "YDHelper.h"
#include "YFSWatcher.h"
#include "YLogCapture.h"

#include <QBuffer>
#include <QTest>
#include <QTextCodec>

class TestDisplayHelpers : public QObject
{
    Q_OBJECT

private slots:
    void reference_data();
    void reference();
    void text_data();
    void text();
    void corruptUtf16();
    void imageFromData();
    void samePath_data();
    void samePath();
    void switchWatchedFile();
};

namespace {

QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray data = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xff);
        data.append(bigEndian ? hi : lo);
        data.append(bigEndian ? lo : hi);
    }
    return data;
}

} // namespace

void TestDisplayHelpers::reference_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("path");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("one line") << QByteArray("pictures/a.png") << "pictures/a.png";
    QTest::newRow("LF") << QByteArray("a.png\nb.png\n") << "a.png";
    QTest::newRow("CR LF") << QByteArray("a.png\r\nb.png\r\n") << "a.png";
    QTest::newRow("CR") << QByteArray("a.png\rb.png") << "a.png";
    QTest::newRow("blanks kept") << QByteArray("  a b.png \n") << "  a b.png ";
    QTest::newRow("empty first line") << QByteArray("\nb.png") << QString();
    QTest::newRow("url") << QByteArray("http://host/p.png\r\n") << "http://host/p.png";
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF\xC3\xA4.png\r\n") << QString::fromUtf8("\xC3\xA4.png");
    QTest::newRow("UTF-8 without BOM") << QByteArray("\xC3\xA9t\xC3\xA9.png")
                                       << QString::fromUtf8("\xC3\xA9t\xC3\xA9.png");
    QTest::newRow("Windows-1252") << QByteArray("\xE9t\xE9 \x80.png\r\n")
                                  << QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC.png");
    QTest::newRow("UTF-16LE BOM") << utf16(QString::fromUtf8("C:/Bilder/\xC3\xBC.png\r\nx"), false)
                                  << QString::fromUtf8("C:/Bilder/\xC3\xBC.png");
    QTest::newRow("UTF-16BE BOM") << utf16(QString::fromUtf8("\xE2\x82\xAC.png\n"), true)
                                  << QString::fromUtf8("\xE2\x82\xAC.png");
}

void TestDisplayHelpers::reference()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, path);
    QString result = QStringLiteral("stale");
    QString error = QStringLiteral("stale");
    YDHelper::updateReference(result, data, error);
    QCOMPARE(result, path);
    QCOMPARE(error, QString());
}

void TestDisplayHelpers::text_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("CR LF kept") << QByteArray("a;b\r\nc\r\n") << "a;b\r\nc\r\n";
    QTest::newRow("UTF-8 BOM dropped") << QByteArray("\xEF\xBB\xBFx\ny") << "x\ny";
    QTest::newRow("Windows-1252") << QByteArray("Stra\xDF"
                                                "e\n")
                                  << QString::fromUtf8("Stra\xC3\x9F"
                                                       "e\n");
    QTest::newRow("UTF-8") << QByteArray("Stra\xC3\x9F"
                                         "e")
                           << QString::fromUtf8("Stra\xC3\x9F"
                                                "e");
    QTest::newRow("UTF-16LE") << utf16(QStringLiteral("1\r\n2"), false) << "1\r\n2";
}

void TestDisplayHelpers::text()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QString result = QStringLiteral("stale");
    QString error = QStringLiteral("stale");
    YDHelper::updateText(result, data, error);
    QCOMPARE(result, text);
    QCOMPARE(error, QString());
}

void TestDisplayHelpers::corruptUtf16()
{
    // A UTF-16 file cut in the middle of a character.
    const QByteArray data = utf16(QStringLiteral("ab"), false) + QByteArray("c", 1);
    QString result;
    QString error;
    YDHelper::updateReference(result, data, error);
    QCOMPARE(result, QStringLiteral("ab"));
    QCOMPARE(error, QStringLiteral("updateReference() internal error: read corrupted data (non-text?)"));
    YDHelper::updateText(result, data, error);
    QCOMPARE(result, QStringLiteral("ab"));
    QCOMPARE(error, QStringLiteral("updateText() internal error: read corrupted data (non-text?)"));
}

void TestDisplayHelpers::imageFromData()
{
    QImage source(3, 2, QImage::Format_ARGB32);
    source.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(source.save(&buffer, "PNG"));

    QImage image(1, 1, QImage::Format_ARGB32);
    YDHelper::imageFromData(image, png);
    QCOMPARE(image.size(), QSize(3, 2));
    YDHelper::imageFromData(image, QByteArray("not a picture"));
    QVERIFY(image.isNull());
    image = source;
    YDHelper::imageFromData(image, QByteArray());
    QVERIFY(image.isNull());
}

void TestDisplayHelpers::samePath_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    QTest::newRow("equal") << "/tmp/a.png"
                           << "/tmp/a.png" << true;
    QTest::newRow("file url") << "file:///tmp/a.png"
                              << "/tmp/a.png" << true;
    QTest::newRow("http root") << "http://host"
                               << "http://host/" << true;
    QTest::newRow("ftp trailing slash") << "ftp://host/dir/"
                                        << "ftp://host/dir" << true;
    QTest::newRow("different") << "/tmp/a.png"
                               << "/tmp/b.png" << false;
    QTest::newRow("empty and path") << ""
                                    << "/tmp/a.png" << false;
}

void TestDisplayHelpers::samePath()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(YDHelper::samePath(a, b), same);
    QCOMPARE(YDHelper::samePath(b, a), same);
}

void TestDisplayHelpers::switchWatchedFile()
{
    YLogCapture log;
    YFSWatcher watcher(3000);
    const QString prefix = QStringLiteral("Widget \"W\", state \"S\": ");
    const QString description = QStringLiteral("background file");
    QString current;

    QVERIFY(YDHelper::switchWatchedFile(watcher, current, QStringLiteral("/tmp/a.png"), description, prefix));
    QCOMPARE(current, QStringLiteral("/tmp/a.png"));
    QVERIFY(watcher.contains(QStringLiteral("/tmp/a.png")));
    QCOMPARE(log.takeMessages(),
             QStringList{"Widget \"W\", state \"S\": Start watching background file \"/tmp/a.png\""});

    // A second purpose holding the same file: its letting go leaves the file
    // watched for the first.
    QString other;
    QVERIFY(YDHelper::switchWatchedFile(watcher, other, QStringLiteral("/tmp/a.png"), description, prefix));
    QVERIFY(YDHelper::switchWatchedFile(watcher, other, QString(), description, prefix));
    QVERIFY(other.isEmpty());
    QVERIFY(watcher.contains(QStringLiteral("/tmp/a.png")));
    QCOMPARE(log.takeMessages().size(), 2);

    // Unchanged and watched: nothing at all.
    QVERIFY(!YDHelper::switchWatchedFile(watcher, current, QStringLiteral("/tmp/a.png"), description, prefix));
    QVERIFY(log.takeMessages().isEmpty());

    // The same file as a URL: a new text, but the watcher already has it.
    QVERIFY(YDHelper::switchWatchedFile(watcher, current, QStringLiteral("file:///tmp/a.png"), description, prefix));
    QCOMPARE(current, QStringLiteral("file:///tmp/a.png"));
    QCOMPARE(log.takeMessages(),
             (QStringList{"Widget \"W\", state \"S\": Stop watching background file \"/tmp/a.png\"",
                          "Widget \"W\", state \"S\": Start watching background file \"file:///tmp/a.png\""}));
    QVERIFY(watcher.contains(QStringLiteral("/tmp/a.png")));

    // Credentials never reach the log.
    QVERIFY(YDHelper::switchWatchedFile(watcher, current, QStringLiteral("http://user:secret@host/p.png"), description,
                                        prefix));
    const QStringList lines = log.takeMessages();
    QCOMPARE(lines.size(), 2);
    QVERIFY(!lines.join(QString()).contains(QStringLiteral("secret")));
    QVERIFY(!watcher.contains(QStringLiteral("/tmp/a.png")));

    QVERIFY(YDHelper::switchWatchedFile(watcher, current, QString(), description, prefix));
    QVERIFY(current.isEmpty());
    QVERIFY(watcher.pathList().isEmpty());
}

QTEST_MAIN(TestDisplayHelpers)
#include "tst_displayhelpers.moc"
