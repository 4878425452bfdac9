/*
 * Tests how a YVirtualControl state composes, paints and refreshes its background. The cases cover
 * colour, border and picture settings merged with the control's fallback, and transparency in and
 * out of edit mode. They also cover local, file-URL and HTTP pictures, reference files naming
 * another picture, removal and return of watched files, retry of failed fetches, and scaling only
 * on resize. Each test builds a Probe inside a 40 x 30 YFakeStateHost and reads pixels by
 * rendering it offscreen. Log lines are captured with YLogCapture and matched exactly, and init
 * clears the shared image cache before each test.
 */
#include "YDHelper.h"
#include "YFakeHttpServer.h"
#include "YFakeStateHost.h"
#include "YLogCapture.h"
#include "YScriptedDialogs.h"
#include "YVirtualControl.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Registers YBackgroundConfig with the metatype system so that it can serve as a QTest data
// column.
Q_DECLARE_METATYPE(YBackgroundConfig)

class TestStateBackground : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void composition_data();
    void composition();
    void editModeKeepsTransparentAreaAlive();
    void paintsOnlyWhileActive();
    void localPicture_data();
    void localPicture();
    void httpRootPicture();
    void referenceAndSwitch();
    void removalAndReturn();
    void failedFetchRetried();
    void scaledOnlyOnResize();
};

namespace {

// A control named Control with a single state S; both names appear in the log lines the tests
// expect.
YWidgetConfig control()
{
    YWidgetConfig config(QStringLiteral("Control"));
    config.addState(QStringLiteral("S"));
    return config;
}

// An invalid QColor gives a background with no colour of its own, as the composition rows use.
YBackgroundConfig colour(const QColor &c)
{
    YBackgroundConfig config;
    config.setColor(c);
    return config;
}

// The white colour under the picture is what the area shows when the picture is missing, which the
// reference and removal tests look for.
YBackgroundConfig picture(const QString &path, int type = YImageConfig::Static, int layout = YImageConfig::Tiled)
{
    YBackgroundConfig config = colour(Qt::white);
    YImageConfig image(type, layout);
    image.setPath(path);
    config.setImage(image);
    return config;
}

// Encodes a solid-colour PNG in memory, 4 x 4 by default, for files and HTTP answers.
QByteArray png(const QColor &c, const QSize &size = QSize(4, 4))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(c);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // True only when the whole buffer was written; a failed open skips the write.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The own background becomes the background of state S, and watcher is made public so tests can
// ask what is watched.
class Probe : public YVirtualControl
{
public:
    Probe(const YBackgroundConfig &defaultBackground, const YBackgroundConfig &own, YStateHost *host)
        : YVirtualControl(defaultBackground, withBackground(own), host)
    {
        // Quick polls: the retry follows the remote interval, 10 x this.
        watcher().setLocalInterval(100);
    }

    using YVirtualControl::watcher;

    // Renders into a transparent image so unpainted areas read alpha 0. Without
    // DrawWindowBackground, any colour must come from the widget's own painting. Converting to
    // ARGB32 returns partial alphas such as 128 unscaled.
    QRgb pixel(int x, int y)
    {
        QImage image(size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
    }

private:
    static YStateConfig withBackground(const YBackgroundConfig &background)
    {
        YStateConfig state(QStringLiteral("S"));
        state.setBackground(background);
        return state;
    }
};

struct Fixture
{
    YFakeStateHost host{control()};
    std::unique_ptr<Probe> widget;

    // Tests that resize the widget resize the host to match.
    Fixture() { host.resize(40, 30); }

