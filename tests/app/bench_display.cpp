// bench_display: (a) a YDM peer's packet to the end of the new state's first
// paint, (b) processor time of the example layout against an empty one,
// (c) start-up to the first painted frame of a layout with 200 controls, and
// the threads the process holds when 10 of them show a watched text file,
// (d) layout reading, start-up and memory at 200, 2,000 and 20,000 controls,
// per control, and the ratio of the largest to the smallest.
// Usage: bench_display [seconds shown in (b), default 30]

#include "YConfigHandler.h"
#include "YDMReceiver.h"
#include "YDisplayControl.h"
#include "YVirtualControl.h"
#include "YLogCapture.h"
#include "YMainWindow.h"
#include "YScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

namespace {
// Temporary folder made in main; every layout, watched text file and settings file of a run is
// written under it.
QTemporaryDir *g_dir = nullptr;

// Removes settings.ini first so no value of an earlier case carries over. Listen port 0 lets the
// system choose the port, which latency() then asks the receiver for.
QSettings *settingsFor(const QString &layout)
{
    const QString file = g_dir->path() + "/settings.ini";
    QFile::remove(file);
    auto *settings = new QSettings(file, QSettings::IniFormat);
    settings->setValue("Global/ConfigFile", layout);
    settings->setValue("YDM/Listen", true);
    settings->setValue("YDM/ListenPort", 0);
    return settings;
}

// Control i in rows of 20 side by side.
QPoint gridPlace(int i)
{
    // Cells are 64x44 for controls of 60x40, leaving a 4-pixel gap; control 25 sits at (320, 44).
    return QPoint((i % 20) * 64, (i / 20) * 44);
}

// Control i spread over a 1280x720 screen, overlapping as a large layout does.
QPoint spreadPlace(int i)
{
    // Steps of 37 and 23 wrap within 1220x680, so a 60x40 control ends inside 1280x720; control 40
    // sits at (260, 240).
    return QPoint((i * 37) % 1220, (i * 23) % 680);
}

// The first `watching` controls show the text of a watched file in state A.
QString writeLayout(const QString &name, int controls, int watching = 0, QPoint (*place)(int) = gridPlace)
{
    // Each box starts in state A, shows B when YDM input 1 takes the value 1 and A again on 0; a
    // watched control gets a text element of type file inside A, and the file it names is written
    // beside the layout.
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<yemra application=\"YemraDisplay\" version=\"1.0\">\n"
        "<background color=\"#102040\" alpha=\"0xff\"/>\n";
    for (int i = 0; i < controls; ++i) {
        xml += QString("<box name=\"C%1\" left=\"%2\" top=\"%3\" width=\"60\" height=\"40\" default=\"A\">\n"
                       "<background color=\"#000000\" alpha=\"0xff\"/>\n"
                       "<state name=\"A\"><trigger ydm_input=\"1\" ydm_value=\"0\"/><background color=\"#d01010\" "
                       "alpha=\"0xff\"/>%4</state>\n"
                       "<state name=\"B\"><trigger ydm_input=\"1\" ydm_value=\"1\"/><background color=\"#10d010\" "
                       "alpha=\"0xff\"/></state>\n"
                       "</box>\n")
                   .arg(i)
                   .arg(place(i).x())
                   .arg(place(i).y())
                   .arg(i < watching
                            ? QString("<text type=\"file\" url=\"%1/watched%2.txt\">x</text>").arg(g_dir->path()).arg(i)
                            : QString())
                   .toUtf8();
        if (i < watching) {
            QFile text(QString("%1/watched%2.txt").arg(g_dir->path()).arg(i));
            text.open(QIODevice::WriteOnly);
            text.write("watched");
        }
    }
    xml += "</yemra>\n";
    const QString path = g_dir->path() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(xml);
    return path;
}

QByteArray ydmOutput(qint32 output, qint32 value)
{
    // Payload: the text CPacketIO, then the output number and its value, each a little-endian
    // 32-bit integer.
    QByteArray data("CPacketIO");
    char number[4];
    qToLittleEndian(output, number);
    data.append(number, 4);
    qToLittleEndian(value, number);
    data.append(number, 4);
    // Frame: fixed leading bytes, the payload length and the number 125 as little-endian 32-bit
    // integers, the payload, then fixed trailing bytes.
    QByteArray frame = QByteArray::fromHex("abefcdab");
    qToLittleEndian(qint32(data.size()), number);
    frame.append(number, 4);
    qToLittleEndian(qint32(125), number);
    frame.append(number, 4);
    return frame + data + QByteArray::fromHex("7e4fb6d2");
}

// Lets an event through its receiver from inside the filter, so that the
// moment its handling (a paint) ends is known.
class PaintEnd : public QObject
{
public:
    // Only events of this type sent to this object are timed; all others pass on untouched.
    QObject *target = nullptr;
    qint64 endedAt = -1;
    // endedAt is read from this clock, so it has to be set before a matching event arrives.
    QElapsedTimer *clock = nullptr;
    QEvent::Type type = QEvent::Paint;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != target || event->type() != type || m_inside)
            return false;
        // sendEvent runs through this filter again; the flag lets that inner pass reach the
        // receiver, so its handler has run to the end before the time is taken.
        m_inside = true;
        QCoreApplication::sendEvent(watched, event);
        m_inside = false;
        endedAt = clock->nsecsElapsed();
        // The event was handled above, so it is swallowed rather than delivered a second time.
        return true;
    }

