/*
 * Exercises the process-wide GLog through its static calls. It checks that a fresh log logs
 * nothing, the default file name, refusal of out-of-range input, printf-style logging, settings,
 * and a shutdown that loses no lines. All slots share one GLog, so each slot that raises the level
 * mask sets it back to 0 before it ends. The first slot must run before anything else touches the
 * log. Log files go into temporary directories and are read back with readLogLines.
 */
#include "GLog.h"
#include "LogTestUtil.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

class TstGLog : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing has touched the process-wide log yet.
    void firstCallCreatesALogThatLogsNothing()
    {
        // The test expects instance() to create the log on first use, while isLogging() is still
        // false and log() returns false.
        QVERIFY(GLog::instance());
        QVERIFY(!GLog::isLogging());
        QVERIFY(!GLog::log(CLog::System, CLog::Error, QStringLiteral("lost")));
        // Not even the start-up header waits to be written.
        QVERIFY(GLog::instance()->queueIsEmpty());
    }

    void defaultNameComesFromTheExecutable()
    {
        // The executable name leads the pattern as a quoted literal before the date parts; asking
        // twice checks that the result is stable.
        const QString expected = QStringLiteral("'tst_glog_'yyyy'_'MM'_'dd'.log'");
        QCOMPARE(GLog::fileNameFormat(), expected);
        QCOMPARE(GLog::fileNameFormat(), expected);
    }

    void outOfRangeCallsAreRefused_data()
    {
        // Types run 0..15 and levels 1..3, so every row has at least one value outside those
        // ranges, including both int extremes.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("level");
        QTest::newRow("type 16") << 16 << 1;
        QTest::newRow("level 0") << 0 << 0;
        QTest::newRow("level 4") << 0 << 4;
        QTest::newRow("negative type") << -1 << 1;
        QTest::newRow("int minimum") << std::numeric_limits<int>::min() << std::numeric_limits<int>::min();
        QTest::newRow("int maximum") << std::numeric_limits<int>::max() << std::numeric_limits<int>::max();
    }
    void outOfRangeCallsAreRefused()
    {
        QFETCH(int, type);
        QFETCH(int, level);
        QTemporaryDir dir;
        GLog::setPath(dir.path());
        // With all 32 bits set, the mask lets every valid pair through, so any refusal comes from
        // the range check; direct writes put the file on disk before it is listed.
        GLog::setLevel(0xFFFFFFFF);
        GLog::setDelayedWrite(false);
        QVERIFY(!GLog::log(type, level, "%s", "printf"));
        // A null format is refused even with a valid type and level.
        QVERIFY(!GLog::log(0, 1, nullptr));
        QVERIFY(!GLog::log(CLog::Type(type), CLog::Level(level), QStringLiteral("three")));
        QVERIFY(!GLog::instance()->slotLog(type, level, QStringLiteral("four")));
        // Any int is a value of these enumerations, so the conversions above are defined.
        QCOMPARE(int(CLog::Type(type)), type);
        QCOMPARE(int(CLog::Level(level)), level);
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        const QStringList lines = readLogLines(dir.filePath(files.first()));
        QVERIFY(lines.filter(QStringLiteral("printf")).isEmpty());
        QVERIFY(lines.filter(QStringLiteral("three")).isEmpty());
        QVERIFY(lines.filter(QStringLiteral("four")).isEmpty());
        // The three-argument form writes the header that is due before it refuses.
        QVERIFY(!lines.filter(QStringLiteral("logging to")).isEmpty()
                || !lines.filter(QStringLiteral("LOGGING to")).isEmpty());
        GLog::setLevel(0);
    }

    void printfFormLogs()
    {
        QTemporaryDir dir;
        GLog::setPath(dir.path());
        // 0x55555555 holds 01 in each two-bit field, so every category passes Error (1) only;
        // Network's field, bits 8-9, refuses Warn (2).
        GLog::setLevel(0x55555555);
        GLog::setDelayedWrite(false);
        QVERIFY(GLog::log(CLog::Network, CLog::Error, "%s %d", "code", 42));
        QVERIFY(!GLog::log(CLog::Network, CLog::Warn, "%s", "filtered"));
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        const QStringList lines = readLogLines(dir.filePath(files.first()));
        QVERIFY(lines.last().endsWith(QStringLiteral("] code 42")));
        // Network is type 4 and Error is level 1, hence "(4-1)".
        QVERIFY(lines.last().contains(QStringLiteral(" (4-1) [")));
        QVERIFY(lines.filter(QStringLiteral("filtered")).isEmpty());
        GLog::setLevel(0);
    }

    void settingsSettleTheFormat()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Logging"));
        // On an empty group, fromSettings succeeds, the file name falls back to a date-only
        // pattern, and the group ends up holding eight keys.
        QVERIFY(GLog::fromSettings(&settings));
        QCOMPARE(GLog::fileNameFormat(), QStringLiteral("yyyy'_'MM'_'dd'.log'"));
        QCOMPARE(settings.childKeys().size(), 8);
        QVERIFY(GLog::toSettings(&settings));
        GLog::setLevel(0);
    }

    void shutdownLosesNothing()
    {
        QTemporaryDir dir;
        const int threads = 4;
        const int lines = 200;
        QProcess child;
        child.start(QStringLiteral(LOG_SHUTDOWN_CHILD), {dir.path(), QString::number(threads), QString::number(lines)});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        const QStringList all = readLogLines(dir.filePath(QStringLiteral("shutdown.log")), "UTF-8");
        // Worker lines must carry type 8 and level 3, a millisecond time stamp and a right-aligned
        // thread id in brackets.
        const QRegularExpression line(QStringLiteral(
            "^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\(8-3\\) \\[ *\\d+\\] worker (\\d+) line (\\d+)$"));
        // next[t] is the number expected next from worker t, so any gap, repeat or reordering
        // within one worker fails; lines from different workers may interleave.
        QVector<int> next(threads, 0);
        int exiting = 0;
        for (const QString &text : all) {
            if (text.contains(QStringLiteral("Exiting logging thread...")))
                ++exiting;
            if (!text.contains(QStringLiteral(" worker ")))
                continue;
            const QRegularExpressionMatch m = line.match(text);
            QVERIFY2(m.hasMatch(), qPrintable(text));
            const int t = m.captured(1).toInt();
            QCOMPARE(m.captured(2).toInt(), next[t]);
            ++next[t];
        }
        for (int t = 0; t < threads; ++t)
            QCOMPARE(next[t], lines);
        QCOMPARE(exiting, 1);
        QVERIFY(all.filter(QStringLiteral("Dropped")).isEmpty());
        // The STOP line must be the last text, followed only by an empty final entry.
        QVERIFY(all.at(all.size() - 2).endsWith(QStringLiteral(" STOP  logging")));
        QCOMPARE(all.last(), QString());
    }
};

// Slots run in declaration order, which the first slot's fresh-log check relies on.
QTEST_GUILESS_MAIN(TstGLog)
#include "tst_glog.moc"
