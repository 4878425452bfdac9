/*
 * Checks CLog, the file logger, and its writer thread QLogThread. Most tests use SyncLog, which
 * fixes the clock, writes synchronously into a temporary folder and lets every level through.
 * Results are read back from the day's file with readLogLines, or taken from the pending queue
 * with takeQueue. Delayed-write tests drive a QLogThread by invoking its flush or quit slots
 * through queued connections, and set the static writer interval, putting it back to 1000 at the
 * end. Failures are staged with folders or FIFOs where the log file should be, with YFullDisk for
 * full or read-only storage, and with stderr captured by StderrCapture.
 */
#include "CLog.h"
#include "LogTestUtil.h"
#include "QLogThread.h"
#include "YFullDisk.h"
#include "YPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <atomic>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The same pattern begins every expected line, so stamps look like "18:56:47.000" after the date.
const QString stampFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");

// What the process writes on stderr while it lives.
class StderrCapture
{
public:
    // stderr is flushed first so text already buffered reaches the real stream, not the capture.
    // The original descriptor 2 is kept in m_saved, and descriptor 2 then points at the temporary
    // file.
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~StderrCapture() { take(); }
    // Restores stderr only once, setting m_saved to -1, then returns everything captured so far as
    // non-empty lines. Later calls, the destructor's included, only reread the file.
    QStringList take()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
        }
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryFile m_file;
    // -1 means stderr is no longer redirected.
    int m_saved = -1;
};

// A log that writes synchronously into a private directory, at a fixed time.
struct SyncLog
{
    QTemporaryDir dir;
    CLog log;
    // The clock callback reads this on every call, so a test moves time by assigning it, as the
    // midnight test does.
    QDateTime time{QDate(2012, 9, 15), QTime(18, 56, 47)};

    SyncLog()
    {
        // Synchronous writes and no startup header, so each test finds only its own lines in an
        // empty folder; tests switch the header back on where they need it.
        log.setClock([this] { return time; });
        log.setDelayedWrite(false);
        log.enableStartupInfo(false);
        log.setDateTimeFormat(stampFormat);
        log.setPath(dir.path());
        log.setLevel(0xFFFFFFFF);
    }
    // Full path of a file inside the private folder.
    QString file(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
};
}

class TstCLog : public QObject
{
    Q_OBJECT

private slots:
    // The debug lines of the log writer's thread are off by default; the tests read them.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("yemradisplay.logthread.debug=true")); }

