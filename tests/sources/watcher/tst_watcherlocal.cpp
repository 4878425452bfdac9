#include "SignalRecorder.h"
#include "YFSNotifier.h"
#include "YFSWatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <stdio.h>

namespace {

const int kPollMs = 200;

// Used by the scenarios of notification alone.
#ifndef POLLED
int countEntries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

QList<QtMsgType> g_messages;
void collectMessages(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_messages << type;
}
#endif

} // namespace

// Local files and directories, checked by polling and by notification alone.
class TstWatcherLocal : public QObject
{
    Q_OBJECT

private:
    QString m_dir;
    std::unique_ptr<QTemporaryDir> m_temp;

    QString at(const QString &relative) const { return m_dir + '/' + relative; }

    void write(const QString &relative, const QByteArray &data, QIODevice::OpenMode mode)
    {
        QFile f(at(relative));
        QVERIFY(f.open(mode));
        QCOMPARE(f.write(data), qint64(data.size()));
    }

    // One step of a scenario: "file p" (written aside and renamed in, so no
    // check sees it half written), "append p", "rm p", "mkdir p", "rmdir p",
    // "mv a b", "swap a b" (atomic exchange), "replace p" (write aside,
    // rename over) or "pause".
    void apply(const QString &op)
    {
        const QStringList w = op.split(' ');
        const QString &verb = w.at(0);
        if (verb == "file") {
            write(".staging", "x", QIODevice::WriteOnly | QIODevice::Truncate);
            QVERIFY(::rename(QFile::encodeName(at(".staging")), QFile::encodeName(at(w.at(1)))) == 0);
        } else if (verb == "swap") {
            QVERIFY(::renameat2(AT_FDCWD, QFile::encodeName(at(w.at(1))), AT_FDCWD, QFile::encodeName(at(w.at(2))),
                                RENAME_EXCHANGE)
                    == 0);
        } else if (verb == "append") {
            write(w.at(1), "more", QIODevice::Append);
        } else if (verb == "rm") {
            QVERIFY(QFile::remove(at(w.at(1))));
        } else if (verb == "mkdir") {
            QVERIFY(QDir().mkdir(at(w.at(1))));
        } else if (verb == "rmdir") {
            QVERIFY(QDir().rmdir(at(w.at(1))));
        } else if (verb == "mv") {
            QVERIFY(::rename(QFile::encodeName(at(w.at(1))), QFile::encodeName(at(w.at(2)))) == 0);
        } else if (verb == "replace") {
            const QByteArray data(int(QFileInfo(at(w.at(1))).size()) + 7, 'r');
            write(w.at(1) + ".new", data, QIODevice::WriteOnly);
            QVERIFY(::rename(QFile::encodeName(at(w.at(1) + ".new")), QFile::encodeName(at(w.at(1)))) == 0);
        } else if (verb == "pause") {
            QTest::qWait(3 * kPollMs);
        } else {
            QFAIL(qPrintable("unknown step " + op));
        }
    }

    QStringList absolute(const QStringList &expected) const
    {
        QStringList out;
        for (const QString &e : expected)
            out << e.section(' ', 0, 0) + ' ' + at(e.section(' ', 1));
        return out;
    }

private slots:
    void init()
    {
        m_temp.reset(new QTemporaryDir);
        QVERIFY(m_temp->isValid());
        m_dir = m_temp->path();
    }

