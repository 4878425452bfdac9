#include "YFSNotifier.h"
#include "YFSWatcher.h"
#include "YLogCapture.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <vector>

namespace {

int countInotifyInstances()
{
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (QFile::symLinkTarget(fds.filePath(fd)).contains(QLatin1String("inotify")))
            ++count;
    }
    return count;
}

int countThreads()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// A finished thread may linger in the kernel for a moment after its last wait.
int settledThreads()
{
    int count = countThreads();
    for (int i = 0; i < 50; ++i) {
        QTest::qWait(100);
        const int now = countThreads();
        if (now == count)
            break;
        count = now;
    }
    return count;
}

// Whether the process's notifier follows the path: it takes a path up a
// moment after a watcher holds it, and lets it go the same way.
bool watched(const QString &path)
{
    return YFSNotifier::instance()->watches(path);
}

void append(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::Append))
        f.write("x");
}

} // namespace

// Every watcher shares the one change notifier of the process. The watchers
// here do not poll (local interval 0): whatever they report came through it.
class TstWatcherShared : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_temp;

    QString file(const QString &name)
    {
        const QString path = m_temp.filePath(name);
        append(path);
        return path;
    }

private slots:
    // First, while the process has no notifier yet: a watcher of URLs alone
    // never starts one, also not when it goes.
    void urlWatcherLeavesTheNotifierAlone()
    {
        QCOMPARE(countInotifyInstances(), 0);
        {
            YFSWatcher watcher(0);
            const QString refused = QStringLiteral("http://127.0.0.1:1/page");
            watcher.addPath(refused);
            QTRY_VERIFY_WITH_TIMEOUT(watcher.contains(refused), 10000);
        }
        QCOMPARE(countInotifyInstances(), 0);
    }

    // More watchers than a user may open notification instances by default.
    void manyWatchersEachSeeTheirOwnFile()
    {
        const int count = 150;
        std::vector<std::unique_ptr<YFSWatcher>> watchers;
        QSet<QString> seen;
        // Reports still queued when the test ends go with it, not into the next test.
        QObject context;
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            paths << file(QStringLiteral("own%1").arg(i));
            watchers.push_back(std::make_unique<YFSWatcher>(0));
            YFSWatcher *watcher = watchers.back().get();
            connect(watcher, &YFSWatcher::anyChanged, &context, [&seen, i, watcher](const QString &path) {
                // Each hears only of its own file.
                QCOMPARE(watcher->pathList(), QStringList{path});
                seen.insert(QString::number(i) + QLatin1Char(' ') + path);
            });
            watcher->addPath(paths.last());
        }
        QCOMPARE(countInotifyInstances(), 1);
        for (const QString &path : paths)
            QTRY_VERIFY_WITH_TIMEOUT(watched(path), 5000);
        for (const QString &path : paths)
            append(path);
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), count, 10000);
        for (int i = 0; i < count; ++i)
            QVERIFY(seen.contains(QString::number(i) + QLatin1Char(' ') + paths.at(i)));
    }

    // A file held by two watchers is reported to both, and stays notified
    // for the one left when the other goes.
    void sharedFileReachesEveryHolder()
    {
        const QString path = file(QStringLiteral("shared"));
        auto first = std::make_unique<YFSWatcher>(0);
        YFSWatcher second(0);
        int firstChanges = 0;
        int secondChanges = 0;
        QObject context;
        connect(first.get(), &YFSWatcher::fileChanged, &context, [&firstChanges] { ++firstChanges; });
        connect(&second, &YFSWatcher::fileChanged, &context, [&secondChanges] { ++secondChanges; });
        first->addPath(path);
        second.addPath(path);
        QTRY_VERIFY_WITH_TIMEOUT(watched(path), 5000);
        append(path);
        QTRY_VERIFY_WITH_TIMEOUT(firstChanges == 1 && secondChanges == 1, 5000);

        // Gone, the first no longer holds the path, which the second keeps followed.
        first.reset();
        QVERIFY(watched(path));
        append(path);
        QTRY_COMPARE_WITH_TIMEOUT(secondChanges, 2, 5000);

        // Removed by its last holder: nothing reports it any more.
        second.removePath(path);
        QTRY_VERIFY_WITH_TIMEOUT(!watched(path), 5000);
        append(path);
        QTest::qWait(300);
        QCOMPARE(secondChanges, 2);
    }

    // A path added twice (in two spellings) stays watched, and notified,
    // until it was removed twice.
    void pathHeldUntilItsLastHolderLetsGo()
    {
        const QString path = file(QStringLiteral("held"));
        YFSWatcher watcher(0);
        int changes = 0;
        QObject context;
        connect(&watcher, &YFSWatcher::fileChanged, &context, [&changes] { ++changes; });
        watcher.addPath(path);
        watcher.addPath(QUrl::fromLocalFile(path).toString());
        watcher.removePath(path);
        QVERIFY(watcher.contains(path));
        QTRY_VERIFY_WITH_TIMEOUT(watched(path), 5000);
        append(path);
        QTRY_COMPARE_WITH_TIMEOUT(changes, 1, 5000);

        watcher.removePath(QUrl::fromLocalFile(path).toString());
        QVERIFY(!watcher.contains(path));
        QTRY_VERIFY_WITH_TIMEOUT(!watched(path), 5000);
        append(path);
        QTest::qWait(300);
        QCOMPARE(changes, 1);

        // Clearing drops a path however often it was added.
        watcher.addPath(path);
        watcher.addPath(path);
        watcher.clear();
        QVERIFY(watcher.pathList().isEmpty());
        watcher.addPath(path);
        watcher.removePath(path);
        QVERIFY(!watcher.contains(path));
    }

    // A path removed while a change of it is on its way: the late report is
    // dropped without a word in the log.
    void removedWithAChangeOnItsWayIsQuiet()
    {
        const QString path = file(QStringLiteral("race"));
        YLogCapture log;
        // Hears of the change together with the other: its report says that
        // the other's is on its way.
        YFSWatcher witness(0);
        YFSWatcher racing(0);
        int witnessed = 0;
        QObject context;
        connect(&witness, &YFSWatcher::fileChanged, &context, [&witnessed] { ++witnessed; });
        witness.addPath(path);
        racing.addPath(path);
        QTRY_VERIFY_WITH_TIMEOUT(watched(path), 5000);
        // The racing watcher's thread is held, so that the change waits in its queue.
        QSemaphore held;
        QSemaphore gate;
        QVERIFY(QMetaObject::invokeMethod(
            &racing,
            [&held, &gate] {
                held.release();
                gate.acquire();
            },
            Qt::QueuedConnection));
        QVERIFY(held.tryAcquire(1, 5000));
        append(path);
        QTRY_COMPARE_WITH_TIMEOUT(witnessed, 1, 5000);
        racing.removePath(path);
        gate.release();
        QVERIFY(QMetaObject::invokeMethod(
            &racing, [] {}, Qt::BlockingQueuedConnection));
        QCOMPARE(log.messages(CLog::Library, CLog::Error), QStringList());
    }

    // Watchers destroyed while changes for them are on their way.
    void destroyedWithChangesInFlight()
    {
        const QString path = file(QStringLiteral("busy"));
        YFSWatcher survivor(0);
        int survivorChanges = 0;
        QObject context;
        connect(&survivor, &YFSWatcher::fileChanged, &context, [&survivorChanges] { ++survivorChanges; });
        survivor.addPath(path);
        for (int i = 0; i < 60; ++i) {
            auto watcher = std::make_unique<YFSWatcher>(0);
            connect(watcher.get(), &YFSWatcher::anyChanged, this, [] {});
            watcher->addPath(path);
            for (int j = 0; j <= i % 4; ++j)
                append(path);
            if (i % 3 == 0)
                QCoreApplication::processEvents();
            if (i % 5 == 0)
                QThread::usleep(200 * (i % 7));
        }
        const int before = survivorChanges;
        QTRY_VERIFY_WITH_TIMEOUT(watched(path), 5000);
        append(path);
        QTRY_VERIFY_WITH_TIMEOUT(survivorChanges > before, 5000);
    }

    // A watcher starts its thread with its first path; one that never
    // watched anything goes at once.
    void threadStartsWithTheFirstPath()
    {
        const QString path = file(QStringLiteral("lazy"));
        {
            YFSWatcher warmUp(0);
            warmUp.addPath(path);
        }
        const int threads = settledThreads();
        std::vector<std::unique_ptr<YFSWatcher>> idle;
        for (int i = 0; i < 50; ++i)
            idle.push_back(std::make_unique<YFSWatcher>(3000));
        QCOMPARE(countThreads(), threads);
        idle.front()->addPath(path);
        QCOMPARE(countThreads(), threads + 1);
        QElapsedTimer clock;
        clock.start();
        idle.clear();
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(countThreads(), threads, 5000);
    }
};

QTEST_GUILESS_MAIN(TstWatcherShared)

#include "tst_watchershared.moc"
