// Times loading and saving a large layout file against one bare pass of the
// XML stream reader over the same file, the floor for any reader.

#include "YConfigHandler.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

const int controlCount = 1000;
const int statesPerControl = 5;
const int rounds = 5;

// One state of each kind in turn, so that every element kind appears.
YStateConfig makeState(int index)
{
    YStateConfig state(QStringLiteral("State %1").arg(index % statesPerControl));
    state.trigger().setKey(QStringLiteral("F%1").arg(index % 12 + 1));
    state.trigger().setYdmInput(index % 100);
    state.trigger().setYdmValue(index % 7);
    switch (index % 9) {
    case 0:
        state.text() = YTextConfig(YTextConfig::Static);
        state.text().setText(QStringLiteral("Text number %1 & <more>").arg(index));
        state.font().setName(QStringLiteral("DejaVu Sans"));
        break;
    case 1:
        state.clock().setType(YClockConfig::Analog);
        state.clock().setOffsetFile(true, QStringLiteral("/srv/offset.txt"));
        break;
    case 2:
        state.clock().setType(YClockConfig::Digital);
        state.clock().text() = YTextConfig(YTextConfig::Static);
        state.clock().text().setText(QStringLiteral("hh:mm:ss"));
        break;
    case 3:
        state.clock().setType(YClockConfig::Gorgy);
        break;
    case 4: {
        state.timer().setType(index % 2 ? YTimerConfig::CountUp : YTimerConfig::CountDown);
        YDataConfig data(YDataConfig::HMS);
        data.setDefault(QStringLiteral("01:30:00"));
        data.setUrl(QStringLiteral("/srv/timer.txt"));
        state.timer().setData(data);
        break;
    }
    case 5:
        state.vuMeter().setType(YVUMeterConfig::Logarithmic);
        state.vuMeter().setYdmInput1(20);
        state.vuMeter().setYdmInput2(21);
        break;
    case 6:
        state.setBlinker(YBlinkerConfig(true));
        state.blinker().setDelay(500);
        state.blinker().setStates({QStringLiteral("State 0"), QStringLiteral("State 1")});
        break;
    case 7:
        state.hole().setEnabled(true);
        break;
    default:
        state.video() = YVideoConfig(YVideoConfig::Static, YVideoConfig::Ratio16x9, true, 2);
        state.video().setUrl(QStringLiteral("/srv/video%1.mp4").arg(index));
        break;
    }
    return state;
}

YDisplayConfig makeLayout()
{
    YDisplayConfig layout;
    layout.font().setName(QStringLiteral("DejaVu Sans"));
    int stateIndex = 0;
    for (int c = 0; c < controlCount; ++c) {
        YWidgetConfig &control = layout.addWidget(QRect(c % 40 * 48, c / 40 * 40, 48, 40));
        for (int s = 0; s < statesPerControl; ++s)
            control.setState(makeState(stateIndex++));
    }
    return layout;
}

// The best of several runs, in milliseconds.
double bestOf(const std::function<bool()> &run)
{
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return -1;
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

bool barePass(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QXmlStreamReader reader(&file);
    qint64 elements = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    }
    return !reader.hasError() && elements > 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.ydcf"));
    const YDisplayConfig layout = makeLayout();

    YConfigHandler saver(layout);
    const double saveMs = bestOf([&] { return saver.save(path, true); });
    YConfigHandler loader;
    const double loadMs = bestOf([&] { return loader.load(path); });
    const double bareMs = bestOf([&] { return barePass(path); });
    if (saveMs < 0 || loadMs < 0 || bareMs < 0 || loader.config().widgetCount() != controlCount) {
        std::fprintf(stderr, "bench_layout: failed: %s\n", qPrintable(saver.errorString() + loader.errorString()));
        return 1;
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("controls x states : %d x %d\n", controlCount, statesPerControl);
    std::printf("file size         : %lld bytes\n", static_cast<long long>(QFileInfo(path).size()));
    std::printf("load              : %.1f ms\n", loadMs);
    std::printf("save              : %.1f ms\n", saveMs);
    std::printf("bare reader pass  : %.1f ms\n", bareMs);
    std::printf("load / bare pass  : %.2f\n", loadMs / bareMs);
    std::printf("peak memory       : %ld KiB\n", usage.ru_maxrss);
    return 0;
}