    void scenarios_data()
    {
        QTest::addColumn<uint>("interval");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QStringList>("expected");

        struct Row
        {
            const char *name;
            QStringList setup, ops, polled, notified; // {"-"}: not run that way
        };
        const QStringList skip{"-"};
        const QList<Row> rows = {
            {"untouched file", {"file w"}, {}, {}, {}},
            {"file changed", {"file w"}, {"append w"}, {"fileChanged w"}, {"fileChanged w"}},
            {"file removed", {"file w"}, {"rm w"}, {"fileRemoved w"}, {"fileRemoved w"}},
            // Without polling nobody looks at a path that does not exist.
            {"missing path created", {}, {"file w"}, {"fileAdded w"}, {}},
            {"file removed and created again",
             {"file w"},
             {"rm w", "pause", "file w"},
             {"fileRemoved w", "fileAdded w"},
             skip},
            {"atomic replace twice",
             {"file w"},
             {"replace w", "pause", "replace w"},
             {"fileChanged w", "fileChanged w"},
             {"fileChanged w", "fileChanged w"}},
            {"file replaced by a directory",
             {"file w", "mkdir t", "file t/x"},
             {"swap t w"},
             {"fileRemoved w", "directoryChanged w", "entryAdded w/x"},
             {"fileRemoved w", "directoryChanged w", "entryAdded w/x"}},
            // The notifier does not report a directory that is moved away.
            {"directory replaced by a file",
             {"mkdir w", "file w/x", "file w/y", "file t"},
             {"swap t w"},
             {"directoryRemoved w", "fileChanged w", "entryRemoved w/x", "entryRemoved w/y"},
             {}},
            {"entry added",
             {"mkdir w"},
             {"file w/x"},
             {"directoryChanged w", "entryAdded w/x"},
             {"directoryChanged w", "entryAdded w/x"}},
            {"entry removed",
             {"mkdir w", "file w/x", "file w/y"},
             {"rm w/x"},
             {"directoryChanged w", "entryRemoved w/x"},
             {"directoryChanged w", "entryRemoved w/x"}},
            {"entry changed", {"mkdir w", "file w/x"}, {"append w/x"}, {"entryChanged w/x"}, {}},
            {"directory moved away",
             {"mkdir w", "file w/x"},
             {"mv w old"},
             {"directoryRemoved w", "entryRemoved w/x"},
             {}},
            {"directory emptied and removed",
             {"mkdir w", "file w/x"},
             {"rm w/x", "pause", "rmdir w"},
             {"directoryChanged w", "entryRemoved w/x", "directoryRemoved w"},
             {"directoryChanged w", "entryRemoved w/x", "directoryRemoved w"}},
            {"missing directory created", {}, {"mkdir w"}, {"directoryAdded w"}, {}},
        };
        for (const Row &row : rows) {
#ifdef POLLED
            if (row.polled != skip)
                QTest::addRow("%s, polled", row.name) << uint(kPollMs) << row.setup << row.ops << row.polled;
#else
            if (row.notified != skip)
                QTest::addRow("%s, notified", row.name) << 0u << row.setup << row.ops << row.notified;
#endif
        }
    }

    void scenarios()
    {
        QFETCH(uint, interval);
        QFETCH(QStringList, setup);
        QFETCH(QStringList, ops);
        QFETCH(QStringList, expected);

        for (const QString &op : setup)
            apply(op);
        YFSWatcher watcher(interval);
        SignalRecorder recorder(&watcher);
        watcher.addPath(at("w"));
        QVERIFY(watcher.contains(at("w")));
        // The system follows a path that exists from a moment after it was
        // added; a missing one is looked for once a second.
        if (QFileInfo::exists(at("w")))
            QTRY_VERIFY_WITH_TIMEOUT(YFSNotifier::instance()->watches(at("w")), 5000);
        for (const QString &op : ops)
            apply(op);
        const QStringList want = absolute(expected);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.primary(), want, 5000);
        QTest::qWait(3 * kPollMs);
        QCOMPARE(recorder.primary(), want);
    }

#ifdef POLLED
    void pollsEveryEntryEachInterval_data()
    {
        QTest::addColumn<int>("files");
        QTest::newRow("a few files") << 5;
        // Probing these takes long enough for the last ones to fall due
        // after the first of the next round.
        QTest::newRow("many files") << 400;
    }

    void pollsEveryEntryEachInterval()
    {
        QFETCH(int, files);
        const uint interval = 300;
        QStringList paths;
        for (int i = 0; i < files; ++i) {
            apply(QStringLiteral("file f%1").arg(i));
            paths << at(QStringLiteral("f%1").arg(i));
        }
        YFSWatcher watcher(interval);
        watcher.addPaths(paths);
        // Paths added a little after the first wait a round; from then on
        // every entry is polled once per interval, so none stays overdue for
        // long: one left for the round after would be a whole interval late.
        QTest::qWait(2 * interval);
        qint64 worst = 0;
        QElapsedTimer sampling;
        sampling.start();
        while (sampling.elapsed() < 6 * interval) {
            QTest::qWait(interval / 7);
            const QDateTime now = QDateTime::currentDateTimeUtc();
            for (const QString &path : paths)
                worst = qMax(worst, watcher.entry(path).nextCheck.msecsTo(now));
        }
        QVERIFY2(worst < 2 * interval / 3, qPrintable(QStringLiteral("overdue by %1 ms").arg(worst)));
    }
