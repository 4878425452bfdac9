#include "YFtpListParser.h"

#include <QTest>

class TstFtpListParser : public QObject
{
    Q_OBJECT

private:
    // A fixed "now" so that dates without a year are read the same way every day.
    const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0));

    static YFtpEntry entry(const QString &name, qint64 size, const QDateTime &modified, int permissions,
                           const QString &owner, const QString &group, char type)
    {
        YFtpEntry e;
        e.name = name;
        e.size = size;
        e.lastModified = modified;
        e.permissions = permissions;
        e.owner = owner;
        e.group = group;
        e.isDir = type == 'd';
        e.isFile = type == '-';
        e.isSymLink = type == 'l';
        return e;
    }

private slots:
    void parseLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<YFtpEntry>("expected");

        const QDateTime mar9(QDate(2026, 3, 9), QTime(15, 49));
        QTest::newRow("unix file, recent date") << "-rw-r--r--   1 ftp      ftp          1234 Mar  9 15:49 news.txt\r"
                                                << true << entry("news.txt", 1234, mar9, 0644, "ftp", "ftp", '-');
        QTest::newRow("unix recent date ahead of now is last year")
            << "-rw-------   1 joe      staff           5 Dec 24 08:05 x" << true
            << entry("x", 5, QDateTime(QDate(2025, 12, 24), QTime(8, 5)), 0600, "joe", "staff", '-');
        QTest::newRow("unix tomorrow stays this year (zone slack)")
            << "-rw-r--r--   1 a b 1 Mar 11 01:00 y" << true
            << entry("y", 1, QDateTime(QDate(2026, 3, 11), QTime(1, 0)), 0644, "a", "b", '-');
        QTest::newRow("unix directory with year")
            << "drwxr-xr-x   2 root     root         4096 Jan  5  2019 pub" << true
            << entry("pub", 4096, QDateTime(QDate(2019, 1, 5), QTime(0, 0)), 0755, "root", "root", 'd');
        QTest::newRow("unix symlink loses its target")
            << "lrwxrwxrwx   1 root root 7 Feb 28 10:00 latest -> v2/x.png" << true
            << entry("latest", 7, QDateTime(QDate(2026, 2, 28), QTime(10, 0)), 0777, "root", "root", 'l');
        QTest::newRow("unix without group, name with blanks")
            << "-rwxr-x--x 1 owner 987654321012 Jul 31 2024 my file.bin" << true
            << entry("my file.bin", 987654321012LL, QDateTime(QDate(2024, 7, 31), QTime(0, 0)), 0751, "owner", "", '-');
        QTest::newRow("unix setuid and sticky bits")
            << "drwsr-sr-T+ 3 u g 0 Apr  1 2020 s" << true
            << entry("s", 0, QDateTime(QDate(2020, 4, 1), QTime(0, 0)), 0754, "u", "g", 'd');
        QTest::newRow("dos directory") << "02-05-13  11:24AM       <DIR>          Images" << true
                                       << entry("Images", 0, QDateTime(QDate(2013, 2, 5), QTime(11, 24)), 0777, "", "",
                                                'd');
        QTest::newRow("dos file afternoon, blanks in name")
            << "12-31-99  12:05PM              2048 old report.doc\r" << true
            << entry("old report.doc", 2048, QDateTime(QDate(1999, 12, 31), QTime(12, 5)), 0666, "", "", '-');
        QTest::newRow("dos midnight") << "01-02-24  12:00AM                 1 a" << true
                                      << entry("a", 1, QDateTime(QDate(2024, 1, 2), QTime(0, 0)), 0666, "", "", '-');
        QTest::newRow("dos four-digit year, 24-hour time")
            << "07-14-2025  18:30                 9 b.txt" << true
            << entry("b.txt", 9, QDateTime(QDate(2025, 7, 14), QTime(18, 30)), 0666, "", "", '-');
        QTest::newRow("total line") << "total 48" << false << YFtpEntry();
        QTest::newRow("blank") << "" << false << YFtpEntry();
        QTest::newRow("unknown month") << "-rw-r--r-- 1 a b 1 Foo 12 10:00 x" << false << YFtpEntry();
        QTest::newRow("impossible date") << "02-30-21  10:00AM  1 x" << false << YFtpEntry();
        QTest::newRow("hour 13 PM") << "02-03-21  13:00PM  1 x" << false << YFtpEntry();
        QTest::newRow("garbage") << "550 No files found" << false << YFtpEntry();
    }
    void parseLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, parsed);
        QFETCH(YFtpEntry, expected);
        YFtpEntry got;
        QCOMPARE(YFtpListParser::parseLine(line, now, &got), parsed);
        if (!parsed)
            return;
        QCOMPARE(got.name, expected.name);
        QCOMPARE(got.size, expected.size);
        QCOMPARE(got.lastModified, expected.lastModified);
        QCOMPARE(QString::number(got.permissions, 8), QString::number(expected.permissions, 8));
        QCOMPARE(got.owner, expected.owner);
        QCOMPARE(got.group, expected.group);
        QCOMPARE(got.isDir, expected.isDir);
        QCOMPARE(got.isFile, expected.isFile);
        QCOMPARE(got.isSymLink, expected.isSymLink);
    }

    void listingKeepsOrderAndSkipsDots()
    {
        const QByteArray listing = "total 3\r\n"
                                   "drwxr-xr-x 2 a b 4096 Mar  1 10:00 .\r\n"
                                   "drwxr-xr-x 9 a b 4096 Mar  1 10:00 ..\r\n"
                                   "-rw-r--r-- 1 a b 3 Mar  2 10:00 z\xc3\xa4.txt\r\n"
                                   "-rw-r--r-- 1 a b 4 Mar  2 10:00 a.txt\r\n";
        const QList<YFtpEntry> entries = YFtpListParser::parseListing(listing, now);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).name, QString::fromUtf8("z\xc3\xa4.txt"));
        QCOMPARE(entries.at(1).name, QStringLiteral("a.txt"));
        QCOMPARE(entries.at(1).size, qint64(4));
    }
};

QTEST_GUILESS_MAIN(TstFtpListParser)
#include "tst_ftplistparser.moc"
