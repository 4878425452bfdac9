// Processor time of shown text, clock and timer states against an empty
// shown state in the same run, and the frame-time jitter of a ticker.
// Run under the offscreen platform: QT_QPA_PLATFORM=offscreen bench_text [seconds [only]]
// where only is one of empty, tick, ticker, clock, timer, studio, example
// (for profiling one case).
// "tick" is the empty state with a bare 91 ms timer: the clock and the timer
// tick at that rate, so it is their floor.
// "studio" runs the example's ticker (120 px/s) in the display's own
// window against its floors: blitting one cached image of that size at the
// ticker's update interval into an image, and in the same window. "example"
// runs the example layout without its video in the display's window. Under
// xvfb-run with QT_QPA_PLATFORM=xcb both take the real X path.
// "xserver" runs the real program on the example's ticker alone, each run on
// a virtual X server of its own (Xvfb), and gives the processor time of the
// program and of the X server, with the update interval the program uses;
// with the path of another build of the program as third argument
// (bench_text 15 xserver /tmp/base/build/app/yemradisplay) it runs that
// build ("before") and this one ("after") side by side, three rounds, and
// gives their ratio.

#include "YDigitalClockControl.h"
#include "YFakeStateHost.h"
#include "YLogCapture.h"
#include "YMainWindow.h"
#include "YScriptedPrompter.h"
#include "YTextControl.h"
#include "YTimerControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeLine>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

double processCpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

YStateConfig textState(const QString &text, int scroll, int speed)
{
    YStateConfig state(QStringLiteral("S"));
    state.text().setType(text.isNull() ? YTextConfig::None : YTextConfig::Static);
    state.text().setText(text);
    state.text().setScroll(scroll);
    state.text().setSpeed(speed);
    state.text().setColor(Qt::yellow);
    state.background().setColor(Qt::darkBlue);
    return state;
}

YFontConfig font(int size = 40)
{
    YFontConfig f;
    f.setName(QStringLiteral("DejaVu Sans"));
    f.setSize(size);
    return f;
}

// Processor seconds per second of wall time while the event loop runs,
// after half a second to settle.
double measureRunning(int seconds)
{
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = processCpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return (processCpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9);
}

// Shows the state made by make for the given time and returns the processor
// seconds used per second of wall time.
double measure(const std::function<YVirtualControl *()> &make, int seconds,
               const std::function<void(YVirtualControl *)> &started = {})
{
    YVirtualControl *state = make();
    state->setActive(true, true);
    if (started)
        started(state);
    const double cpu = measureRunning(seconds);
    state->setActive(false, false);
    delete state;
    QCoreApplication::processEvents();
    return cpu;
}

// The example layout with only the named boxes (all when empty) and without
// its video state, the box that held it showing its still.
QString exampleLayout(const QTemporaryDir &dir, const QString &name, const QStringList &boxes)
{
    QFile example(QStringLiteral(YD_EXAMPLE_LAYOUT));
    example.open(QIODevice::ReadOnly);
    QString xml = QString::fromUtf8(example.readAll());
    xml.remove(QRegularExpression(QStringLiteral("<state name=\"Loop\">.*?</state>\\s*"),
                                  QRegularExpression::DotMatchesEverythingOption));
    xml.replace(QStringLiteral("default=\"Loop\""), QStringLiteral("default=\"Still\""));
    if (!boxes.isEmpty()) {
        QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("<box name=\"([^\"]*)\".*?</box>\\s*"),
                                                                QRegularExpression::DotMatchesEverythingOption)
                                                 .globalMatch(xml);
        QString kept;
        while (it.hasNext()) {
            const QRegularExpressionMatch box = it.next();
            if (boxes.contains(box.captured(1)))
                kept += box.captured(0);
        }
        const int first = xml.indexOf(QStringLiteral("<box "));
        xml = xml.left(first) + kept + QStringLiteral("</yemra>\n");
    }
    const QString path = dir.filePath(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(xml.toUtf8());
    return path;
}