#else
    void relaysInOrder()
    {
        apply("file w");
        YFSWatcher watcher(kPollMs);
        SignalRecorder recorder(&watcher);
        watcher.addPath(at("w"));
        apply("rm w");
        const QStringList want = absolute({"fileRemoved w", "localRemoved w", "anyFileRemoved w", "anyRemoved w"});
        QTRY_COMPARE_WITH_TIMEOUT(recorder.all(), want, 5000);
        recorder.clear();
        apply("mkdir w");
        apply("file w/x");
        const QStringList added = absolute({"directoryAdded w", "entryAdded w/x", "localAdded w", "anyDirectoryAdded w",
                                            "localAdded w/x", "anyEntryAdded w/x", "anyAdded w", "anyAdded w/x"});
        QTRY_COMPARE_WITH_TIMEOUT(recorder.all(), added, 5000);
    }

    void reportContents()
    {
        apply("mkdir w");
        apply("file w/b");
        apply("file w/A");
        YFSWatcher watcher(0);
        SignalRecorder recorder(&watcher);
        watcher.addPath(at("w"), true);
        // Children come in listing order, names sorted ignoring case.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.primary(), absolute({"entryAdded w/A", "entryAdded w/b"}), 5000);
        QCOMPARE(watcher.entry(at("w")).size, qint64(4));
    }

    void addAndRemove()
    {
        apply("file w");
        apply("mkdir d");
        YFSWatcher watcher(kPollMs);
        SignalRecorder recorder(&watcher);
        watcher.addPath(QString());
        watcher.addPath(QUrl::fromLocalFile(at("w")).toString());
        watcher.addPath(at("w"));
        watcher.addPath(at("d"));
        QCOMPARE(watcher.pathList(), QStringList({at("w"), at("d")}));
        QVERIFY(watcher.contains("file://" + at("w")));
        // Added twice (as a "file" URL and by its path), the file is removed
        // by the second removal. A removed path stays removed, also with
        // notifications still on their way. (A change made before the removal
        // may still be reported by a check that had already begun.)
        watcher.removePath(at("w"));
        QVERIFY(watcher.contains(at("w")));
        watcher.removePath(at("w"));
        QVERIFY(!watcher.contains(at("w")));
        apply("append w");
        watcher.clear();
        apply("file d/x");
        QVERIFY(watcher.pathList().isEmpty());
        QTest::qWait(4 * kPollMs);
        QVERIFY(watcher.pathList().isEmpty());
        QCOMPARE(recorder.all(), QStringList());
        watcher.setPathList({at("d")});
        QCOMPARE(watcher.property("pathList").toStringList(), QStringList{at("d")});
    }

    void startAndStopMany()
    {
        apply("file w");
        const int threadsBefore = countEntries("/proc/self/task");
        const int filesBefore = countEntries("/proc/self/fd");
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectMessages);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 200; ++i) {
            auto *watcher = new YFSWatcher(3000);
            watcher->addPath(at("w"));
            if (i % 2)
                QCoreApplication::processEvents();
            delete watcher;
        }
        qInstallMessageHandler(previous);
        QVERIFY2(timer.elapsed() < 20000, "stopping a watcher must not wait for its time limit");
        QCOMPARE(g_messages.size(), 0);
        // A finished thread may linger in the kernel for a moment after its last wait.
        QTRY_COMPARE_WITH_TIMEOUT(countEntries("/proc/self/task"), threadsBefore, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(countEntries("/proc/self/fd"), filesBefore, 5000);
    }
#endif
};

QTEST_GUILESS_MAIN(TstWatcherLocal)

#include "tst_watcherlocal.moc"
