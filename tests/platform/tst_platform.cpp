#include "YPlatform.h"
#include "YProcessInfo.h"
#include "YVersionRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <unistd.h>

#include <vector>

class TstPlatform : public QObject
{
    Q_OBJECT

private slots:
    void threadIdsAreKernelIdsPerThread()
    {
        const quint32 main = YPlatform::currentThreadId();
        QCOMPARE(main, quint32(::getpid()));
        quint32 other = 0;
        QThread *thread = QThread::create([&other] { other = YPlatform::currentThreadId(); });
        thread->start();
        thread->wait();
        delete thread;
        QVERIFY(other != 0);
        QVERIFY(other != main);
    }

    void hostNameAndExecutable()
    {
        QString name;
        int code = -1;
        QString text;
        QVERIFY(YPlatform::hostName(&name, &code, &text));
        QVERIFY(!name.isEmpty());
        QCOMPARE(QFileInfo(YPlatform::executablePath()).fileName(), QStringLiteral("tst_platform"));
        QCOMPARE(YPlatform::fileVersion(YPlatform::executablePath()), Q_UINT64_C(0x0002000400010000));
    }

    void versionRecordsOfFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("hasRecord");
        QTest::addColumn<quint64>("version");

        QTest::newRow("toolkit") << "libQt5Core.so.5.15.8" << true << true << Q_UINT64_C(0x0005000F00080000);
        QTest::newRow("one number") << "libc.so.6" << true << true << Q_UINT64_C(0x0006000000000000);
        QTest::newRow("five numbers") << "libx.so.1.2.3.4.5" << true << true << Q_UINT64_C(0x0001000200030004);
        QTest::newRow("number too large") << "libbig.so.70000.1" << true << true << Q_UINT64_C(0x0000000100000000);
        QTest::newRow("no numbers") << "libplain.so" << true << false << quint64(0);
        QTest::newRow("not a number") << "libodd.so.x" << true << false << quint64(0);
        QTest::newRow("other file") << "notes.txt" << true << false << quint64(0);
        QTest::newRow("missing file") << "libgone.so.1" << false << false << quint64(0);
    }

    void versionRecordsOfFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, exists);
        QFETCH(bool, hasRecord);
        QFETCH(quint64, version);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const YVersionRecord record = YVersionRecord::forFile(path);
        QCOMPARE(!record.isNull(), hasRecord);
        QCOMPARE(record.hasFixedInfo(), hasRecord);
        QCOMPARE(record.fileVersion(), version);
        QVERIFY(record.translations().isEmpty());
        // The log's version lookup reads the same record.
        QCOMPARE(YPlatform::fileVersion(path), version);
    }

    void executableCarriesTheProgramRecord()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("alias"));
        QVERIFY(QFile::link(YPlatform::executablePath(), link));
        for (const QString &path : {YPlatform::executablePath(), link}) {
            const YVersionRecord record = YVersionRecord::forFile(path);
            QCOMPARE(record.fileVersion(), Q_UINT64_C(0x0002000400010000));
            QVERIFY(!record.fileDate().isValid());
            QCOMPARE(record.translations().size(), 1);
            const QString table = YVersionRecord::tableName(record.translations().first());
            QCOMPARE(table, QStringLiteral("040904B0"));
            QString text;
            QVERIFY(record.string(table, QStringLiteral("FileVersion"), &text));
            QCOMPARE(text, QStringLiteral("2.4.1.0"));
            QVERIFY(record.string(table, QStringLiteral("ProductName"), &text));
            QCOMPARE(text, QStringLiteral("YemraDisplay"));
            QVERIFY(record.string(table, QStringLiteral("CompanyName"), &text));
            QCOMPARE(text, QStringLiteral("Tervane"));
            QVERIFY(!record.string(table, QStringLiteral("LegalCopyright"), &text));
            QVERIFY(!record.string(QStringLiteral("040704E4"), QStringLiteral("ProductName"), &text));
        }
    }

    void loadedModulesInLoadOrder()
    {
        QVector<YProcessInfo::Module> modules;
        QVERIFY(YProcessInfo::current().loadedModules(&modules));
        QVERIFY(modules.size() > 3);
        QCOMPARE(modules.first().filePath, YPlatform::executablePath());
        QCOMPARE(modules.first().baseName, QStringLiteral("tst_platform"));
        int core = 0;
        for (const YProcessInfo::Module &module : modules.mid(1)) {
            if (module.filePath.isEmpty()) {
                QVERIFY(!module.baseName.contains(QLatin1Char('/')));
                continue;
            }
            QVERIFY2(QDir::isAbsolutePath(module.filePath), qPrintable(module.filePath));
            QCOMPARE(module.baseName, QFileInfo(module.filePath).fileName());
            core += module.baseName.startsWith(QLatin1String("libQt5Core.so.")) ? 1 : 0;
        }
        QCOMPARE(core, 1);
    }

    void memoryFiguresInBytes()
    {
        YProcessInfo::Memory before = {0, 0};
        QVERIFY(YProcessInfo::current().memory(&before));
        QVERIFY(before.residentBytes > 1024 * 1024);
        QVERIFY(before.privateBytes > 0);
        // 64 MiB touched page by page shows in both figures.
        std::vector<char> block(64 << 20);
        for (size_t i = 0; i < block.size(); i += 4096)
            block[i] = char(i);
        YProcessInfo::Memory after = {0, 0};
        QVERIFY(YProcessInfo::current().memory(&after));
        QVERIFY(after.residentBytes >= before.residentBytes + (48 << 20));
        QVERIFY(after.privateBytes >= before.privateBytes + (48 << 20));
        QVERIFY(after.residentBytes < before.residentBytes + (256 << 20));
    }

    void lastErrorIsPerThread()
    {
        YPlatform::setLastError(5);
        quint32 seen = 99;
        QThread *thread = QThread::create([&seen] {
            seen = YPlatform::lastError();
            YPlatform::setLastError(7);
        });
        thread->start();
        thread->wait();
        delete thread;
        QCOMPARE(seen, quint32(0));
        QCOMPARE(YPlatform::lastError(), quint32(5));
        YPlatform::setLastError(0);
    }
};

QTEST_GUILESS_MAIN(TstPlatform)
#include "tst_platform.moc"