    // Expected layout: stamp, then type in hexadecimal and level in parentheses, then the thread
    // id right-justified to five columns in brackets unless switched off, then the message. Type
    // 15 prints as f and 10 as a; a seven-digit id widens the brackets instead of being cut.
    void lineFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("level");
        QTest::addColumn<quint32>("thread");
        QTest::addColumn<bool>("withThread");
        QTest::addColumn<QString>("expected");
        QTest::newRow("library warn") << 15 << 2 << 42u << true << "T (f-2) [   42] m";
        QTest::newRow("no thread id") << 15 << 2 << 42u << false << "T (f-2) m";
        QTest::newRow("system info") << 0 << 3 << 3012u << true << "T (0-3) [ 3012] m";
        QTest::newRow("long id not cut") << 10 << 1 << 1234567u << true << "T (a-1) [1234567] m";
    }
    void lineFormat()
    {
        QFETCH(int, type);
        QFETCH(int, level);
        QFETCH(quint32, thread);
        QFETCH(bool, withThread);
        QFETCH(QString, expected);
        QCOMPARE(CLog::formatLine(QStringLiteral("T"), type, level, thread, withThread, QStringLiteral("m")), expected);
    }

    // By these rows the mask holds two bits per type, type n at bits 2n and 2n+1, and a level
    // passes up to the value stored there. 0x55555555 stores 1 in every pair, so only error (1)
    // passes. 0x200 stores 2 in bits 8-9, type 4's pair, so warn (2) passes there but info (3)
    // does not, and type 5 gets nothing. Type 16 has no pair, and levels 0 and 4 never pass.
    void filter_data()
    {
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("passes");
        QTest::newRow("errors only: error") << 0x55555555u << 4 << 1 << true;
        QTest::newRow("errors only: warn") << 0x55555555u << 4 << 2 << false;
        QTest::newRow("errors only: info") << 0x55555555u << 15 << 3 << false;
        QTest::newRow("all: info") << 0xFFFFFFFFu << 15 << 3 << true;
        QTest::newRow("nothing") << 0u << 0 << 1 << false;
        QTest::newRow("type 16") << 0xFFFFFFFFu << 16 << 1 << false;
        QTest::newRow("level 0") << 0xFFFFFFFFu << 1 << 0 << false;
        QTest::newRow("level 4") << 0xFFFFFFFFu << 1 << 4 << false;
        QTest::newRow("network warn, bits 8-9 = 2") << 0x00000200u << 4 << 2 << true;
        QTest::newRow("network info, bits 8-9 = 2") << 0x00000200u << 4 << 3 << false;
        QTest::newRow("IO is not network") << 0x00000200u << 5 << 1 << false;
    }
    void filter()
    {
        QFETCH(quint32, mask);
        QFETCH(int, type);
        QFETCH(int, level);
        QFETCH(bool, passes);
        // The static check and an actual write must agree; under mask 0 nothing is written at all.
        QCOMPARE(CLog::passes(mask, type, level), passes);
        SyncLog s;
        s.log.setLevel(mask);
        QCOMPARE(s.log.write(CLog::Type(type), CLog::Level(level), QStringLiteral("x")), passes && mask != 0);
    }

    // The ASCII row expects the character as the single byte it has in ISO 8859-1, the codec used
    // below to read that format back. The UTF-16 row leaves the raw line unchecked and relies on
    // the decoded comparison. IO at Info prints as (5-3).
    void synchronousWriteAndEncodings_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::newRow("ascii") << int(CLog::ASCII) << QByteArray()
                               << QByteArray("2012-09-15 18:56:47.000 (5-3) \xe9\r\n");
        QTest::newRow("utf16") << int(CLog::UCS2) << QByteArray("\xFF\xFE") << QByteArray();
        QTest::newRow("utf8") << int(CLog::UTF8) << QByteArray("\xEF\xBB\xBF")
                              << QByteArray("2012-09-15 18:56:47.000 (5-3) \xc3\xa9\r\n");
    }
    void synchronousWriteAndEncodings()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, bom);
        QFETCH(QByteArray, firstLine);
        SyncLog s;
        s.log.enableThreadIDLogging(false);
        QVERIFY(s.log.setTextFormat(CLog::Format(format)));
        // Two writes: the byte-order mark must appear once at the start and not again before the
        // second line.
        QVERIFY(s.log.write(CLog::IO, CLog::Info, QString(QChar(0xe9))));
        QVERIFY(s.log.write(CLog::IO, CLog::Info, QStringLiteral("second")));
        QFile file(s.file(QStringLiteral("2012_09_15.log")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        QVERIFY(data.startsWith(bom));
        QVERIFY(!data.mid(bom.size()).startsWith("\xFF\xFE"));
        if (!firstLine.isEmpty())
            QVERIFY(data.mid(bom.size()).startsWith(firstLine));
        const char *codec = format == CLog::ASCII ? "ISO 8859-1" : format == CLog::UTF8 ? "UTF-8" : "UTF-16LE";
        QCOMPARE(readLogLines(file.fileName(), codec),
                 QStringList({QStringLiteral("2012-09-15 18:56:47.000 (5-3) ") + QChar(0xe9),
                              QStringLiteral("2012-09-15 18:56:47.000 (5-3) second")}));
        // Format 3 is refused, and the current format is kept.
        QVERIFY(!s.log.setTextFormat(CLog::Format(3)));
        QCOMPARE(int(s.log.textFormat()), format);
    }

    // With nothing queued, flush reports false and creates no file.
    void emptyFlushTouchesNothing()
    {
        SyncLog s;
        QVERIFY(!s.log.flush());
        QVERIFY(QDir(s.dir.path()).entryList(QDir::Files).isEmpty());
    }

    void queueLimitKeepsNewestWithNote()
    {
        CLog log;
        log.setClock([] { return QDateTime(QDate(2012, 9, 15), QTime(1, 2, 3)); });
        log.setDateTimeFormat(stampFormat);
        log.setDelayedWrite(false);
        // No file is written while nothing is logged (mask 0), so lines pile up.
        for (int i = 0; i < 1005; ++i)
            log.addMessage(QStringLiteral("2012-09-15 01:02:0%1.000 line %2").arg(i < 3 ? 1 : 2).arg(i));
        QStringList queue = log.takeQueue();
        QCOMPARE(queue.size(), 1001);
        // The note carries the time stamp of the oldest line it replaced.
        QCOMPARE(
            queue.first(),
            QStringLiteral("2012-09-15 01:02:01.000 Dropped 5 lines (logging thread cannot read them fast enough!)"));
        QCOMPARE(queue.at(1), QStringLiteral("2012-09-15 01:02:02.000 line 5"));
        QCOMPARE(queue.last(), QStringLiteral("2012-09-15 01:02:02.000 line 1004"));

        for (int i = 0; i < 1005; ++i)
            log.addMessage(QStringLiteral("2012-09-15 01:02:03.000 %1").arg(i));
        for (int i = 0; i < 3; ++i)
            log.addMessage(QStringLiteral("more %1").arg(i));
        queue = log.takeQueue();
        QCOMPARE(queue.size(), 1001);
        QCOMPARE(
            queue.first(),
            QStringLiteral("2012-09-15 01:02:03.000 Dropped 8 lines (logging thread cannot read them fast enough!)"));
        QCOMPARE(queue.last(), QStringLiteral("more 2"));
    }

    // 23:59:59.900 and 00:00:00.100 fall on different days, so the line written after midnight
    // opens the next day's file.
    void dailyFileSwitchesAtMidnight()
    {
        SyncLog s;
        s.log.enableStartupInfo(true);
        QSignalSpy changed(&s.log, &CLog::fileChanged);
        s.time = QDateTime(QDate(2012, 9, 15), QTime(23, 59, 59, 900));
        QVERIFY(s.log.log(CLog::System, CLog::Info, QStringLiteral("before")));
        s.time = QDateTime(QDate(2012, 9, 16), QTime(0, 0, 0, 100));
        QVERIFY(s.log.log(CLog::System, CLog::Info, QStringLiteral("after")));
        QVERIFY(s.log.log(CLog::System, CLog::Info, QStringLiteral("next")));

        // The first file begins with a blank line and the START header, and ends with the last
        // line of its day.
        const QStringList first = readLogLines(s.file(QStringLiteral("2012_09_15.log")));
        QVERIFY(first.size() > 2);
        QCOMPARE(first.at(0), QString());
        QVERIFY(first.at(1).contains(QStringLiteral("START logging to          : '")));
        QVERIFY(first.last().endsWith(QStringLiteral("before")));

        // The new day's file begins with the line that caused the switch, followed further down by
        // a LOGGING to header; START is not repeated.
        const QStringList second = readLogLines(s.file(QStringLiteral("2012_09_16.log")));
        QVERIFY(second.first().endsWith(QStringLiteral(") [")
                                        + QString::number(YPlatform::currentThreadId()).rightJustified(5)
                                        + QStringLiteral("] after")));
        const int header = second.indexOf(QRegularExpression(QStringLiteral(".*LOGGING to                : .*")));
        QVERIFY(header > 0);
        QVERIFY(second.filter(QStringLiteral("START logging")).isEmpty());
        QVERIFY(second.last().endsWith(QStringLiteral("next")));
        // fileChanged carries the new file's full path.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(changed.last().first().toString(), s.file(QStringLiteral("2012_09_16.log")));
    }

    // Header order under the fixed stamp: blank line, START with folder and name format, computer,
    // application, version, the linked libraries, then another blank line before the first logged
    // line.
    void startupHeaderLines()
    {
        SyncLog s;
        s.log.enableStartupInfo(true);
        QVERIFY(s.log.log(CLog::Library, CLog::Warn, QStringLiteral("hello")));
        const QStringList lines = readLogLines(s.file(QStringLiteral("2012_09_15.log")));
        const QString t = QStringLiteral("2012-09-15 18:56:47.000");
        QCOMPARE(lines.at(0), QString());
        QCOMPARE(lines.at(1), t + QStringLiteral(" START logging to          : '") + s.dir.path()
                                  + QStringLiteral("/'yyyy'_'MM'_'dd'.log'"));
        QVERIFY(lines.at(2).startsWith(t + QStringLiteral(" Computer                  : ")));
        // Only the label of the application line is compared; what follows it is not.
        QCOMPARE(lines.at(3).left(t.size() + 29), t + QStringLiteral(" Native application        : "));
        QCOMPARE(lines.at(4), t + QStringLiteral(" Version                   : 2.4.1.0"));
        QVERIFY2(lines.contains(t + QStringLiteral(" use QT static library     : YemraLog.lib         v3.6.2.0")),
                 qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(lines.contains(t + QStringLiteral(" use QT static library     : YemraErrorCodes.lib  v2.1.0.0")));
        // Searching from index 1 skips the leading blank line and finds the one that closes the
        // header.
        const int blank = lines.indexOf(QString(), 1);
        QVERIFY(blank > 4);
        QVERIFY(lines.at(blank + 1).endsWith(QStringLiteral("(f-2) [")
                                             + QString::number(YPlatform::currentThreadId()).rightJustified(5)
                                             + QStringLiteral("] hello")));
        // The categorized line that wrote the header has marked it as logged.
        QVERIFY(s.log.startupInfoLogged());
    }

    void unwritableFileReportsAndRecovers()
    {
        SyncLog s;
        // A directory where the log file should be: opening it fails for any user.
        const QString file = s.file(QStringLiteral("2012_09_15.log"));
        QVERIFY(QDir().mkpath(file));
        // Both writes fail, and each queues an open-failure note ahead of the pending lines, so
        // the queue holds two notes followed by one and two.
        QVERIFY(!s.log.write(CLog::IO, CLog::Error, QStringLiteral("one")));
        QVERIFY(!s.log.write(CLog::IO, CLog::Error, QStringLiteral("two")));
        QStringList queue = s.log.takeQueue();
        QCOMPARE(queue.size(), 4);
        QVERIFY(queue.at(0).contains(QStringLiteral(" Unable to open log file (error code 5): ")));
        // Each note ends with a newline, so once written it is followed by an empty line.
        QVERIFY(queue.at(0).endsWith(QLatin1Char('\n')));
        QVERIFY(queue.at(1).contains(QStringLiteral(" Unable to open log file (error code 5): ")));
        QVERIFY(queue.at(2).endsWith(QStringLiteral("one")));
        QVERIFY(queue.at(3).endsWith(QStringLiteral("two")));
        // Puts the taken lines back, so the next successful write flushes them.
        for (const QString &line : queue)
            s.log.addMessage(line);

        QVERIFY(QDir(file).removeRecursively());
        QVERIFY(s.log.write(CLog::IO, CLog::Error, QStringLiteral("three")));
        const QStringList lines = readLogLines(file);
        // Seven lines: note, blank, note, blank, one, two, three.
        QCOMPARE(lines.size(), 7);
        QVERIFY(lines.at(0).contains(QStringLiteral("Unable to open log file")));
        QCOMPARE(lines.at(1), QString());
        QVERIFY(lines.at(4).endsWith(QStringLiteral("one")));
        QVERIFY(lines.at(6).endsWith(QStringLiteral("three")));
    }

    // With a writer interval of 20, a burst of 5000 writes that each return at once can outrun the
    // queue limit, so some lines may be dropped.
    void delayedWriteGoesThroughTheWriterThread()
    {
        CLog::setWriterInterval(20);
        SyncLog s;
        s.log.setDelayedWrite(true);
        for (int i = 0; i < 5000; ++i)
            QVERIFY(s.log.write(CLog::Misc, CLog::Info, QStringLiteral("burst %1").arg(i)));
        const QString file = s.file(QStringLiteral("2012_09_15.log"));
        // First wait for the writer to drain the queue and create the file, then for the last
        // burst line to arrive.
        QTRY_VERIFY_WITH_TIMEOUT(s.log.queueIsEmpty() && QFile::exists(file), 5000);
        // Whatever the queue limit dropped is counted in its notes; the rest arrives in order.
        QTRY_VERIFY_WITH_TIMEOUT(readLogLines(file).last().endsWith(QStringLiteral("burst 4999")), 5000);
        // The counts in the notes plus the written lines must total 5000, and the written numbers
        // must rise strictly, so nothing is duplicated or reordered.
        const QRegularExpression note(QStringLiteral("Dropped (\\d+) lines \\(logging thread"));
        int seen = 0;
        int last = -1;
        for (const QString &line : readLogLines(file)) {
            const QRegularExpressionMatch dropped = note.match(line);
            if (dropped.hasMatch()) {
                seen += dropped.captured(1).toInt();
                continue;
            }
            // The burst number is the last word of the line.
            const int n = line.section(QLatin1Char(' '), -1).toInt();
            QVERIFY(n > last);
            last = n;
            ++seen;
        }
        QCOMPARE(seen, 5000);
        CLog::setWriterInterval(1000);
    }

    // While the file cannot be written, every pass keeps the newest 1000
    // lines; the note counts all lines lost since the last successful write
    // and the latest failure note stays with it.
    void writerKeepsNewestWhileTheFileIsBlocked()
    {
        // The interval is so long that only the passes asked for below run.
        CLog::setWriterInterval(600000);
        SyncLog s;
        s.log.setDelayedWrite(true);
        const QString file = s.file(QStringLiteral("2012_09_15.log"));
        // A directory where the file should be: opening it fails for any user.
        QVERIFY(QDir().mkpath(file));
        // pass() runs one flush in the writer's thread and waits until it returns.
        auto *writer = new QLogThread(&s.log, 600000);
        const auto pass = [writer] { return QMetaObject::invokeMethod(writer, "flush", Qt::BlockingQueuedConnection); };
        // Each pass fails and keeps the newest 1000 lines. After round 0, 900 are kept; round 1
        // trims 1800 to 1000 (800 dropped); round 2 trims 1900 (900 more), 1700 in all. The queue
        // is empty after each pass because the writer holds what it took.
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 900; ++i)
                s.log.write(CLog::Misc, CLog::Info, QStringLiteral("held %1").arg(round * 900 + i));
            QVERIFY(pass());
            QVERIFY(s.log.queueIsEmpty());
        }
        // With the folder gone, held 2700 joins the 1000 kept lines and everything is written:
        // drop note, latest failure note, its blank line, then held 1700 through held 2700, 1004
        // lines.
        QVERIFY(QDir(file).removeRecursively());
        s.log.write(CLog::Misc, CLog::Info, QStringLiteral("held 2700"));
        QVERIFY(pass());
        const QStringList lines = readLogLines(file);
        QCOMPARE(lines.size(), 1004);
        QCOMPARE(
            lines.at(0),
            QStringLiteral("2012-09-15 18:56:47.000 Dropped 1700 lines (could not write to log file fast enough)"));
        QVERIFY2(lines.at(1).contains(QStringLiteral(" Unable to open log file (error code ")),
                 qPrintable(lines.at(1)));
        QCOMPARE(lines.at(2), QString());
        QVERIFY(lines.at(3).endsWith(QStringLiteral("] held 1700")));
        QVERIFY(lines.last().endsWith(QStringLiteral("] held 2700")));
        // Earlier failure notes are gone; only the latest remains.
        QCOMPARE(lines.filter(QStringLiteral("Unable to open log file")).size(), 1);
        delete writer;
        CLog::setWriterInterval(1000);
    }

    // A direct call queues a header without marking it logged, so the next
    // categorized line queues the header due for the file once more.
    void directHeaderCallLeavesTheFlagAlone()
    {
        SyncLog s;
        s.log.enableStartupInfo(true);
        QVERIFY(s.log.logStartupInfo());
        QVERIFY(!s.log.startupInfoLogged());
        QVERIFY(s.log.log(CLog::System, CLog::Info, QStringLiteral("first")));
        QVERIFY(s.log.startupInfoLogged());
        QVERIFY(s.log.log(CLog::System, CLog::Info, QStringLiteral("second")));
        const QStringList lines = readLogLines(s.file(QStringLiteral("2012_09_15.log")));
        // START comes from the direct call and LOGGING to from the first categorized line, once
        // each.
        QCOMPARE(lines.filter(QStringLiteral(" START logging to          : ")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral(" LOGGING to                : ")).size(), 1);
        // The file header comes before the first line written under it.
        QVERIFY(lines.indexOf(QRegularExpression(QStringLiteral(".* LOGGING to .*")))
                < lines.indexOf(QRegularExpression(QStringLiteral(".*\\] first"))));
    }

    // While the file cannot be written the header is still queued once.
    void headerQueuedOncePerFileWhileUnwritable()
    {
        SyncLog s;
        s.log.enableStartupInfo(true);
        QVERIFY(QDir().mkpath(s.file(QStringLiteral("2012_09_15.log"))));
        // The write fails because a folder sits where the file should be, yet the flag is set, so
        // the second line queues no header.
        QVERIFY(!s.log.log(CLog::System, CLog::Info, QStringLiteral("one")));
        QVERIFY(s.log.startupInfoLogged());
        QVERIFY(!s.log.log(CLog::System, CLog::Info, QStringLiteral("two")));
        const QStringList queue = s.log.takeQueue();
        // One START header and no LOGGING to header are queued.
        QCOMPARE(queue.filter(QStringLiteral("START logging")).size(), 1);
        QCOMPARE(queue.filter(QStringLiteral("LOGGING to")).size(), 0);
    }

    void writerStoppedFromItsOwnLoopIsDeletedSafely()
    {
        SyncLog s;
        s.log.setDelayedWrite(true);
        // Twenty rounds of quitting the writer from inside its own event loop and deleting it at
        // once; a hang or crash during stop would show here.
        for (int round = 0; round < 20; ++round) {
            auto *writer = new QLogThread(&s.log, 20);
            QVERIFY(QMetaObject::invokeMethod(writer, "quit", Qt::BlockingQueuedConnection));
            delete writer;
        }
    }

    void stopWritesLinesQueuedBeforeLoggingWasSwitchedOff_data()
    {
        QTest::addColumn<bool>("delayed");
        QTest::newRow("taken by the writer thread") << true;
        QTest::newRow("kept after a failed synchronous write") << false;
    }
    // Delayed: the write queues the line and returns true. Synchronous: a folder where the file
    // should be makes the write fail and keeps the line queued. In both cases the folder is then
    // removed and the level set to 0 before the log is destroyed at the block's end, and the
    // queued line must still reach the file.
    void stopWritesLinesQueuedBeforeLoggingWasSwitchedOff()
    {
        QFETCH(bool, delayed);
        // The long interval keeps a timer tick from writing the line before the log stops.
        CLog::setWriterInterval(60000);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("2012_09_15.log"));
        {
            CLog log;
            log.setClock([] { return QDateTime(QDate(2012, 9, 15), QTime(1, 2, 3)); });
            log.enableStartupInfo(false);
            log.setDelayedWrite(delayed);
            log.setPath(dir.path());
            log.setLevel(0xFFFFFFFF);
            if (!delayed)
                QVERIFY(QDir().mkpath(file));
            QCOMPARE(log.write(CLog::Misc, CLog::Info, QStringLiteral("queued")), delayed);
            QVERIFY(QDir(file).removeRecursively());
            log.setLevel(0);
        }
        CLog::setWriterInterval(1000);
        const QStringList lines = readLogLines(file);
        QVERIFY(!lines.isEmpty());
        QVERIFY(lines.last().endsWith(QStringLiteral(" queued")));
    }

    // A writer that hangs on its file for more than a second is terminated, and
    // the log can still be destroyed.
    void blockedWriterIsTerminatedAtStop()
    {
        // No timer tick during the test: the only pass is the one asked for below.
        CLog::setWriterInterval(600000);
        QTemporaryDir dir;
        // A pipe nobody reads: one pass writing more than it holds blocks for good.
        const QString file = dir.filePath(QStringLiteral("2012_09_15.log"));
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        {
            CLog log;
            log.setClock([] { return QDateTime(QDate(2012, 9, 15), QTime(1, 2, 3)); });
            log.setTextFormat(CLog::UTF8);
            log.setPath(dir.path());
            log.setLevel(0xFFFFFFFF);
            // About 2 MB, far beyond any pipe buffer, all queued before the pass.
            for (int i = 0; i < 1000; ++i)
                QVERIFY(log.write(CLog::Misc, CLog::Info, QString(2000, QLatin1Char('x'))));
            auto *writer = new QLogThread(&log, 600000);
            // Queued without waiting, because the pass blocks in its write.
            QVERIFY(QMetaObject::invokeMethod(writer, "flush", Qt::QueuedConnection));
            // The pass has taken the queue, so it holds the writer's mutex.
            QTRY_VERIFY_WITH_TIMEOUT(log.queueIsEmpty(), 10000);
            // ignoreMessage also fails the test if this warning is never printed while the writer
            // is deleted.
            QTest::ignoreMessage(QtWarningMsg, "Timeout locking mutex to stop QLogThread");
            delete writer;
        }
        CLog::setWriterInterval(1000);
    }

    // A writer whose loop does not come back within five seconds is
    // terminated, and says so as a warning: the log's tail may be lost.
    void stuckLoopIsTerminatedWithAWarning()
    {
        QTemporaryDir dir;
        // Opening a pipe nobody writes to blocks for good.
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("stuck")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        CLog log;
        auto *writer = new QLogThread(&log, 600000);
        // Set in the writer's thread just before the blocking open, so the test knows the loop is
        // stuck inside it.
        std::atomic<bool> stuck{false};
        QVERIFY(QMetaObject::invokeMethod(
            writer,
            [&stuck, fifo] {
                stuck = true;
                ::open(fifo.constData(), O_RDONLY);
            },
            Qt::QueuedConnection));
        QTRY_VERIFY_WITH_TIMEOUT(stuck, 5000);
        // Deleting must give up after the timeout and print exactly this warning.
        QTest::ignoreMessage(QtWarningMsg, "Timeout stopping QLogThread");
        delete writer;
    }

    // stored goes into the Logging group before loading. expected lists the keys read back
    // afterwards, and an invalid QVariant means the key must be gone. A fresh group is filled with
    // defaults: FilteringLevel is the mask in base 4, padded to 16 digits, so 0xFFFFFFFF is
    // sixteen 3s.
    void settings_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<bool>("delayed");
        const QString temp = QDir::toNativeSeparators(QDir::tempPath());
        QTest::newRow("fresh group is filled")
            << QVariantMap()
            << QVariantMap({{"Path", temp},
                            {"FilenameFormat", "yyyy'_'MM'_'dd'.log'"},
                            {"DateTimeFormat", "dd'/'MM'/'yyyy' 'hh':'mm':'ss'.'zzz"},
                            {"FilteringLevel", "3333333333333333"},
                            {"Encoding", "1"},
                            {"DelayedWrite", "yes"},
                            {"LogStartupInfo", "yes"},
                            {"LogThreadID", "yes"}})
            << 0xFFFFFFFFu << true;
        // Old key names are renamed and the old entries removed. Level 255 is 0xFF, which is 3333
        // in base 4, padded to 0000000000003333.
        QTest::newRow("older keys migrate") << QVariantMap({{"FileFormat", "'x'yyyy"},
                                                            {"DateFormat", "hh"},
                                                            {"Level", "255"},
                                                            {"TextFormat", "2"},
                                                            {"DelayedWrite", "0"}})
                                            << QVariantMap({{"FilenameFormat", "'x'yyyy"},
                                                            {"DateTimeFormat", "hh"},
                                                            {"FilteringLevel", "0000000000003333"},
                                                            {"Encoding", "2"},
                                                            {"DelayedWrite", "0"},
                                                            {"FileFormat", QVariant()},
                                                            {"DateFormat", QVariant()},
                                                            {"Level", QVariant()},
                                                            {"TextFormat", QVariant()}})
                                            << 0xFFu << false;
        // When both keys exist, FilteringLevel is used (base-4 "1" gives mask 1), and the old
        // Level key is left as it is.
        QTest::newRow("new key wins over old") << QVariantMap({{"FilteringLevel", "1"}, {"Level", "255"}})
                                               << QVariantMap({{"Level", "255"}}) << 1u << true;
        // A value holding any character that is not a base-4 digit falls back to the full mask.
        QTest::newRow("unreadable level takes the default")
            << QVariantMap({{"FilteringLevel", "12x"}}) << QVariantMap() << 0xFFFFFFFFu << true;
        QTest::newRow("letters take the default")
            << QVariantMap({{"FilteringLevel", "zzzz"}}) << QVariantMap() << 0xFFFFFFFFu << true;
        // DelayedWrite: yes, Enable, TRUE and 42 read as on; off, empty, 0 and 01 read as off.
        QTest::newRow("Enable") << QVariantMap({{"DelayedWrite", "Enable"}}) << QVariantMap() << 0xFFFFFFFFu << true;
        QTest::newRow("42") << QVariantMap({{"DelayedWrite", "42"}}) << QVariantMap() << 0xFFFFFFFFu << true;
        QTest::newRow("TRUE") << QVariantMap({{"DelayedWrite", "TRUE"}}) << QVariantMap() << 0xFFFFFFFFu << true;
        QTest::newRow("off") << QVariantMap({{"DelayedWrite", "off"}}) << QVariantMap() << 0xFFFFFFFFu << false;
        QTest::newRow("empty") << QVariantMap({{"DelayedWrite", ""}}) << QVariantMap() << 0xFFFFFFFFu << false;
        QTest::newRow("leading zero") << QVariantMap({{"DelayedWrite", "01"}}) << QVariantMap() << 0xFFFFFFFFu << false;
    }
    void settings()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QVariantMap, expected);
        QFETCH(quint32, mask);
        QFETCH(bool, delayed);
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Logging"));
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            settings.setValue(it.key(), it.value());
        CLog log;
        // Loading also writes the filled and migrated keys back, which the loop below checks.
        QVERIFY(log.fromSettings(&settings));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            if (it.value().isValid())
                QCOMPARE(settings.value(it.key()).toString(), it.value().toString());
            else
                QVERIFY2(!settings.contains(it.key()), qPrintable(it.key()));
        }
        QCOMPARE(log.level(), mask);
        QCOMPARE(log.delayedWrite(), delayed);
        // A null settings pointer is refused.
        QVERIFY(!log.fromSettings(nullptr));

        // Saving writes DelayedWrite as yes or no, and the mask as 16 base-4 digits, whatever form
        // was loaded.
        QSettings out(dir.filePath(QStringLiteral("o.ini")), QSettings::IniFormat);
        QVERIFY(log.toSettings(&out));
        QCOMPARE(out.value(QStringLiteral("DelayedWrite")).toString(),
                 delayed ? QStringLiteral("yes") : QStringLiteral("no"));
        QCOMPARE(out.value(QStringLiteral("FilteringLevel")).toString(),
                 QString::number(mask, 4).rightJustified(16, QLatin1Char('0')));
    }

    // A log folder that cannot take the log is said once on stderr, naming
    // the file and the reason, and the default folder takes its place.
    void unwritablePathFallsBack_data()
    {
        // reason is the part of the stderr line that explains the failure: the folder is not a
        // folder, the day's file is not a regular file, or the system's text for a read-only file
        // system.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a regular file") << "file"
                                        << "is not a folder";
        QTest::newRow("a FIFO") << "fifo"
                                << "is not a folder";
        QTest::newRow("a folder named like the day's file") << "day folder"
                                                            << "it is not a regular file";
        QTest::newRow("a FIFO named like the day's file") << "day fifo"
                                                          << "it is not a regular file";
        QTest::newRow("a read-only file system") << "read-only" << QString::fromLocal8Bit(strerror(EROFS));
    }

    void unwritablePathFallsBack()
    {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // This log has no fixed clock, so the day's file name comes from today's date.
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyy'_'MM'_'dd'.log'"));
        QString folder = dir.filePath(QStringLiteral("logs"));
        QScopedPointer<YFullDisk> readOnly;
        if (setup == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (setup == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(QFile::encodeName(folder).constData(), 0600) == 0);
        } else if (setup == QLatin1String("day folder")) {
            QVERIFY(QDir().mkpath(folder + QLatin1Char('/') + day));
        } else if (setup == QLatin1String("day fifo")) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::mkfifo(QFile::encodeName(folder + QLatin1Char('/') + day).constData(), 0600) == 0);
        } else {
            // The read-only row is skipped when YFullDisk reports a reason it cannot be set up
            // here.
            readOnly.reset(new YFullDisk(folder, 64, true));
            if (!readOnly->skipReason().isEmpty())
                QSKIP(qPrintable(readOnly->skipReason()));
        }
        QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Logging/Path"), folder);
        settings.setValue(QStringLiteral("Logging/DelayedWrite"), QStringLiteral("no"));
        settings.setValue(QStringLiteral("Logging/LogStartupInfo"), QStringLiteral("no"));
        // Path and switches are written with full keys, then the group is opened so fromSettings
        // reads inside Logging.
        settings.beginGroup(QStringLiteral("Logging"));

        // Capture starts before the log exists, so any message printed while loading is caught.
        StderrCapture stderrLines;
        CLog log;
        QVERIFY(log.fromSettings(&settings));
        QVERIFY(log.write(CLog::IO, CLog::Error, QStringLiteral("still logged")));
        QVERIFY(log.write(CLog::IO, CLog::Error, QStringLiteral("and again")));
        const QStringList lines = stderrLines.take();
        const QString fallback = QDir::tempPath() + QLatin1Char('/') + day;
        // Two writes give one stderr line: the problem is reported once.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QCoreApplication::applicationName()
                                          + QStringLiteral(": the log cannot be written to \"") + folder
                                          + QLatin1Char('/') + day + QStringLiteral("\": ")),
                 qPrintable(lines.first()));
        QVERIFY2(lines.first().contains(reason), qPrintable(lines.first()));
        QVERIFY2(lines.first().endsWith(QStringLiteral("; it goes to \"") + fallback + QStringLiteral("\" instead")),
                 qPrintable(lines.first()));
        // The fallback is the system temp folder plus the day's name, and both lines land there.
        QCOMPARE(log.currentFile(), fallback);
        QVERIFY(readLogLines(fallback).last().endsWith(QStringLiteral("and again")));
        // The fallback lies in the shared temp folder, outside QTemporaryDir, so it is removed by
        // hand.
        QFile::remove(fallback);
    }

    // A full disk never tears a line: what it let through of one goes, and
    // the line is written whole once there is room again.
    void fullDiskTearsNoLine()
    {
        SyncLog s;
        const QString folder = s.file(QStringLiteral("full"));
        YFullDisk disk(folder);
        if (!disk.skipReason().isEmpty())
            QSKIP(qPrintable(disk.skipReason()));
        s.log.setPath(folder);
        s.log.enableThreadIDLogging(false);
        const QString file = folder + QStringLiteral("/2012_09_15.log");
        // One line is written while there is room, then the disk is filled.
        QVERIFY(s.log.write(CLog::IO, CLog::Info, QStringLiteral("first")));
        QVERIFY(disk.fill());
        // Each longer than what is left of the file's last page.
        StderrCapture stderrLines;
        const QString line(3000, QLatin1Char('x'));
        for (int i = 0; i < 3; ++i)
            s.log.write(CLog::IO, CLog::Info, QString::number(i) + line);
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // After the failed writes the file still ends on a complete line break in its two-byte
        // encoding, so no partial line was left behind.
        QVERIFY(raw.readAll().endsWith(QByteArray("\r\0\n\0", 4)));
        raw.close();
        QVERIFY(disk.makeRoom());
        QVERIFY(s.log.write(CLog::IO, CLog::Info, QStringLiteral("last")));
        // Three failures are reported once on stderr.
        QCOMPARE(stderrLines.take().filter(QStringLiteral("the log cannot be written to")).size(), 1);
        QStringList written;
        // section(' ', 3) drops the date, time and type-level fields, so "<date> 18:56:47.000
        // (5-3) first" gives "first"; thread ids are off, so no bracket field sits in between.
        for (const QString &text : readLogLines(file)) {
            if (text.contains(QLatin1Char('x')) || text.endsWith(QStringLiteral("first"))
                || text.endsWith(QStringLiteral("last")))
                written << text.section(QLatin1Char(' '), 3);
        }
        // Every line arrives whole and in order once room is made.
        QCOMPARE(written, (QStringList{QStringLiteral("first"), QStringLiteral("0") + line, QStringLiteral("1") + line,
                                       QStringLiteral("2") + line, QStringLiteral("last")}));
    }

    void pathAndFormatCompareExactly()
    {
        CLog log;
        // The path is stored with a trailing slash.
        QVERIFY(log.setPath(QStringLiteral("/tmp/Logs")));
        QCOMPARE(log.path(), QStringLiteral("/tmp/Logs/"));
        QSignalSpy changed(&log, &CLog::fileChanged);
        // The same path with the slash already there is no change and emits nothing; a path that
        // differs only in letter case counts as a new one.
        QVERIFY(log.setPath(QStringLiteral("/tmp/Logs/")));
        QCOMPARE(changed.count(), 0);
        QVERIFY(log.setPath(QStringLiteral("/tmp/logs")));
        QCOMPARE(log.path(), QStringLiteral("/tmp/logs/"));
        QCOMPARE(changed.count(), 1);
        // File name formats are compared case-sensitively as well, so MM and mm are distinct.
        QVERIFY(log.setFileNameFormat(QStringLiteral("yyyy'_'MM")));
        QVERIFY(log.setFileNameFormat(QStringLiteral("yyyy'_'mm")));
        QCOMPARE(log.fileNameFormat(), QStringLiteral("yyyy'_'mm"));
    }
};

QTEST_GUILESS_MAIN(TstCLog)
#include "tst_clog.moc"
