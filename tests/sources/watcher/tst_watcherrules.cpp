#include "YFSWatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <limits>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Scheduling, keys, records and dates: the watcher's pure rules.
class TstWatcherRules : public QObject
{
    Q_OBJECT

private slots:
    void scheduling_data()
    {
        QTest::addColumn<QStringList>("entries"); // "local|remote" ":" offset ms or "due"
        QTest::addColumn<uint>("localInterval");
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<int>("interval");

        QTest::newRow("no entries stop the timer") << QStringList() << 3000u << qint64(0) << 0;
        QTest::newRow("due local entry waits a local interval")
            << QStringList{"local:due"} << 3000u << qint64(1) << 3000;
        QTest::newRow("due local entry without polling gives nothing")
            << QStringList{"local:due"} << 0u << qint64(0) << 0;
        QTest::newRow("due remote entry without polling") << QStringList{"remote:due"} << 0u << qint64(1) << 100;
        QTest::newRow("due in 50 ms waits a local interval") << QStringList{"local:50"} << 3000u << qint64(50) << 3000;
        QTest::newRow("due in 50 ms without polling") << QStringList{"local:50"} << 0u << qint64(50) << 100;
        QTest::newRow("later than the local interval is capped")
            << QStringList{"remote:30000"} << 3000u << qint64(30000) << 3000;
        QTest::newRow("remote without polling waits until due")
            << QStringList{"remote:30000"} << 0u << qint64(30000) << 30000;
        QTest::newRow("missing local path without polling") << QStringList{"local:1000"} << 0u << qint64(1000) << 1000;
        QTest::newRow("the earliest entry wins")
            << QStringList{"remote:30000", "local:700", "remote:2000"} << 3000u << qint64(700) << 700;
        QTest::newRow("a due entry beats a future one")
            << QStringList{"remote:500", "remote:due"} << 0u << qint64(1) << 100;
        QTest::newRow("local due entries are ignored without polling")
            << QStringList{"local:due", "remote:400"} << 0u << qint64(400) << 400;
        const qint64 farFuture = qint64(5000) * 365 * 86400 * 1000;
        QTest::newRow("far future cannot overflow the interval") << QStringList{"remote:" + QString::number(farFuture)}
                                                                 << 0u << farFuture << std::numeric_limits<int>::max();
    }

    void scheduling()
    {
        QFETCH(QStringList, entries);
        QFETCH(uint, localInterval);
        QFETCH(qint64, msecs);
        QFETCH(int, interval);

        const QDateTime now(QDate(2026, 3, 29), QTime(0, 30), Qt::UTC);
        YOrderedHash<YFSWatcher::Entry> table;
        for (const QString &description : entries) {
            YFSWatcher::Entry e;
            e.remote = description.startsWith("remote");
            const QString when = description.section(':', 1);
            e.nextCheck = when == "due" ? now.addSecs(-5) : now.addMSecs(when.toLongLong());
            table.insert(QString::number(table.size()), e);
        }
        QCOMPARE(YFSWatcher::msecsToNextCheck(table, now, localInterval), msecs);
        QCOMPARE(YFSWatcher::timerInterval(msecs, localInterval), interval);
    }

    void schedulingAcrossDaylightSaving()
    {
        // 01:30 UTC on the last Sunday of March: local clocks in Europe jump an hour.
        YOrderedHash<YFSWatcher::Entry> table;
        YFSWatcher::Entry e;
        e.remote = true;
        const QDateTime now(QDate(2026, 3, 29), QTime(0, 59, 59), Qt::UTC);
        e.nextCheck = now.toLocalTime().addMSecs(2000);
        table.insert("u", e);
        QCOMPARE(YFSWatcher::msecsToNextCheck(table, now.toLocalTime(), 0), qint64(2000));
    }