private:
    bool m_inside = false;
};

bool waitUntil(const std::function<bool()> &done, int msec)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < msec)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User plus system time of the whole process, seconds and microseconds added separately.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void latency()
{
    YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(writeLayout("one.ydcf", 1)));
    YDisplayControl *control = window.displayControls().first();
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, window.receiver()->serverPort());
    if (!peer.waitForConnected(5000)) {
        std::printf("(a) no connection\n");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    PaintEnd ends;
    ends.clock = &clock;
    QVector<double> samples;
    // Even i shows B by sending value 1 and odd i shows A by sending 0, so every packet changes
    // the state.
    for (int i = 0; i < 500; ++i) {
        const QString next = i % 2 ? "A" : "B";
        QObject *widget = control->stateControl(next);
        // The filter sits on the widget of the state about to appear, so only its paint ends the
        // wait.
        widget->installEventFilter(&ends);
        ends.target = widget;
        ends.endedAt = -1;
        const qint64 sent = clock.nsecsElapsed();
        peer.write(ydmOutput(1, i % 2 ? 0 : 1));
        peer.flush();
        if (!waitUntil([&] { return ends.endedAt >= 0; }, 2000)) {
            std::printf("(a) switch %d never painted\n", i);
            return;
        }
        // From just before the write to the end of that paint, in ms.
        samples << (ends.endedAt - sent) / 1e6;
        widget->removeEventFilter(&ends);
    }
    std::sort(samples.begin(), samples.end());
    // With 500 sorted samples the median is element 250 and the 99th percentile element 495.
    std::printf("(a) YDM packet to the end of the new state's first paint, 500 switches: median %.3f ms, "
                "99th percentile %.3f ms (targets 16.7 and 33.3 ms)\n",
                samples.at(samples.size() / 2), samples.at(int(samples.size() * 0.99)));
}

double cpuPerSecond(const QString &layout, int seconds)
{
    YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(layout));
    // Lets the work queued during construction run before the processor time is counted.
    QCoreApplication::processEvents();
    const double start = cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuSeconds() - start) / seconds;
}

int threadCount()
{
    // One entry per thread of this process under /proc/self/task.
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

void startUp()
{
    const QString layout = writeLayout("many.ydcf", 200);
    QElapsedTimer clock;
    clock.start();
    PaintEnd ends;
    ends.clock = &clock;
    // The window is timed by its UpdateRequest events; endedAt counts from before construction, so
    // it includes making the window.
    ends.type = QEvent::UpdateRequest;
    qint64 constructed = 0;
    {
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(layout));
        constructed = clock.nsecsElapsed();
        window.installEventFilter(&ends);
        ends.target = &window;
        waitUntil([&] { return ends.endedAt >= 0; }, 10000);
        std::printf("(c) 200 controls: window made in %.1f ms, first frame painted after %.1f ms\n", constructed / 1e6,
                    ends.endedAt / 1e6);
    }
    {
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint,
                           settingsFor(writeLayout("watching.ydcf", 200, 10)));
        // Nothing ends this wait, so it just runs events for 500 ms, letting threads started after
        // construction appear in the count.
        waitUntil([] { return false; }, 500);
        std::printf("(c) 200 controls of which 10 watch a file: %d threads in the process\n", threadCount());
    }
}

