// Measures the watcher: the time from a file's change to its signal, the
// processor time while nothing changes, and the memory per watcher.
// Usage: bench_watcher [idle seconds, default 20]

#include "YFSWatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace {

double cpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

qint64 residentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * 4096;
}

// Runs the event loop; QTest::qWait would add its own 10 ms slices to every delay.
void spin(int msecs)
{
    QEventLoop loop;
    QTimer::singleShot(msecs, &loop, &QEventLoop::quit);
    loop.exec();
}

void touch(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::Append);
    f.write("x");
}

// Waits for each change's anyChanged and keeps the delays.
class LatencyProbe : public QObject
{
public:
    QHash<QString, qint64> started;
    std::vector<double> delays;
    QElapsedTimer clock;

    LatencyProbe() { clock.start(); }
    void watch(YFSWatcher *watcher)
    {
        connect(watcher, &YFSWatcher::anyChanged, this, [this](const QString &path) {
            const auto it = started.find(path);
            if (it == started.end())
                return;
            delays.push_back((clock.nsecsElapsed() - it.value()) / 1e6);
            started.erase(it);
        });
    }
    void change(const QString &path)
    {
        started.insert(path, clock.nsecsElapsed());
        touch(path);
    }
};

void measureLatency(const char *title, const QStringList &files, LatencyProbe &probe, int changes)
{
    probe.delays.clear();
    for (int i = 0; i < changes; ++i) {
        QString path;
        do
            path = files.at(QRandomGenerator::global()->bounded(files.size()));
        while (probe.started.contains(path));
        probe.change(path);
        spin(20);
    }
    QElapsedTimer wait;
    wait.start();
    while (!probe.started.isEmpty() && wait.elapsed() < 10000)
        spin(50);
    std::vector<double> d = probe.delays;
    std::sort(d.begin(), d.end());
    if (d.empty()) {
        printf("%s: no signal arrived\n", title);
        return;
    }
    printf("%s: %zu of %d changes signalled, median %.2f ms, 99th percentile %.2f ms\n", title, d.size(), changes,
           d[d.size() / 2], d[std::min(d.size() - 1, d.size() * 99 / 100)]);
}

// Nothing changes: every watcher keeps polling its files.
void measureIdle(const char *title, int seconds)
{
    const double cpu0 = cpuSeconds();
    spin(seconds * 1000);
    const double cpu = cpuSeconds() - cpu0;
    printf("idle: %.2f s processor time per minute for %s (measured over %d s)\n", cpu * 60.0 / seconds, title,
           seconds);
}

QStringList makeFiles(const QString &dir, int count)
{
    QDir().mkpath(dir);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        files << dir + QStringLiteral("/f%1.txt").arg(i);
        touch(files.last());
    }
    return files;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int idleSeconds = argc > 1 ? atoi(argv[1]) : 20;
    QTemporaryDir temp;

    // One watcher with 1,000 files.
    const QStringList big = makeFiles(temp.filePath("big"), 1000);
    LatencyProbe probe;
    auto single = std::make_unique<YFSWatcher>(3000);
    probe.watch(single.get());
    single->addPaths(big);
    spin(500);
    measureLatency("1 watcher x 1000 files", big, probe, 200);
    measureIdle("1 watcher and 1,000 files", idleSeconds);

    // 300 watchers with 5 files each: more than the notification instances a
    // user may open by default.
    std::vector<std::unique_ptr<YFSWatcher>> many;
    QStringList small;
    const qint64 before = residentBytes();
    const int watchers = 300;
    for (int w = 0; w < watchers; ++w) {
        const QStringList files = makeFiles(temp.filePath(QStringLiteral("w%1").arg(w)), 5);
        many.push_back(std::make_unique<YFSWatcher>(3000));
        probe.watch(many.back().get());
        many.back()->addPaths(files);
        small << files;
    }
    spin(1000);
    const qint64 after = residentBytes();
    printf("memory: %.1f KiB resident per watcher with 5 files\n", (after - before) / watchers / 1024.0);
    measureLatency("300 watchers x 5 files", small, probe, 200);

    // Back to 201 watchers and 2,000 files for the idle cost.
    many.resize(200);
    spin(1000);
    measureIdle("201 watchers and 2,000 files", idleSeconds);
    return 0;
}