// The display's window on a layout, placed like the example on a 1280 x 720
// screen whatever the platform's screen is.
struct Display
{
    Display(const QTemporaryDir &dir, const QString &layout)
        : settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
    {
        settings.clear();
        settings.setValue(QStringLiteral("Global/ConfigFile"), layout);
        window = new YMainWindow(nullptr, Qt::Window | Qt::FramelessWindowHint, &settings);
        window->setWindowState(Qt::WindowNoState);
        window->setGeometry(0, 0, 1280, 720);
    }
    ~Display() { delete window; }

    QSettings settings;
    YMainWindow *window = nullptr;
};

// Processor seconds per second of blitting one cached image of the size
// into another every interval: the least any scrolling text of that size
// costs, without the window.
double measureBlits(const QSize &size, int interval, int seconds)
{
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    QImage source(size, QImage::Format_RGB32);
    source.fill(Qt::darkBlue);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { QPainter(&target).drawImage(0, 0, source); });
    timer.start(interval);
    return measureRunning(seconds);
}

// Blits one cached image of its size every interval: what any scrolling text
// of that size costs at the least.
class BlitFloor : public QWidget
{
public:
    BlitFloor(const QRect &geometry, int interval, QWidget *parent)
        : QWidget(parent)
        , m_image(geometry.size())
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(geometry);
        m_image.fill(Qt::black);
        QPainter painter(&m_image);
        painter.setPen(Qt::yellow);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 28, QFont::Bold));
        painter.drawText(m_image.rect(), Qt::AlignVCenter, QStringLiteral("YemraDisplay example layout - keys"));
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { update(); });
        timer->start(interval);
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawPixmap(0, 0, m_image); }

private:
    QPixmap m_image;
};

// Processor time all threads of a process have used, in nanoseconds (the
// scheduler's own count, finer than clock ticks); -1 when it is gone.
qint64 processNanoseconds(qint64 pid)
{
    const QStringList threads =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return -1;
    qint64 total = 0;
    for (const QString &thread : threads) {
        QFile stat(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(thread));
        if (stat.open(QIODevice::ReadOnly))
            total += stat.readAll().split(' ').value(0).toLongLong();
    }
    return total;
}

// What a program costs on a real X server: shares of a core, and the update
// interval it logged (0 when none).
struct XServerCost
{
    bool ran = false;
    double program = 0.0;
    double server = 0.0;
    int interval = 0;
};

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// The executable on the layout on a virtual X server of its own.
class XServerRun
{
public:
    bool start(const QString &executable, const QString &layout, const QString &work)
    {
        QDir().mkpath(work + QStringLiteral("/runtime"));
        QFile::setPermissions(work + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_server.start(QStringLiteral("Xvfb"),
                       QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                   QStringLiteral("0"), QStringLiteral("1280x720x24"), QStringLiteral("-nolisten"),
                                   QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!m_server.waitForStarted(10000))
            return false;
        QByteArray number;
        QElapsedTimer waited;
        waited.start();
        while (!number.endsWith('\n') && waited.elapsed() < 15000 && m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(1000);
            number += m_server.readAllStandardOutput();
        }
        if (!number.endsWith('\n'))
            return false;
        const QString settings = work + QStringLiteral("/settings.ini");
        QFile file(settings);
        file.open(QIODevice::WriteOnly);
        file.write("[Global]\nConfigFile=" + layout.toUtf8() + "\n");
        file.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("yemradisplay.scrolling.debug=true"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), work + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), work + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("HOME"), work);
        env.insert(QStringLiteral("TMPDIR"), work);
        m_program.setProcessEnvironment(env);
        m_program.setWorkingDirectory(work);
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.start(executable, {settings});
        return m_program.waitForStarted(10000);
    }

    // Starts the measured span.
    void mark()
    {
        m_programStart = processNanoseconds(m_program.processId());
        m_serverStart = processNanoseconds(m_server.processId());
        m_wall.start();
    }

    // Ends the span and both processes.
    XServerCost finish()
    {
        XServerCost cost;
        const qint64 program = processNanoseconds(m_program.processId());
        const qint64 server = processNanoseconds(m_server.processId());
        const double elapsed = double(m_wall.nsecsElapsed());
        if (m_programStart >= 0 && m_serverStart >= 0 && program >= 0 && server >= 0 && elapsed > 0) {
            cost.ran = true;
            cost.program = double(program - m_programStart) / elapsed;
            cost.server = double(server - m_serverStart) / elapsed;
        }
        stop(m_program);
        stop(m_server);
        QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("Update frequency: every (\\d+) ms"))
                                                 .globalMatch(QString::fromLocal8Bit(m_program.readAll()));
        while (it.hasNext())
            cost.interval = it.next().captured(1).toInt();
        return cost;
    }