// Memory in use by the allocator: unlike the resident size, it does not hide
// what a layout takes in memory that earlier cases freed.
qint64 allocatedKiB()
{
    // glibc: uordblks is memory allocated from the heap, hblkhd memory in blocks mapped on their
    // own.
    const struct mallinfo2 info = mallinfo2();
    return qint64((info.uordblks + info.hblkhd) / 1024);
}

// One row of (d): times in ms, memory as growth in KiB.
struct Scaling
{
    int controls = 0;
    double readMs = 0;
    double windowMs = 0;
    double frameMs = 0;
    qint64 memoryKiB = 0;
};

Scaling scaling(int controls)
{
    Scaling result;
    result.controls = controls;
    const QString layout = writeLayout(QString("spread%1.ydcf").arg(controls), controls, 0, spreadPlace);
    QElapsedTimer clock;
    clock.start();
    {
        // The handler lives only in this scope, so the read time includes freeing what it loaded.
        YConfigHandler handler{YDisplayConfig()};
        handler.load(layout);
    }
    result.readMs = clock.nsecsElapsed() / 1e6;
    // Taken after the read, so only what the window and its first frame hold is counted.
    const qint64 before = allocatedKiB();
    PaintEnd ends;
    ends.clock = &clock;
    ends.type = QEvent::UpdateRequest;
    // Restarted so the window and frame times start at construction.
    clock.restart();
    {
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(layout));
        result.windowMs = clock.nsecsElapsed() / 1e6;
        window.installEventFilter(&ends);
        ends.target = &window;
        // Up to ten minutes, for the 20,000-control case.
        waitUntil([&] { return ends.endedAt >= 0; }, 600000);
        result.frameMs = ends.endedAt / 1e6;
        // Measured while the window still exists.
        result.memoryKiB = allocatedKiB() - before;
    }
    // Runs deletions deferred during the window's teardown, so they do not inflate the next case's
    // starting figure.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

void layoutScaling()
{
    QVector<Scaling> results;
    for (int controls : {200, 2000, 20000}) {
        const Scaling s = scaling(controls);
        results << s;
        std::printf("(d) %5d controls: layout read in %.1f ms, window made in %.1f ms, first frame after %.1f ms, "
                    "%lld KiB more memory in use; per control %.1f us read, %.1f us made, %.1f us to the first frame, "
                    "%.1f KiB\n",
                    s.controls, s.readMs, s.windowMs, s.frameMs, s.memoryKiB, s.readMs * 1000 / s.controls,
                    s.windowMs * 1000 / s.controls, s.frameMs * 1000 / s.controls, double(s.memoryKiB) / s.controls);
    }
    const Scaling &small = results.first();
    const Scaling &large = results.last();
    // Per-control cost at the largest size over that at the smallest: 20 ms for 200 and 2,000 ms
    // for 20,000 are 0.1 ms each, a ratio of 1.00. The 1e-9 floor keeps a zero small-case value
    // from dividing by zero.
    const auto ratio = [&](double a, double b) { return (b / large.controls) / std::max(1e-9, a / small.controls); };
    std::printf("(d) cost per control at %d against %d controls: read %.2f, window %.2f, first frame %.2f, memory %.2f "
                "(1.00 is linear)\n",
                large.controls, small.controls, ratio(small.readMs, large.readMs),
                ratio(small.windowMs, large.windowMs), ratio(small.frameMs, large.frameMs),
                ratio(double(small.memoryKiB), double(large.memoryKiB)));
}
}

int main(int argc, char **argv)
{
    // Off-screen unless the caller chose a platform, so the bench runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // A non-numeric or zero argument gives atoi 0, raised to 1.
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    QTemporaryDir dir;
    g_dir = &dir;
    // Per-user settings the program writes land in the temporary folder instead of the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));
    // Both live for the whole run, around every case.
    YLogCapture log;
    YScriptedPrompter prompter;

    latency();
    const double example = cpuPerSecond(QStringLiteral(YD_EXAMPLE_LAYOUT), seconds);
    // An empty layout name gives the baseline the example layout is compared with.
    const double empty = cpuPerSecond(QString(), seconds);
    std::printf("(b) processor time per second shown, %d s each: example layout %.4f s, empty layout %.4f s, "
                "ratio %.2f\n",
                seconds, example, empty, empty > 0 ? example / empty : 0.0);
    startUp();
    layoutScaling();
    return 0;
}