    void key_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("local path") << "/tmp/a b.txt"
                                    << "/tmp/a b.txt";
        QTest::newRow("relative path") << "data/x"
                                       << "data/x";
        QTest::newRow("file url") << "file:///tmp/a%20b.txt"
                                  << "/tmp/a b.txt";
        QTest::newRow("file url in capitals") << "FILE:///tmp/x"
                                              << "/tmp/x";
        QTest::newRow("http without path") << "http://host"
                                           << "http://host/";
        QTest::newRow("https with port in capitals") << "HTTPS://Host:8443"
                                                     << "https://host:8443/";
        QTest::newRow("http keeps the query") << "http://h/a?b=1"
                                              << "http://h/a?b=1";
        QTest::newRow("http keeps a trailing slash") << "http://h/dir/"
                                                     << "http://h/dir/";
        QTest::newRow("ftp loses trailing slashes") << "ftp://h/dir//"
                                                    << "ftp://h/dir";
        QTest::newRow("ftp with credentials") << "ftp://u:p@h/f"
                                              << "ftp://u:p@h/f";
        QTest::newRow("unknown scheme stays a path") << "gopher://h/x"
                                                     << "gopher://h/x";
    }

    void key()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QCOMPARE(YFSWatcher::key(path), key);
    }

    void entryEquality()
    {
        YFSWatcher::Entry a;
        a.name = "x";
        a.exists = true;
        a.size = 3;
        YFSWatcher::Entry b = a;
        b.nextCheck = QDateTime::currentDateTimeUtc();
        b.children.insert("c", a);
        QVERIFY(a == b);
        b.isSymLink = true;
        QVERIFY(a != b);
        a.remote = b.remote = true;
        QVERIFY(a == b);
        b.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(a != b);
        a.clear();
        QVERIFY(a == YFSWatcher::Entry());
        QCOMPARE(a.children.size(), 0);
    }

    // A local record holds what QFileInfo says of the path.
    void localRecordAgreesWithFileInfo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << "file";
        QTest::newRow("read-only file") << "readonly";
        QTest::newRow("directory") << "dir";
        QTest::newRow("link to a file") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("missing path") << "missing";
    }
    void localRecordAgreesWithFileInfo()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QFile file(dir.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("12345") == 5);
        file.close();
        QVERIFY(QFile::copy(file.fileName(), dir.filePath("readonly")));
        QVERIFY(QFile::setPermissions(dir.filePath("readonly"), QFile::ReadOwner | QFile::ReadGroup));
        QVERIFY(QDir(dir.path()).mkdir("dir"));
        QVERIFY(QFile::link(file.fileName(), dir.filePath("link")));
        QVERIFY(QFile::link(dir.filePath("gone"), dir.filePath("dangling")));

        const QString path = dir.filePath(name);
        YFSWatcher::Entry record;
        record.setFileStatus(path, YFileStatus::of(path), QDateTime());
        QFileInfo info(path);
        QCOMPARE(record.name, info.absoluteFilePath());
        QCOMPARE(record.exists, info.exists());
        QCOMPARE(record.size, info.exists() ? info.size() : 0);
        QCOMPARE(record.lastModified, info.lastModified());
        QCOMPARE(record.created, info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime());
        QCOMPARE(record.permissions, int(info.permissions()));
        QCOMPARE(record.owner, info.owner());
        QCOMPARE(record.group, info.group());
        QCOMPARE(record.isFile, info.isFile());
        QCOMPARE(record.isDir, info.isDir());
        QCOMPARE(record.isSymLink, info.isSymLink());
    }

    // A poll compares one status call: every change of what the record holds
    // shows in it.
    void pollSeesEveryRecordedChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("nothing") << "";
        QTest::newRow("permissions") << "chmod";
        QTest::newRow("modification time") << "touch";
        QTest::newRow("size") << "append";
        QTest::newRow("replaced by a directory") << "dir";
        QTest::newRow("owner") << "chown";
    }
    void pollSeesEveryRecordedChange()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString path = dir.filePath("watched");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
        file.close();
        YFSWatcher::Entry record;
        record.setFileStatus(path, YFileStatus::of(path), QDateTime());
        const QByteArray native = QFile::encodeName(path);
        if (change == "chmod") {
            QCOMPARE(::chmod(native.constData(), 0600), 0);
        } else if (change == "touch") {
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(record.lastModified.addSecs(-60), QFileDevice::FileModificationTime));
            file.close();
        } else if (change == "append") {
            QVERIFY(file.open(QIODevice::Append) && file.write("y") == 1);
            file.close();
        } else if (change == "dir") {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkdir(path));
        } else if (change == "chown") {
            const passwd *nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
            if (!nobody)
                QSKIP("Changing a file's owner needs root and the user \"nobody\"");
            QCOMPARE(::chown(native.constData(), nobody->pw_uid, gid_t(-1)), 0);
        }
        const YFileStatus now = YFileStatus::of(path);
        QCOMPARE(record.matches(now), change.isEmpty());
        YFSWatcher::Entry again;
        again.setFileStatus(path, now, QDateTime());
        QCOMPARE(again == record, change.isEmpty());
    }

    void filePermissions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("permissions");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("0444") << 0444 << int(QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
        QTest::newRow("0751") << 0751
                              << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                     | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup
                                     | QFile::ExeOther);
        QTest::newRow("0026") << 0026 << int(QFile::WriteGroup | QFile::WriteOther | QFile::ReadOther);
    }

    void filePermissions()
    {
        QFETCH(int, mode);
        QFETCH(int, permissions);
        QCOMPARE(YFSWatcher::Entry::filePermissions(mode), permissions);
    }

    void parseHttpDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("utc");
        const QDateTime example(QDate(1994, 11, 6), QTime(8, 49, 37), Qt::UTC);
        QTest::newRow("RFC 1123") << "Sun, 06 Nov 1994 08:49:37 GMT" << example;
        QTest::newRow("lower case") << "sun, 06 nov 1994 08:49:37 gmt" << example;
        QTest::newRow("without GMT is local time") << "Sun, 06 Nov 1994 08:49:37" << example.addSecs(-3600);
        QTest::newRow("summer time") << "Wed, 15 Jul 2026 12:00:00 GMT"
                                     << QDateTime(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC);
        QTest::newRow("RFC 850") << "Sunday, 06-Nov-94 08:49:37 GMT" << QDateTime();
        QTest::newRow("asctime") << "Sun Nov  6 08:49:37 1994" << QDateTime();
        QTest::newRow("unknown month") << "Sun, 06 Foo 1994 08:49:37 GMT" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("expires zero") << "0" << QDateTime();
    }

    void parseHttpDate()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, utc);
        const QDateTime parsed = YFSWatcher::parseHttpDate(text);
        QCOMPARE(parsed.isValid(), utc.isValid());
        if (utc.isValid()) {
            QCOMPARE(parsed.toUTC(), utc);
            QCOMPARE(parsed.timeSpec(), Qt::LocalTime);
        }
    }

    void intervals()
    {
        YFSWatcher watcher(3000);
        QCOMPARE(watcher.remoteInterval(), 30000u);
        watcher.setRemoteInterval(500);
        QCOMPARE(watcher.remoteInterval(), 500u);
        YFSWatcher quiet(0);
        QCOMPARE(quiet.remoteInterval(), 10000u);
        QCOMPARE(quiet.property("localInterval").toUInt(), 0u);
    }

    void signalOrder()
    {
        const QStringList expected = {
            "sigUpdateTimer", "fetchContents",     "fileAdded",           "fileRemoved",
            "fileChanged",    "directoryAdded",    "directoryRemoved",    "directoryChanged",
            "entryAdded",     "entryRemoved",      "entryChanged",        "localAdded",
            "localRemoved",   "localChanged",      "urlFileAdded",        "urlFileRemoved",
            "urlFileChanged", "urlDirectoryAdded", "urlDirectoryRemoved", "urlDirectoryChanged",
            "urlEntryAdded",  "urlEntryRemoved",   "urlEntryChanged",     "urlAdded",
            "urlRemoved",     "urlChanged",        "anyFileAdded",        "anyFileRemoved",
            "anyFileChanged", "anyDirectoryAdded", "anyDirectoryRemoved", "anyDirectoryChanged",
            "anyEntryAdded",  "anyEntryRemoved",   "anyEntryChanged",     "anyAdded",
            "anyRemoved",     "anyChanged"};
        const QMetaObject &mo = YFSWatcher::staticMetaObject;
        QStringList signalNames;
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
            if (mo.method(i).methodType() == QMetaMethod::Signal)
                signalNames << QString::fromLatin1(mo.method(i).name());
        }
        QCOMPARE(signalNames, expected);
        QCOMPARE(QString::fromLatin1(mo.classInfo(mo.indexOfClassInfo("Version")).value()), QString("3.2.1"));
    }
};

int main(int argc, char *argv[])
{
    // Central European time, so that local and UTC differ by an hour in
    // winter and two in summer.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
    QCoreApplication app(argc, argv);
    TstWatcherRules test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_watcherrules.moc"