private:
    QProcess m_server;
    QProcess m_program;
    QElapsedTimer m_wall;
    qint64 m_programStart = -1;
    qint64 m_serverStart = -1;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    auto wanted = [&only](const char *name) { return only.isEmpty() || only == QLatin1String(name); };

    YFakeStateHost host;
    host.resize(1920, 120);
    host.show();
    const YBackgroundConfig background;

    QString ticker;
    while (ticker.size() < 2000)
        ticker += QStringLiteral("Breaking: the quick brown fox jumps over the lazy dog %1. ").arg(ticker.size());
    ticker.truncate(2000);

    const double empty = !wanted("empty")
                             ? 0.0
                             : measure(
                                 [&] {
                                     return new YTextControl(background, font(),
                                                             textState(QString(), YTextConfig::ScrollNone, 0), &host);
                                 },
                                 seconds);

    const double tick = !wanted("tick")
                            ? 0.0
                            : measure(
                                [&] {
                                    return new YTextControl(background, font(),
                                                            textState(QString(), YTextConfig::ScrollNone, 0), &host);
                                },
                                seconds,
                                [](YVirtualControl *state) {
                                    auto *timer = new QTimer(state);
                                    QObject::connect(timer, &QTimer::timeout, [] {});
                                    timer->start(91);
                                });

    // A 2,000-character ticker at 40 pt is wider than a pixmap may be and
    // scrolls as a text item; at 12 pt it scrolls as a pre-rendered pixmap.
    struct Ticker
    {
        double cpu = 0.0;
        std::vector<double> intervals;
    };
    auto runTicker = [&](int size) {
        Ticker result;
        result.cpu = measure(
            [&] {
                return new YTextControl(background, font(size), textState(ticker, YTextConfig::ScrollLeft, 100), &host);
            },
            seconds,
            [&](YVirtualControl *state) {
                const bool pixmap =
                    state->findChild<QGraphicsView *>()->items().first()->type() == QGraphicsPixmapItem::Type;
                std::printf("ticker at %2d pt    : %s\n", size, pixmap ? "pre-rendered pixmap" : "text item");
                auto *line = state->findChild<QTimeLine *>();
                auto *clock = new QElapsedTimer;
                clock->start();
                QObject::connect(line, &QTimeLine::valueChanged, state,
                                 [clock, &result, last = qint64(-1)](qreal) mutable {
                                     const qint64 now = clock->nsecsElapsed();
                                     if (last >= 0)
                                         result.intervals.push_back((now - last) / 1e6);
                                     last = now;
                                 });
                QObject::connect(state, &QObject::destroyed, [clock] { delete clock; });
            });
        return result;
    };
    const Ticker textTicker = wanted("ticker") ? runTicker(40) : Ticker();
    const Ticker pixmapTicker = wanted("ticker") ? runTicker(12) : Ticker();

    const double clock = !wanted("clock") ? 0.0
                                          : measure(
                                              [&] {
                                                  YStateConfig state =
                                                      textState(QStringLiteral("hh:mm:ss"), YTextConfig::ScrollNone, 0);
                                                  state.clock().setType(YClockConfig::Digital);
                                                  return new YDigitalClockControl(background, font(), state, &host);
                                              },
                                              seconds);

    const double timer =
        !wanted("timer")
            ? 0.0
            : measure(
                [&] {
                    YStateConfig state = textState(QStringLiteral("hh:mm:ss.z"), YTextConfig::ScrollNone, 0);
                    state.timer().setType(YTimerConfig::CountUp);
                    state.timer().text() = state.text();
                    state.timer().data().setDefault(QStringLiteral("3600"));
                    return new YTimerControl(background, font(), state, &host);
                },
                seconds, [](YVirtualControl *state) { static_cast<YTimerControl *>(state)->startTimer(); });

    // The studio ticker and its floor, then the whole example, each in the
    // display's own window.
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    YLogCapture log;
    YScriptedPrompter prompter;
    double studio = 0.0;
    double imageFloor = 0.0;
    double windowFloor = 0.0;
    double example = 0.0;
    int studioInterval = 0;
    QSize studioSize;
    if (wanted("studio")) {
        QRect geometry;
        {
            Display display(dir, exampleLayout(dir, QStringLiteral("ticker.ydcf"), {QStringLiteral("Ticker")}));
            auto *line = display.window->findChild<QTimeLine *>();
            auto *view = display.window->findChild<QGraphicsView *>();
            studio = measureRunning(seconds);
            studioInterval = line->updateInterval();
            geometry = QRect(view->parentWidget()->mapTo(display.window, QPoint()), view->parentWidget()->size());
            studioSize = geometry.size();
        }
        Display display(dir, exampleLayout(dir, QStringLiteral("none.ydcf"), {QStringLiteral("None")}));
        BlitFloor *floorWidget = new BlitFloor(geometry, studioInterval, display.window);
        windowFloor = measureRunning(seconds);
        delete floorWidget;
        imageFloor = measureBlits(geometry.size(), studioInterval, seconds);
    }
    if (wanted("example")) {
        Display display(dir, exampleLayout(dir, QStringLiteral("example.ydcf"), {}));
        example = measureRunning(seconds);
    }
    // The example's ticker in the real program on a real X server: this build
    // and, when given, another one, in turn.
    struct XServerRuns
    {
        QString name;
        QString executable;
        std::vector<XServerCost> rounds;
    };
    std::vector<XServerRuns> xserverRuns;
    int tickerSpeed = 0;
    if (wanted("xserver")) {
        const QString layout = exampleLayout(dir, QStringLiteral("xticker.ydcf"), {QStringLiteral("Ticker")});
        QFile file(layout);
        file.open(QIODevice::ReadOnly);
        tickerSpeed = QRegularExpression(QStringLiteral("speed=\"(\\d+)\""))
                          .match(QString::fromUtf8(file.readAll()))
                          .captured(1)
                          .toInt();
        if (argc > 3)
            xserverRuns.push_back({QStringLiteral("before"), QString::fromLocal8Bit(argv[3]), {}});
        xserverRuns.push_back(
            {argc > 3 ? QStringLiteral("after") : QStringLiteral("this build"), QStringLiteral(YD_PROGRAM), {}});
        // Side by side, each on its own X server, so that both builds meet
        // the same load of the machine; three seconds to settle first.
        const int rounds = argc > 3 ? 3 : 1;
        int run = 0;
        for (int round = 0; round < rounds; ++round) {
            std::vector<std::unique_ptr<XServerRun>> started;
            for (XServerRuns &runs : xserverRuns) {
                started.push_back(std::make_unique<XServerRun>());
                if (!started.back()->start(runs.executable, layout, dir.filePath(QStringLiteral("x%1").arg(++run))))
                    started.back().reset();
            }
            QThread::sleep(3);
            for (auto &one : started)
                if (one)
                    one->mark();
            QThread::sleep(ulong(seconds));
            for (size_t i = 0; i < started.size(); ++i)
                xserverRuns[i].rounds.push_back(started[i] ? started[i]->finish() : XServerCost());
        }
    }

    const double floor = std::max(empty, 1e-9);
    std::printf("shown for          : %d s each, 1920 x 120\n", seconds);
    std::printf("%-18s : %7.3f %% of a core (ratio to empty %8.1f)\n", "empty state", empty * 100, empty / floor);
    std::printf("%-18s : %7.3f %% of a core (ratio to empty %8.1f)\n", "bare 91 ms timer", tick * 100, tick / floor);
    std::printf("%-18s : %7.3f %% of a core (ratio to empty %8.1f)\n", "ticker 40 pt", textTicker.cpu * 100,
                textTicker.cpu / floor);
    std::printf("%-18s : %7.3f %% of a core (ratio to empty %8.1f)\n", "ticker 12 pt", pixmapTicker.cpu * 100,
                pixmapTicker.cpu / floor);
    const double tickFloor = std::max(tick, 1e-9);
    std::printf("%-18s : %7.3f %% of a core (ratio to empty %8.1f, to the bare timer %5.2f)\n", "clock hh:mm:ss",
                clock * 100, clock / floor, clock / tickFloor);
    std::printf("%-18s : %7.3f %% of a core (ratio to empty %8.1f, to the bare timer %5.2f)\n", "timer hh:mm:ss.z",
                timer * 100, timer / floor, timer / tickFloor);
    for (const Ticker *t : {&textTicker, &pixmapTicker}) {
        const double median = percentile(t->intervals, 0.5);
        const double p99 = percentile(t->intervals, 0.99);
        std::printf("%-18s : %zu updates, interval median %.2f ms, 99th percentile %.2f ms (%.2f x median)\n",
                    t == &textTicker ? "ticker 40 pt" : "ticker 12 pt", t->intervals.size(), median, p99,
                    median > 0 ? p99 / median : 0.0);
    }
    std::printf("%-18s : %7.3f %% of a core (%d x %d, every %d ms)\n", "blit into an image", imageFloor * 100,
                studioSize.width(), studioSize.height(), studioInterval);
    std::printf("%-18s : %7.3f %% of a core (ratio to the image blit %5.2f)\n", "blit in the window", windowFloor * 100,
                windowFloor / std::max(imageFloor, 1e-9));
    std::printf("%-18s : %7.3f %% of a core (ratio to the image blit %5.2f, target 3; to the window blit %5.2f)\n",
                "studio ticker", studio * 100, studio / std::max(imageFloor, 1e-9),
                studio / std::max(windowFloor, 1e-9));
    std::printf("%-18s : %7.3f %% of a core (target 1.5 %%)\n", "example, no video", example * 100);
    std::vector<double> totals;
    for (const XServerRuns &runs : xserverRuns) {
        std::vector<double> programs;
        std::vector<double> servers;
        std::vector<double> sums;
        int interval = 0;
        for (const XServerCost &cost : runs.rounds) {
            if (!cost.ran)
                continue;
            programs.push_back(cost.program);
            servers.push_back(cost.server);
            sums.push_back(cost.program + cost.server);
            interval = cost.interval;
            std::printf("%-18s : program %6.3f %%, X server %6.3f %%, together %6.3f %% of a core\n",
                        qPrintable(QStringLiteral("X, %1").arg(runs.name)), cost.program * 100, cost.server * 100,
                        (cost.program + cost.server) * 100);
        }
        if (sums.empty()) {
            std::printf("%-18s : did not run (is Xvfb installed? %s)\n",
                        qPrintable(QStringLiteral("X, %1").arg(runs.name)), qPrintable(runs.executable));
            continue;
        }
        totals.push_back(percentile(sums, 0.5));
        std::printf("%-18s : median program %6.3f %%, X server %6.3f %%, together %6.3f %%; every %d ms, "
                    "%.2f px a frame at %d px/s\n",
                    qPrintable(QStringLiteral("X, %1").arg(runs.name)), percentile(programs, 0.5) * 100,
                    percentile(servers, 0.5) * 100, totals.back() * 100, interval, tickerSpeed * interval / 1000.0,
                    tickerSpeed);
    }
    if (totals.size() == 2) {
        // Each round's two runs met the same load: their ratio is the figure.
        std::vector<double> ratios;
        const std::vector<XServerCost> &before = xserverRuns[0].rounds;
        const std::vector<XServerCost> &after = xserverRuns[1].rounds;
        for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
            if (!before[i].ran || !after[i].ran)
                continue;
            ratios.push_back((after[i].program + after[i].server)
                             / std::max(before[i].program + before[i].server, 1e-9));
            std::printf("%-18s : %5.2f x before in round %zu\n", "X, after", ratios.back(), i + 1);
        }
        std::printf("%-18s : %5.2f x before (program and X server, median of the rounds; goal 0.6)\n", "X, after",
                    percentile(ratios, 0.5));
    }
    return 0;
}
