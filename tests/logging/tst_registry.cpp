/*
 * Exercises two process-wide services through their public calls: a registry of module versions
 * and a per-thread stack of error codes. Modules are registered with a name, a kind, a dotted
 * version text and a build-date text. They are read back through count(filter) and entry(index,
 * filter), whose names carry a suffix chosen by the filter. setError pushes a code, recording any
 * pending platform error or errno first, and a code of 0 pops the newest entry. All slots run in
 * one process in declaration order, so modules registered by earlier slots stay listed in later
 * ones.
 */
#include "YPlatform.h"
#include "YemraErrorCodes.h"
#include "YemraVersionHandler.h"

#include <QAtomicInt>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cerrno>

using namespace YemraVersionHandler;

namespace {
// Lists the names under one filter in index order; for a filter that count() rejects with -1, such
// as 4, the loop never runs and the list is empty.
QStringList names(int filter)
{
    QStringList list;
    for (int i = 0; i < count(filter); ++i)
        list << entry(i, filter).name();
    return list;
}

// The code reads the record and then only unlocks it, so threadRecord hands back the calling
// thread's record already locked; the codes are copied out before the lock is released.
QVector<quint32> stack()
{
    YemraErrorCodes::ThreadRecord *record = nullptr;
    YemraErrorCodes::threadRecord(&record);
    QVector<quint32> codes;
    for (const YemraErrorCodes::ErrorEntry &e : qAsConst(record->entries))
        codes << e.code;
    record->lock.unlock();
    return codes;
}

// Each setError(0, ...) pops one entry, so three codes take three passes; on an empty stack the
// loop ends at once.
void clearStack()
{
    while (!stack().isEmpty())
        YemraErrorCodes::setError(0, QString());
}
}

class TstRegistry : public QObject
{
    Q_OBJECT

private slots:
    // The library's own modules are listed under filter 1 with a .lib suffix before any slot
    // registers anything; the version is packed as in versionTexts.
    void selfRegisteredModules()
    {
        const QStringList statics = names(1);
        QVERIFY(statics.contains(QStringLiteral("YemraLog.lib")));
        QVERIFY(statics.contains(QStringLiteral("YemraErrorCodes.lib")));
        QVERIFY(statics.contains(QStringLiteral("YemraVersionHandler.lib")));
        const CYemraVersionEntry log = entry(statics.indexOf(QStringLiteral("YemraLog.lib")), 1);
        QCOMPARE(log.version(), Q_UINT64_C(0x0003000600020000));
        QVERIFY(log.buildDate().isValid());
    }

    // Entries come back sorted by name, not in registration order: zz_b is registered first yet
    // listed second. The same name under two kinds gives two entries; kinds 2 and 3 list under
    // filter 2 as .dll, kind 4 under filter 3 as .exe.
    void orderingKindsAndFilters()
    {
        QVERIFY(registerModule(QStringLiteral("zz_b"), 2, QStringLiteral("1"), QString()));
        QVERIFY(registerModule(QStringLiteral("ZZ_A"), 2, QStringLiteral("1"), QString()));
        QVERIFY(registerModule(QStringLiteral("zz_c"), 3, QStringLiteral("1"), QString()));
        QVERIFY(registerModule(QStringLiteral("zz_b"), 4, QStringLiteral("1"), QString()));
        QCOMPARE(names(2), QStringList({"ZZ_A.dll", "zz_b.dll", "zz_c.dll"}));
        QCOMPARE(names(3), QStringList({"zz_b.exe"}));
        // An empty name and kind 6 are both refused.
        QVERIFY(!registerModule(QString(), 0, QStringLiteral("1"), QString()));
        QVERIFY(!registerModule(QStringLiteral("x"), 6, QStringLiteral("1"), QString()));
        // Filter 4 is out of range: count gives -1 and entry gives an empty entry of kind -1.
        // Index 3 under filter 2, one past its three entries, also yields an empty name and
        // version 0.
        QCOMPARE(count(4), -1);
        QCOMPARE(entry(0, 4).kind(), -1);
        QCOMPARE(entry(3, 2).name(), QString());
        QCOMPARE(entry(3, 2).version(), quint64(0));
        // Filter 0 counts every entry: the filter 1 modules plus the three .dll and the one .exe
        // registered above.
        QCOMPARE(count(0), names(1).size() + 3 + 1);
    }