    // A shown state with its own background in a 40 x 30 control.
    Probe &show(const YBackgroundConfig &own)
    {
        // Assigning the unique_ptr destroys any earlier probe; the control default is an empty
        // config, so only own contributes.
        widget = std::make_unique<Probe>(YBackgroundConfig(), own, &host);
        widget->setActive(true, true);
        return *widget;
    }
};

const QRgb green = qRgb(0, 255, 0);
const QRgb white = qRgb(255, 255, 255);

} // namespace

void TestStateBackground::init()
{
    // The image cache is a singleton, so without clearing it a picture loaded by one test could be
    // served to the next.
    YDHelper::ImageCache::instance().clear();
}

void TestStateBackground::composition_data()
{
    QTest::addColumn<YBackgroundConfig>("own");
    QTest::addColumn<YBackgroundConfig>("fallback");
    QTest::addColumn<YBackgroundConfig>("expected");

    // Without a colour of its own a state takes the control's; a layout
    // state without a background element has a transparent colour.
    const YBackgroundConfig none = colour(QColor());
    YBackgroundConfig bordered = none;
    bordered.setBorder(YBorderConfig(Qt::blue, 2));
    YBackgroundConfig borderedRed = bordered;
    borderedRed.setColor(Qt::red);
    YBackgroundConfig widthless = none;
    widthless.setBorder(YBorderConfig(Qt::blue, 0));
    YBackgroundConfig colourless = none;
    colourless.setBorder(YBorderConfig(QColor(), 4));
    YBackgroundConfig pictured = picture(QStringLiteral("/nonexistent/p.png"));
    pictured.setColor(QColor());
    YBackgroundConfig picturedRed = pictured;
    picturedRed.setColor(Qt::red);
    YBackgroundConfig fallbackWithBorder = colour(Qt::red);
    fallbackWithBorder.setBorder(YBorderConfig(Qt::yellow, 5));

    // With nothing of its own, the state takes the whole fallback, border included.
    QTest::newRow("nothing of its own") << none << fallbackWithBorder << fallbackWithBorder;
    QTest::newRow("own colour") << colour(Qt::green) << fallbackWithBorder << colour(Qt::green);
    // A default config stays as it is, even with a red fallback.
    QTest::newRow("layout default") << YBackgroundConfig() << colour(Qt::red) << YBackgroundConfig();
    // A border alone keeps the blue 2-pixel border and borrows only the fallback's red colour.
    QTest::newRow("only a border") << bordered << colour(Qt::red) << borderedRed;
    // A border of zero width, or one with no colour, counts as nothing: the fallback replaces the
    // whole config and the border is dropped.
    QTest::newRow("border without width") << widthless << colour(Qt::red) << colour(Qt::red);
    QTest::newRow("border without colour") << colourless << colour(Qt::red) << colour(Qt::red);
    // A picture alone keeps its image and borrows the fallback's colour.
    QTest::newRow("only a picture") << pictured << colour(Qt::red) << picturedRed;
    QTest::newRow("no colour anywhere") << none << none << none;
}

void TestStateBackground::composition()
{
    QFETCH(YBackgroundConfig, own);
    QFETCH(YBackgroundConfig, fallback);
    QFETCH(YBackgroundConfig, expected);
    YLogCapture log;
    Fixture f;
    Probe widget(fallback, own, &f.host);
    QCOMPARE(widget.currentBackground(), expected);
    // Equal to what a new widget starts from, nothing is applied nor logged.
    const bool applied = expected != YBackgroundConfig();
    QCOMPARE(log.messages(CLog::Display, CLog::Info).count(), applied ? 1 : 0);
    // The window colour is the expected colour, or transparent when there is none; e.g. the
    // only-a-border row gives red.
    if (applied)
        QCOMPARE(widget.palette().color(QPalette::Window),
                 expected.color().isValid() ? expected.color() : QColor(Qt::transparent));
}

void TestStateBackground::editModeKeepsTransparentAreaAlive()
{
    Fixture f;
    // A transparent own colour: before edit mode, the edge and centre pixels all read alpha 0.
    Probe widget(YBackgroundConfig(), colour(Qt::transparent), &f.host);
    widget.setActive(true, true);
    QCOMPARE(widget.palette().color(QPalette::Window).alpha(), 0);
    QCOMPARE(qAlpha(widget.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(widget.pixel(20, 15)), 0);

    f.host.setEditMode(true);
    YLogCapture log;
    // In edit mode, the window alpha becomes 1, the corner pixels turn dark red and the centre
    // keeps alpha 1, with nothing logged.
    widget.updateBackground(true);
    QCOMPARE(widget.palette().color(QPalette::Window).alpha(), 1);
    QVERIFY(log.messages().isEmpty());
    QCOMPARE(widget.pixel(0, 0), QColor(Qt::darkRed).rgba());
    QCOMPARE(widget.pixel(39, 29), QColor(Qt::darkRed).rgba());
    QCOMPARE(qAlpha(widget.pixel(20, 15)), 1);
}

void TestStateBackground::paintsOnlyWhileActive()
{
    Fixture f;
    QColor halfRed(Qt::red);
    halfRed.setAlpha(128);
    Probe widget(YBackgroundConfig(), colour(halfRed), &f.host);
    // Resized by hand because the probe is not active yet; while inactive it paints nothing, so
    // the centre reads alpha 0.
    widget.resize(40, 30);
    QCOMPARE(qAlpha(widget.pixel(20, 15)), 0);
    widget.setActive(true, true);
    // The colour is painted once: its alpha is the area's opacity.
    QCOMPARE(qAlpha(widget.pixel(20, 15)), 128);
}

void TestStateBackground::localPicture_data()
{
    QTest::addColumn<bool>("asUrl");
    QTest::newRow("path") << false;
    QTest::newRow("file url") << true;
}

void TestStateBackground::localPicture()
{
    QFETCH(bool, asUrl);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.png"));
    QVERIFY(writeFile(file, png(Qt::green)));
    // The URL row passes a file URL; the watcher is still asked about the plain path, while the
    // log line quotes the configured string.
    const QString path = asUrl ? QUrl::fromLocalFile(file).toString() : file;

    YLogCapture log;
    Fixture f;
    Probe &widget = f.show(picture(path));
    // Pixels at 1,1 and 39,29 show that the tiled 4 x 4 picture covers the whole 40 x 30 area.
    QCOMPARE(widget.pixel(1, 1), green);
    QCOMPARE(widget.pixel(39, 29), green);
    QVERIFY(widget.watcher().contains(file));
    QVERIFY(log.contains(
        QStringLiteral("Widget \"Control\", state \"S\": Start watching background file \"%1\"").arg(path)));
    // No IO error at all may be logged.
    QCOMPARE(log.messages(CLog::IO, CLog::Error), QStringList());
}

void TestStateBackground::httpRootPicture()
{
    YFakeHttpServer server;
    QVERIFY(server.start());
    server.setAnswer("/", YFakeHttpServer::answer(200, png(Qt::green)));
    // Chopping the slash leaves the server address with an empty path, which must still fetch the
    // answer set for "/".
    QString root = server.url(QStringLiteral("/")).toString();
    root.chop(1);
    QVERIFY(!root.endsWith(QLatin1Char('/')));

    Fixture f;
    Probe &widget = f.show(picture(root));
    // The fetch is asynchronous, so the centre pixel is polled for up to 5 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(widget.pixel(20, 15), green, 5000);
}

void TestStateBackground::referenceAndSwitch()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.png"));
    const QString reference = dir.filePath(QStringLiteral("p.ref"));
    QVERIFY(writeFile(file, png(Qt::green)));
    QVERIFY(writeFile(reference, file.toUtf8() + "\r\nignored\r\n"));

    YScriptedDialogs dialogs;
    Fixture f;
    Probe &widget = f.show(picture(file));
    QCOMPARE(widget.pixel(5, 5), green);

    // From the file itself to a reference naming another picture.
    const QString other = dir.filePath(QStringLiteral("q.png"));
    QVERIFY(writeFile(other, png(Qt::blue)));
    QVERIFY(writeFile(reference, other.toUtf8() + "\n"));
    // The scripted background dialog accepts by returning true and swaps the image for a Reference
    // that points at the .ref file.
    dialogs.background = [&](YBackgroundConfig &background) {
        YImageConfig image(YImageConfig::Reference, YImageConfig::Tiled);
        image.setPath(reference);
        background.setImage(image);
        return true;
    };
    widget.changeBackground(widget.stateConfig().background());
    // The reference names q.png, so the area turns blue; p.png is no longer watched, while both
    // the reference and the picture it names are.
    QCOMPARE(widget.pixel(5, 5), qRgb(0, 0, 255));
    QVERIFY(!widget.watcher().contains(file));
    QVERIFY(widget.watcher().contains(reference));
    QVERIFY(widget.watcher().contains(other));

    // An unreadable reference shows no picture.
    YLogCapture log;
    // A reference path that does not exist: the picture goes, the white base shows, the earlier
    // picture is unwatched, and one IO error quoting the path is logged.
    dialogs.background = [&](YBackgroundConfig &background) {
        YImageConfig image(YImageConfig::Reference, YImageConfig::Tiled);
        image.setPath(dir.filePath(QStringLiteral("missing.ref")));
        background.setImage(image);
        return true;
    };
    widget.changeBackground(widget.stateConfig().background());
    QCOMPARE(widget.pixel(5, 5), white);
    QVERIFY(!widget.watcher().contains(other));
    QCOMPARE(log.messages(CLog::IO, CLog::Error).count(), 1);
    QVERIFY(
        log.messages(CLog::IO, CLog::Error)
            .first()
            .startsWith(QStringLiteral("Error fetching \"%1\": ").arg(dir.filePath(QStringLiteral("missing.ref")))));
}

void TestStateBackground::removalAndReturn()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.png"));
    QVERIFY(writeFile(file, png(Qt::green)));

    YLogCapture log;
    Fixture f;
    Probe &widget = f.show(picture(file));
    QCOMPARE(widget.pixel(5, 5), green);

    // After deletion the picture vanishes within the timeout, but the path stays watched, so
    // writing it again brings the picture back.
    QVERIFY(QFile::remove(file));
    QTRY_COMPARE_WITH_TIMEOUT(widget.pixel(5, 5), white, 5000);
    QVERIFY(widget.watcher().contains(file));
    QVERIFY(log.contains(QStringLiteral("Widget \"Control\", state \"S\": detected removal of file \"%1\"").arg(file)));

    QVERIFY(writeFile(file, png(Qt::green)));
    QTRY_COMPARE_WITH_TIMEOUT(widget.pixel(5, 5), green, 5000);
    QVERIFY(
        log.contains(QStringLiteral("Widget \"Control\", state \"S\": detected existence of file \"%1\"").arg(file)));
}

void TestStateBackground::failedFetchRetried()
{
    YFakeHttpServer server;
    QVERIFY(server.start());
    const QByteArray body = png(Qt::green);
    // The answer is flagged truncate, so the fetch fails and logs an IO error, and the area stays
    // white.
    YFakeHttpServer::Answer cut = YFakeHttpServer::answer(200, body);
    cut.truncate = true;
    server.setAnswer("/p.png", cut);
    const QString url = server.url(QStringLiteral("/p.png")).toString();

    YLogCapture log;
    Fixture f;
    Probe &widget = f.show(picture(url));
    QTRY_VERIFY_WITH_TIMEOUT(!log.messages(CLog::IO, CLog::Error).isEmpty(), 5000);
    // Let the watcher settle on the URL: its answers stay the same from now on.
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().count() >= 4, 5000);
    // Still white after repeated failed fetches.
    QCOMPARE(widget.pixel(5, 5), white);

    // With the full answer, a later retry at the remote interval, 10 x 100 ms = 1 s, paints green
    // within the 5-second timeout.
    server.setAnswer("/p.png", YFakeHttpServer::answer(200, body));
    QTRY_COMPARE_WITH_TIMEOUT(widget.pixel(5, 5), green, 5000);
}