    void versionTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint64>("version");
        // Each dotted part takes 16 bits, first part highest, so 2.4.1 becomes 0x0002000400010000;
        // parts after the fourth are dropped, and a part that is not a number or exceeds 65535
        // counts as 0.
        QTest::newRow("three parts") << "2.4.1" << Q_UINT64_C(0x0002000400010000);
        QTest::newRow("four parts") << "1.2.3.4" << Q_UINT64_C(0x0001000200030004);
        QTest::newRow("extra parts ignored") << "1.2.3.4.5" << Q_UINT64_C(0x0001000200030004);
        QTest::newRow("bad part is 0") << "1.x.3" << Q_UINT64_C(0x0001000000030000);
        QTest::newRow("too large part is 0") << "70000.1" << Q_UINT64_C(0x0000000100000000);
        QTest::newRow("empty") << "" << Q_UINT64_C(0);
    }
    void versionTexts()
    {
        QFETCH(QString, text);
        QFETCH(quint64, version);
        quint32 low = 0;
        quint32 high = 0;
        parseVersion(text, &low, &high);
        QCOMPARE((quint64(high) << 32) | low, version);
    }

    void replaceOnlyByNewerVersion()
    {
        QVERIFY(registerModule(QStringLiteral("vv"), 0, QStringLiteral("2.4.1.0"), QString()));
        const int before = count(0);
        QVERIFY(registerModule(QStringLiteral("VV"), 0, QStringLiteral("2.3.0.0"), QString()));
        QVERIFY(
            registerModule(QStringLiteral("vv"), 0, QStringLiteral("2.4.1.0"), QStringLiteral("Sep 15 2012 18:56:47")));
        int index = names(1).indexOf(QStringLiteral("vv.lib"));
        QCOMPARE(entry(index, 1).version(), Q_UINT64_C(0x0002000400010000));
        QVERIFY(!entry(index, 1).buildDate().isValid());
        QVERIFY(registerModule(QStringLiteral("VV"), 0, QStringLiteral("2.5"), QStringLiteral("Sep 15 2012 18:56:47")));
        index = names(1).indexOf(QStringLiteral("VV.lib"));
        QVERIFY(index >= 0);
        QCOMPARE(entry(index, 1).version(), Q_UINT64_C(0x0002000500000000));
        QVERIFY(entry(index, 1).buildDate().isValid());
        QCOMPARE(count(0), before);
    }

    void buildDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("date");
        // Only the month-abbreviation form parses, with a two-digit or blank-padded day; a numeric
        // date, a lower-case month or empty text gives an invalid QDateTime.
        QTest::newRow("two-digit day") << "Sep 15 2012 18:56:47" << QDateTime(QDate(2012, 9, 15), QTime(18, 56, 47));
        QTest::newRow("blank-padded day") << "Aug  4 2012 09:01:15" << QDateTime(QDate(2012, 8, 4), QTime(9, 1, 15));
        QTest::newRow("december") << "Dec 31 1999 23:59:59" << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59));
        QTest::newRow("day.month.year") << "15.09.2012 18:56:47" << QDateTime();
        QTest::newRow("lower-case month") << "sep 15 2012 18:56:47" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void buildDates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, date);
        QCOMPARE(parseBuildDate(text), date);
        // A date that does not parse is no error.
        QVERIFY(registerModule(QStringLiteral("dated"), 1, QStringLiteral("1"), text));
    }

    // Readers that start together all find a class registered before them.
    void concurrentReadersSeePendingClasses()
    {
        for (int round = 0; round < 100; ++round) {
            const QString name = QStringLiteral("zz_pending_%1").arg(round);
            // A fresh name each round means a reader can only find this round's class through this
            // registration.
            QVERIFY(registerPending(&QTimer::staticMetaObject, 2, name, QString()));
            QAtomicInt go;
            QAtomicInt misses;
            QThread *readers[4];
            for (QThread *&reader : readers) {
                reader = QThread::create([&] {
                    // Each reader spins until the release store below, so all four begin reading
                    // as nearly together as possible.
                    while (!go.loadAcquire()) { }
                    if (count(2) < 1 || !names(2).contains(name + QStringLiteral(".dll")))
                        misses.ref();
                });
                reader->start();
            }
            go.storeRelease(1);
            for (QThread *reader : readers) {
                reader->wait();
                delete reader;
            }
            QCOMPARE(misses.loadAcquire(), 0);
        }
    }

    void executableIsANativeApplication()
    {
        QVERIFY(registerExecutable());
        QVERIFY(names(3).contains(QStringLiteral("tst_registry.exe")));
    }

    void errorStackSequences_data()
    {
        QTest::addColumn<quint32>("systemError");
        QTest::addColumn<int>("cError");
        QTest::addColumn<QVector<quint32>>("calls");
        QTest::addColumn<QVector<quint32>>("results");
        QTest::addColumn<QVector<quint32>>("expected");
        // With platform error 2 pending, the call records 0x40000002 ahead of the passed code, and
        // a pending ENOENT is recorded as its plain value. A 0 on an empty stack changes nothing,
        // and 1, 2, 3 followed by 0 leaves 1 and 2.
        QTest::newRow("system error first") << 2u << 0 << QVector<quint32>{0x20030003} << QVector<quint32>{0}
                                            << QVector<quint32>{0x40000002, 0x20030003};
        QTest::newRow("errno captured") << 0u << ENOENT << QVector<quint32>{0x20030001} << QVector<quint32>{0}
                                        << QVector<quint32>{quint32(ENOENT), 0x20030001};
        QTest::newRow("clear on empty") << 0u << 0 << QVector<quint32>{0} << QVector<quint32>{0} << QVector<quint32>{};
        QTest::newRow("clear pops newest")
            << 0u << 0 << QVector<quint32>{1, 2, 3, 0} << QVector<quint32>{0, 0, 0, 0} << QVector<quint32>{1, 2};
        QTest::newRow("clear does not capture")
            << 0u << 0 << QVector<quint32>{1, 0} << QVector<quint32>{0, 0} << QVector<quint32>{};
    }
    void errorStackSequences()
    {
        QFETCH(quint32, systemError);
        QFETCH(int, cError);
        QFETCH(QVector<quint32>, calls);
        QFETCH(QVector<quint32>, results);
        QFETCH(QVector<quint32>, expected);
        clearStack();
        YPlatform::setLastError(systemError);
        errno = cError;
        for (int i = 0; i < calls.size(); ++i)
            QCOMPARE(YemraErrorCodes::setError(calls.at(i), QStringLiteral("m")), results.at(i));
        QCOMPARE(stack(), expected);
        // After every sequence both the platform error and errno read 0, including the rows that
        // set them.
        QCOMPARE(YPlatform::lastError(), quint32(0));
        QCOMPARE(errno, 0);
    }

    void errorStackIsBounded()
    {
        clearStack();
        for (int i = 0; i < 100; ++i)
            QCOMPARE(YemraErrorCodes::setError(0x20030001, QString()), quint32(0));
        // Once 100 entries are held, each further call returns 0x20000001 and adds nothing, even
        // with platform error 5 pending. The size stays 100 and the newest entry is still
        // 0x20030001.
        QCOMPARE(YemraErrorCodes::setError(0x20030002, QString()), quint32(0x20000001));
        YPlatform::setLastError(5);
        QCOMPARE(YemraErrorCodes::setError(0x20030002, QString()), quint32(0x20000001));
        QCOMPARE(stack().size(), 100);
        QCOMPARE(stack().last(), quint32(0x20030001));
        clearStack();
    }

    void threadsSeeOnlyTheirOwnStack()
    {
        clearStack();
        YemraErrorCodes::setError(7, QStringLiteral("main"));
        QVector<quint32> seen[4];
        QThread *threads[4];
        for (int t = 0; t < 4; ++t) {
            // t is captured by value so each thread computes its own codes; every thread writes
            // only its own slot of seen, which is read after wait().
            threads[t] = QThread::create([t, &seen] {
                // Waiting for a contended lock must leave no errno for the next call to record.
                for (int i = 0; i < 5000; ++i) {
                    errno = 0;
                    YemraErrorCodes::setError(0x20030001, QString());
                    YemraErrorCodes::setError(0, QString());
                }
                for (int i = 0; i < 50; ++i) {
                    errno = 0;
                    YemraErrorCodes::setError(quint32(100 * (t + 1) + i), QString());
                }
                seen[t] = stack();
            });
            threads[t]->start();
        }
        for (QThread *thread : threads) {
            thread->wait();
            delete thread;
        }
        // Each thread must hold exactly its own 50 codes in order, so thread 1 sees 200 through
        // 249. The 5000 push and pop pairs before must leave nothing behind, and the main thread's
        // 7 appears in none of them.
        for (int t = 0; t < 4; ++t) {
            QCOMPARE(seen[t].size(), 50);
            QCOMPARE(seen[t].first(), quint32(100 * (t + 1)));
            QCOMPARE(seen[t].last(), quint32(100 * (t + 1) + 49));
        }
        QCOMPARE(stack(), QVector<quint32>{7});
    }
};

QTEST_GUILESS_MAIN(TstRegistry)
#include "tst_registry.moc"