void TestStateBackground::scaledOnlyOnResize()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.png"));
    QVERIFY(writeFile(file, png(Qt::green, QSize(3, 3))));

    YLogCapture log;
    Fixture f;
    // Scaled layout with a 2-pixel red border: the 3 x 3 picture fills the inside, 40 - 4 = 36 by
    // 30 - 4 = 26, so pixel 2,2 is green and 1,1 is border red.
    YBackgroundConfig own = picture(file, YImageConfig::Static, YImageConfig::Scaled);
    own.setBorder(YBorderConfig(Qt::red, 2));
    Probe &widget = f.show(own);
    QCOMPARE(widget.pixel(2, 2), green);
    QCOMPARE(widget.pixel(37, 27), green);
    QCOMPARE(widget.pixel(1, 1), qRgb(255, 0, 0));
    // A second render without a resize must not scale again, so the log keeps a single scale line.
    widget.pixel(5, 5);
    const QString scaled =
        QStringLiteral("Widget \"Control\", state \"S\": Scale background image from (3, 3) to (%1, %2)");
    QCOMPARE(log.messages(CLog::IO, CLog::Info).filter(QStringLiteral("Scale background")),
             QStringList{scaled.arg(36).arg(26)});

    // Widening to 60 gives an inside of 56 x 26 and exactly one more scale line.
    f.host.resize(60, 30);
    widget.resize(60, 30);
    QCOMPARE(widget.pixel(57, 27), green);
    QCOMPARE(log.messages(CLog::IO, CLog::Info).filter(QStringLiteral("Scale background")),
             (QStringList{scaled.arg(36).arg(26), scaled.arg(56).arg(26)}));

    // Nothing inside the border: no picture and no line about it.
    f.host.resize(4, 4);
    // At 4 x 4 the 2-pixel border leaves no inside, so nothing is scaled and the count stays at 2.
    widget.resize(4, 4);
    widget.pixel(0, 0);
    QCOMPARE(log.messages(CLog::IO, CLog::Info).filter(QStringLiteral("Scale background")).count(), 2);
}

QTEST_MAIN(TestStateBackground)
#include "tst_statebackground.moc"
