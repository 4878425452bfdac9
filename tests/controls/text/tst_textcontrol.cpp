/*
 * Exercises the text control end to end on a shown host that the tests take as 200 by 50 pixels
 * unless one resizes it. It checks whether text becomes a pixmap or a text item and where it is
 * placed. It checks how the QTimeLine scrolls, pauses, resumes and adapts its interval to the
 * performance factor and the screen, and which widgets repaint over opaque and translucent
 * backgrounds. It also covers file text passed through templates, how long texts are cut and
 * logged, how unset font fields are filled, and what the text menu and dialog change. Red ink on
 * black lets pixel scans find the text; init resets the global scrolling factor, and make builds
 * and activates a control in one step.
 */
#include "TextStateFixture.h"
#include "YLogCapture.h"
#include "YPaintCounter.h"
#include "YPerformanceSettings.h"
#include "YScriptedDialogs.h"
#include "YTextControl.h"
#include "YTextFormat.h"

#include <QAction>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLoggingCategory>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimeLine>
#include <QtTest>

#include <memory>

namespace {

// Text of state "S" in red, left top, not scrolling and at speed 0 by default; most tests vary
// only text, alignment, scroll and speed.
YStateConfig textState(const QString &text, int alignment = Qt::AlignLeft | Qt::AlignTop,
                       int scroll = YTextConfig::ScrollNone, int speed = 0)
{
    YStateConfig state(QStringLiteral("S"));
    state.text().setType(YTextConfig::Static);
    state.text().setText(text);
    state.text().setAlignment(alignment);
    state.text().setScroll(scroll);
    state.text().setSpeed(speed);
    state.text().setColor(Qt::red);
    return state;
}

// Default background passed to every control; red text over black is what the pixel scans look
// for.
YBackgroundConfig blackBackground()
{
    YBackgroundConfig background;
    background.setColor(Qt::black);
    return background;
}

YFontConfig defaultFont()
{
    YFontConfig font;
    font.setName(QStringLiteral("DejaVu Sans"));
    font.setSize(12);
    return font;
}

// A control is expected to hold exactly one item; with none or several this gives nullptr.
QGraphicsItem *itemOf(YTextControl *control)
{
    const QList<QGraphicsItem *> items = control->findChild<QGraphicsView *>()->scene()->items();
    return items.size() == 1 ? items.first() : nullptr;
}

QTimeLine *timeLineOf(YTextControl *control)
{
    return control->findChild<QTimeLine *>();
}

// Columns of the image that hold a reddish pixel.
QVector<bool> redColumns(const QImage &image)
{
    QVector<bool> columns(image.width(), false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts as reddish only with red above 128 and green below 100, so black
            // background and blended dark edges do not count.
            if (c.red() > 128 && c.green() < 100)
                columns[x] = true;
        }
    return columns;
}

} // namespace

class TestTextControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void itemKind_data();
    void itemKind();
    void placementWithoutScrolling_data();
    void placementWithoutScrolling();
    void oneLineIsCentredVertically_data();
    void oneLineIsCentredVertically();
    void scrollingRunsOnlyWhileShown();
    void relayoutKeepsThePosition();
    void shorterTextIsPlacedAgain();
    void wideTextShowsItsEndDuringAPass();
    void updateIntervalFollowsTheSetting();
    void aNewFactorReachesRunningTexts();
    void runningTextAdvancesAtItsSpeed();
    void framesNoFasterThanTheScreen();
    void framesOverAnOpaqueBackgroundLeaveTheWindow_data();
    void framesOverAnOpaqueBackgroundLeaveTheWindow();
    void pixmapCarriesAnOpaqueBackground_data();
    void pixmapCarriesAnOpaqueBackground();
    void fetchedTextThroughTemplate();
    void bigTextsAreBounded_data();
    void bigTextsAreBounded();
    void unsetFontFieldsTakeTheDefault();
    void menuAndDialogs();

private:
    std::unique_ptr<YFakeStateHost> m_host;
    YTextControl *make(const YStateConfig &state);
};

void TestTextControl::init()
{
    // The factor is global, so every test starts from 1 whatever the previous test set.
    YPerformanceSettings::setScrollingFactor(1.0);
    m_host = shownHost();
    QVERIFY(m_host);
}

YTextControl *TestTextControl::make(const YStateConfig &state)
{
    // Activated with reset, so a scrolling text starts from the beginning of its pass.
    auto *control = new YTextControl(blackBackground(), defaultFont(), state, m_host.get());
    control->setActive(true, true);
    return control;
}

void TestTextControl::itemKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<bool>("pixmap");

    const int left = Qt::AlignLeft | Qt::AlignTop;
    // Plain text that is left aligned, or has no horizontal flag, is drawn as a pixmap. Centring,
    // right, justify, HTML, or a scrolling text too long for a pixmap side switch to a text item.
    QTest::newRow("plain left") << "Hello" << left << int(YTextConfig::ScrollNone) << true;
    QTest::newRow("plain without horizontal flag")
        << "Hello" << int(Qt::AlignTop) << int(YTextConfig::ScrollNone) << true;
    QTest::newRow("centred") << "Hello" << int(Qt::AlignHCenter | Qt::AlignTop) << int(YTextConfig::ScrollNone)
                             << false;
    QTest::newRow("right") << "Hello" << int(Qt::AlignRight | Qt::AlignTop) << int(YTextConfig::ScrollNone) << false;
    QTest::newRow("justify") << "Hello" << int(Qt::AlignJustify | Qt::AlignTop) << int(YTextConfig::ScrollNone)
                             << false;
    QTest::newRow("html") << "<html><b>Hi</b></html>" << left << int(YTextConfig::ScrollNone) << false;
    // The row expects an opening tag alone not to make the text HTML.
    QTest::newRow("<html without its end is plain") << "<html>Hi" << left << int(YTextConfig::ScrollNone) << true;
    // 6000 'W' characters are too wide for MaxPixmapSide, 500 are not; every row runs at speed
    // 100.
    QTest::newRow("scrolling plain text beyond the pixmap bound")
        << QString(6000, QLatin1Char('W')) << left << int(YTextConfig::ScrollLeft) << false;
    QTest::newRow("scrolling plain text within the bound")
        << QString(500, QLatin1Char('W')) << left << int(YTextConfig::ScrollLeft) << true;
}

void TestTextControl::itemKind()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(int, scroll);
    QFETCH(bool, pixmap);
    YTextControl *control = make(textState(text, alignment, scroll, 100));
    QGraphicsItem *item = itemOf(control);
    QVERIFY(item);
    QCOMPARE(qgraphicsitem_cast<QGraphicsPixmapItem *>(item) != nullptr, pixmap);
    QCOMPARE(qgraphicsitem_cast<QGraphicsTextItem *>(item) != nullptr, !pixmap);
    if (pixmap) {
        const QPixmap picture = qgraphicsitem_cast<QGraphicsPixmapItem *>(item)->pixmap();
        // A pixmap stays within MaxPixmapSide, and a scrolling one is wider than the 200-pixel
        // view.
        QVERIFY(picture.width() <= YTextControl::MaxPixmapSide);
        if (scroll != YTextConfig::ScrollNone)
            QVERIFY(picture.width() > 200);
    }
}

void TestTextControl::placementWithoutScrolling_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<QString>("where");

    QTest::newRow("left top") << int(Qt::AlignLeft | Qt::AlignTop) << int(YTextConfig::ScrollNone) << "0,0";
    // The expected place is worked from the item's rounded size w by h inside the 200 by 50 view,
    // and the integer halves truncate.
    QTest::newRow("right bottom") << int(Qt::AlignRight | Qt::AlignBottom) << int(YTextConfig::ScrollNone) << "W-w,H-h";
    QTest::newRow("centred") << int(Qt::AlignHCenter | Qt::AlignVCenter) << int(YTextConfig::ScrollNone)
                             << "(W-w)/2,(H-h)/2";
    // A direction with speed 0 does not scroll: the item rests where its alignment puts it, and
    // the time line stays stopped.
    QTest::newRow("speed 0 with a direction stays at its place")
        << int(Qt::AlignHCenter | Qt::AlignVCenter) << int(YTextConfig::ScrollLeft) << "(W-w)/2,(H-h)/2";
}

void TestTextControl::placementWithoutScrolling()
{
    QFETCH(int, alignment);
    QFETCH(int, scroll);
    QFETCH(QString, where);
    YTextControl *control = make(textState(QStringLiteral("Hi"), alignment, scroll, 0));
    QGraphicsItem *item = itemOf(control);
    const int w = qRound(item->boundingRect().width());
    const int h = qRound(item->boundingRect().height());
    const int W = 200;
    const int H = 50;
    QPoint expected;
    if (where == QLatin1String("0,0"))
        expected = QPoint(0, 0);
    else if (where == QLatin1String("W-w,H-h"))
        expected = QPoint(W - w, H - h);
    else
        expected = QPoint((W - w) / 2, (H - h) / 2);
    QCOMPARE(item->pos().toPoint(), expected);
    QCOMPARE(timeLineOf(control)->state(), QTimeLine::NotRunning);
}

void TestTextControl::oneLineIsCentredVertically_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("fromFile");

    // Wider than the view's first width: the text is first laid out on two lines.
    for (bool fromFile : {false, true}) {
        const char *source = fromFile ? "from a file ending its line" : "typed";
        QTest::addRow("left, %s", source) << int(Qt::AlignLeft) << fromFile;
        QTest::addRow("centre, %s", source) << int(Qt::AlignHCenter) << fromFile;
        QTest::addRow("right, %s", source) << int(Qt::AlignRight) << fromFile;
    }
}

void TestTextControl::oneLineIsCentredVertically()
{
    QFETCH(int, alignment);
    QFETCH(bool, fromFile);
    const QString line = QStringLiteral("Now playing on air");
    // Vertical centring is added to each horizontal alignment.
    YStateConfig state = textState(line, alignment | Qt::AlignVCenter);
    QTemporaryDir dir;
    if (fromFile) {
        const QString path = dir.filePath(QStringLiteral("line.txt"));
        // The file ends the line with a newline, which must not become a second line of the shown
        // text.
        QVERIFY(writeFile(path, line.toUtf8() + "\n"));
        state.text().setType(YTextConfig::File);
        state.text().setUrl(path);
        state.text().setText(QString());
    }
    YTextControl *control = make(state);
    control->repaint();
    QCOMPARE(control->displayedText(), line);
    const QImage image = control->grab().toImage();
    int top = -1;
    int bottom = -1;
    // Rows are scanned top down. The first reddish pixel in a row marks it as inked and ends that
    // row, so top is the first inked row and bottom the last.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 128 && c.green() < 100) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    // Ink must lie strictly inside the image before its centre is compared with the image's
    // centre.
    QVERIFY2(top > 0 && bottom < image.height() - 1, qPrintable(QStringLiteral("ink %1..%2").arg(top).arg(bottom)));
    // The ink of ascenders and descenders lies within a couple of pixels of the line's centre.
    QVERIFY2(qAbs((top + bottom) / 2.0 - image.height() / 2.0) <= 3.0,
             qPrintable(QStringLiteral("ink %1..%2 in %3").arg(top).arg(bottom).arg(image.height())));
}

void TestTextControl::scrollingRunsOnlyWhileShown()
{
    // Built without make, so the control can be checked before activation: the time line exists
    // but does not run.
    auto *control = new YTextControl(
        blackBackground(), defaultFont(),
        textState(QStringLiteral("Ticker"), Qt::AlignLeft | Qt::AlignTop, YTextConfig::ScrollLeft, 50), m_host.get());
    QTimeLine *line = timeLineOf(control);
    QCOMPARE(line->state(), QTimeLine::NotRunning);

    control->setActive(true, true);
    QCOMPARE(line->state(), QTimeLine::Running);
    // A loop count of 0 makes QTimeLine repeat forever, so the ticker keeps passing.
    QCOMPARE(line->loopCount(), 0);
    // Pausing around setCurrentTime moves the line to 1234 ms without restarting it.
    line->setPaused(true);
    line->setCurrentTime(1234);
    line->setPaused(false);

    control->setActive(false, false);
    QCOMPARE(line->state(), QTimeLine::NotRunning);
    // A repaint of a hidden control must not restart the line.
    control->repaint();
    QCOMPARE(line->state(), QTimeLine::NotRunning);

    // Showing without reset resumes where it was.
    control->setActive(true, false);
    QCOMPARE(line->state(), QTimeLine::Running);
    // The 100 ms tolerance covers the time that passes between resuming and checking.
    QVERIFY(qAbs(line->currentTime() - 1234) < 100);

    // With reset it starts over.
    control->setActive(false, false);
    control->setActive(true, true);
    QVERIFY(line->currentTime() < 100);
    // After reset the item stands at the start of a left scroll, the view's right edge x = 200.
    QCOMPARE(itemOf(control)->pos().x(), 200.0);
}

void TestTextControl::relayoutKeepsThePosition()
{
    YTextControl *control =
        make(textState(QStringLiteral("Ticker text"), Qt::AlignLeft | Qt::AlignTop, YTextConfig::ScrollLeft, 50));
    QTimeLine *line = timeLineOf(control);
    line->setPaused(true);
    // Paused at half the pass, so the item stands left of 150 and does not move while it is
    // measured.
    line->setCurrentTime(line->duration() / 2);
    QGraphicsItem *item = itemOf(control);
    const QPointF before = item->pos();
    QVERIFY(before.x() < 150);
    // Both host and control are resized, so the view itself becomes 300 wide.
    m_host->resize(300, 50);
    control->resize(300, 50);
    QCOMPARE(control->findChild<QGraphicsView *>()->width(), 300);
    // The item goes on from where it stood, on the longer path of the wider view.
    QVERIFY2(qAbs(item->pos().x() - before.x()) <= 1.0,
             qPrintable(QStringLiteral("%1 -> %2").arg(before.x()).arg(item->pos().x())));
    QCOMPARE(line->state(), QTimeLine::Running);
    // The new duration is the pass of 300 plus item width pixels at 50 px/s, in milliseconds. The
    // line runs after the relayout even though it was paused before.
    QCOMPARE(line->duration(), qRound((300 + item->boundingRect().width()) * 1000 / 50));
}

void TestTextControl::shorterTextIsPlacedAgain()
{
    YStateConfig state = textState(QStringLiteral("A rather long text"), Qt::AlignRight | Qt::AlignTop);
    YTextControl *control = make(state);
    QGraphicsItem *item = itemOf(control);
    const int longLeft = qRound(item->pos().x());
    control->stateConfig().text().setText(QStringLiteral("A"));
    control->repaint();
    item = itemOf(control);
    // Right aligned, the new item ends at x = 200, so a short text starts further right than the
    // long one did. This proves it was placed again, not left at the old x.
    QCOMPARE(qRound(item->pos().x()), 200 - qRound(item->boundingRect().width()));
    QVERIFY(qRound(item->pos().x()) > longLeft);
}

void TestTextControl::wideTextShowsItsEndDuringAPass()
{
    const QString text = QString(60, QLatin1Char('M'));
    YTextControl *control = make(textState(text, Qt::AlignLeft | Qt::AlignVCenter, YTextConfig::ScrollLeft, 100));
    QGraphicsItem *item = itemOf(control);
    const int w = qRound(item->boundingRect().width());
    // 60 'M' characters are over 400 pixels wide, more than twice the view.
    QVERIFY(w > 400);
    QTimeLine *line = timeLineOf(control);
    line->setPaused(true);
    // The moment the text's end stands in the middle of the view.
    const double progress = double(200 + w - 100) / (200 + w);
    // The pass runs from x = 200 to x = -w over 200 + w pixels. After 100 + w of them, x = 100 -
    // w, so the text's end stands at x = 100; with w = 500 that is progress 600 / 700.
    line->setCurrentTime(qRound(progress * line->duration()));
    QVERIFY(qAbs(item->pos().x() - (100 - w)) <= 2);

    const QImage image = control->grab().toImage();
    const QVector<bool> red = redColumns(image);
    const int lastRed = red.lastIndexOf(true);
    // The last red column near 100 shows the end is drawn, and red at the left edge shows the text
    // still covers the view's start.
    QVERIFY2(lastRed > 60 && lastRed < 110, qPrintable(QString::number(lastRed)));
    QVERIFY(red.indexOf(true) < 10);
}

void TestTextControl::updateIntervalFollowsTheSetting()
{
    // At 1000 by 250 and 100 px/s the interval is 41 ms, as in the timing table; factor 2 gives 21
    // once the text is laid out again.
    m_host->resize(1000, 250);
    YTextControl *control =
        make(textState(QStringLiteral("Hi"), Qt::AlignLeft | Qt::AlignTop, YTextConfig::ScrollLeft, 100));
    QCOMPARE(timeLineOf(control)->updateInterval(), 41);
    YPerformanceSettings::setScrollingFactor(2.0);
    // A text change and repaint rebuild the layout and its timing.
    control->stateConfig().text().setText(QStringLiteral("Hello"));
    control->repaint();
    QCOMPARE(timeLineOf(control)->updateInterval(), 21);
}

// No repaint or other change is needed: the running time line takes the new
// interval as soon as the factor changes, and keeps its place.
void TestTextControl::aNewFactorReachesRunningTexts()
{
    m_host->resize(1000, 250);
    YTextControl *control =
        make(textState(QStringLiteral("Hi"), Qt::AlignLeft | Qt::AlignTop, YTextConfig::ScrollLeft, 100));
    // The interval goes 41, 21 and back to 41 while the line runs, and the item moves at most 2
    // pixels.
    QTimeLine *line = timeLineOf(control);
    QCOMPARE(line->updateInterval(), 41);
    QCOMPARE(line->state(), QTimeLine::Running);
    line->setCurrentTime(line->duration() / 2);
    const QPointF position = itemOf(control)->pos();
    YPerformanceSettings::setScrollingFactor(2.0);
    QCOMPARE(line->updateInterval(), 21);
    QCOMPARE(line->state(), QTimeLine::Running);
    QVERIFY(qAbs(itemOf(control)->pos().x() - position.x()) <= 2);
    YPerformanceSettings::setScrollingFactor(1.0);
    QCOMPARE(line->updateInterval(), 41);
}

// While a text wider than the view moves in, the scene's rectangle grows at
// every frame; the text goes on at its speed all the same.
void TestTextControl::runningTextAdvancesAtItsSpeed()
{
    YTextControl *control =
        make(textState(QString(80, QLatin1Char('M')), Qt::AlignLeft | Qt::AlignTop, YTextConfig::ScrollLeft, 200));
    QGraphicsItem *item = itemOf(control);
    QElapsedTimer clock;
    clock.start();
    const qreal start = item->pos().x();
    QTest::qWait(600);
    // The expected distance uses the measured elapsed time rather than the 600 ms asked for; 30 %
    // either way covers frame timing.
    const qreal expected = 200.0 * clock.elapsed() / 1000;
    const qreal moved = start - item->pos().x();
    QVERIFY2(moved > expected * 0.7 && moved < expected * 1.3,
             qPrintable(QStringLiteral("moved %1, expected about %2").arg(moved).arg(expected)));
}

// The formula asks for 11 ms here; the offscreen screen refreshes at 60 Hz,
// so a frame comes every 17 ms at the most, and the text still moves at its
// speed, in longer steps.
void TestTextControl::framesNoFasterThanTheScreen()
{
    QLoggingCategory::setFilterRules(QStringLiteral("yemradisplay.scrolling.debug=true"));
    // The debug category is on only while the control is built, so its interval message is
    // expected once; clearing the rules afterwards keeps later tests quiet.
    QTest::ignoreMessage(QtDebugMsg, "Update frequency: every 17 ms");
    m_host->resize(1000, 250);
    // Factor 4 on 1000 by 250 would ask for 11 ms, below the 17 ms period of a 60 Hz screen.
    YPerformanceSettings::setScrollingFactor(4.0);
    YTextControl *control =
        make(textState(QString(80, QLatin1Char('M')), Qt::AlignLeft | Qt::AlignTop, YTextConfig::ScrollLeft, 200));
    QLoggingCategory::setFilterRules(QString());
    QTimeLine *line = timeLineOf(control);
    QCOMPARE(line->updateInterval(), 17);

    QGraphicsItem *item = itemOf(control);
    QElapsedTimer clock;
    clock.start();
    QVector<qint64> times;
    QVector<qreal> positions;
    // Records the time and the item's x at every frame.
    connect(line, &QTimeLine::valueChanged, control, [&] {
        times.append(clock.nsecsElapsed());
        positions.append(item->pos().x());
    });
    QTRY_VERIFY(times.size() >= 20);
    // Disconnected before the locals captured by reference go out of scope.
    line->disconnect(control);
    // A late tick is followed by an early one, so the frames keep the rate on average.
    const double average = double(times.last() - times.first()) / (times.size() - 1) / 1e6;
    // 16 ms rather than 17 leaves room for timer jitter in the average.
    QVERIFY2(average >= 16.0, qPrintable(QStringLiteral("%1 ms between frames").arg(average)));
    // Distance expected at 200 px/s over the time between the first and last recorded frames,
    // within 20 %.
    const qreal expected = 200.0 * (times.last() - times.first()) / 1e9;
    const qreal moved = positions.first() - positions.last();
    QVERIFY2(moved > expected * 0.8 && moved < expected * 1.2,
             qPrintable(QStringLiteral("moved %1, expected about %2").arg(moved).arg(expected)));
}

void TestTextControl::framesOverAnOpaqueBackgroundLeaveTheWindow_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("windowPainted");
    // With an opaque state colour the window below cannot show, so frames need not repaint it.
    QTest::newRow("opaque") << 255 << false;
    QTest::newRow("translucent") << 128 << true;
}

// The frames of a scrolling text over an opaque background repaint its view
// alone; through a translucent one the state and the translucent window
// beneath show, and are painted with them. Either way a new text and a new
// background reach the screen.
void TestTextControl::framesOverAnOpaqueBackgroundLeaveTheWindow()
{
    QFETCH(int, alpha);
    QFETCH(bool, windowPainted);
    // A translucent top-level window 300 by 100 holds the host at (20, 20), 200 by 50, so the
    // window beneath the state could show through.
    QWidget window;
    window.setAttribute(Qt::WA_NoSystemBackground);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.resize(300, 100);
    YFakeStateHost host(YWidgetConfig(QStringLiteral("Control")), &window);
    host.setGeometry(20, 20, 200, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    YStateConfig state = textState(QStringLiteral("Ticker"), Qt::AlignLeft | Qt::AlignTop, YTextConfig::ScrollLeft, 50);
    QColor colour(Qt::blue);
    colour.setAlpha(alpha);
    state.background().setColor(colour);
    auto *control = new YTextControl(blackBackground(), defaultFont(), state, &host);
    control->setActive(true, true);
    // Lets the first showing settle before paints are counted.
    QTest::qWait(50);

    YPaintCounter windowPaints;
    window.installEventFilter(&windowPaints);
    YPaintCounter statePaints;
    control->installEventFilter(&statePaints);
    YPaintCounter framePaints;
    control->findChild<QGraphicsView *>()->viewport()->installEventFilter(&framePaints);
    // Waits for five frames of the view. Over an opaque colour neither the window nor the state
    // widget may have painted meanwhile; through a translucent one both have.
    QTRY_VERIFY(framePaints.count >= 5);
    QCOMPARE(windowPaints.count > 0, windowPainted);
    QCOMPARE(statePaints.count > 0, windowPainted);

    // update must bring the new text, and updateBackground the new colour, to the screen even
    // while frames repaint the view alone.
    control->stateConfig().text().setText(QStringLiteral("News"));
    control->update();
    QTRY_COMPARE(control->displayedText(), QStringLiteral("News"));
    YBackgroundConfig green = control->stateConfig().background();
    green.setColor(QColor(0, 255, 0, alpha));
    control->stateConfig().setBackground(green);
    control->updateBackground(true);
    // Below the text's line, inside the view.
    const QPoint below = control->mapTo(&window, QPoint(control->width() / 2, control->height() - 2));
    QTRY_COMPARE(window.grab().toImage().pixelColor(below), QColor(0, 255, 0, alpha));
}

void TestTextControl::pixmapCarriesAnOpaqueBackground_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("filled");
    // Only a single opaque colour is put into the pixmap. A translucent colour, or a background
    // image even with a missing file, leaves it transparent.
    QTest::newRow("opaque colour") << 255 << false << true;
    QTest::newRow("translucent colour") << 128 << false << false;
    QTest::newRow("opaque colour under a picture") << 255 << true << false;
}

// A ticker's pixmap over one opaque colour carries that colour, so that its
// frames copy it; it follows a new background and the edit mode within the
// next frames, and is never left with an old colour.
void TestTextControl::pixmapCarriesAnOpaqueBackground()
{
    QFETCH(int, alpha);
    QFETCH(bool, picture);
    QFETCH(bool, filled);
    YStateConfig state = textState(QStringLiteral("Ticker"), Qt::AlignLeft | Qt::AlignTop, YTextConfig::ScrollLeft, 50);
    QColor colour(Qt::blue);
    colour.setAlpha(alpha);
    state.background().setColor(colour);
    if (picture) {
        YImageConfig image(YImageConfig::Static, YImageConfig::Tiled);
        image.setPath(QStringLiteral("missing.png"));
        state.background().setImage(image);
    }
    YTextControl *control = make(state);
    // Colour of the pixmap's first pixel, or an invalid colour when the item is not a pixmap.
    auto corner = [control] {
        auto *item = qgraphicsitem_cast<QGraphicsPixmapItem *>(itemOf(control));
        return item ? item->pixmap().toImage().pixelColor(0, 0) : QColor();
    };
    QCOMPARE(corner(), filled ? QColor(Qt::blue) : QColor(Qt::transparent));

    YBackgroundConfig green = control->stateConfig().background();
    QColor next(Qt::green);
    next.setAlpha(alpha);
    green.setColor(next);
    control->stateConfig().setBackground(green);
    control->updateBackground(true);
    // QTRY waits because the pixmap may be redone at a later frame.
    QTRY_COMPARE(corner(), filled ? QColor(Qt::green) : QColor(Qt::transparent));

    // While editing the edit frame shows beside the text; locked again, the colour returns.
    m_host->setEditMode(true);
    // In edit mode the corner is transparent for every row; afterwards the opaque row returns to
    // green, not to the old blue.
    QTRY_COMPARE(corner(), QColor(Qt::transparent));
    m_host->setEditMode(false);
    QTRY_COMPARE(corner(), filled ? QColor(Qt::green) : QColor(Qt::transparent));
}

void TestTextControl::fetchedTextThroughTemplate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fields.txt"));
    // The file holds "a;%2" and "b" on a line ended by CRLF. Split at ";", the template "%1-%3"
    // first finds "a" and no third field, which becomes empty: "a-".
    QVERIFY(writeFile(path, "a;%2\r\nb"));

    YStateConfig state(QStringLiteral("S"));
    state.text().setType(YTextConfig::File);
    state.text().setUrl(path);
    state.text().setSeparator(QStringLiteral(";"));
    state.text().setText(QStringLiteral("%1-%3"));
    YTextControl *control = make(state);
    control->repaint();
    QCOMPARE(control->displayedText(), QStringLiteral("a-"));

    // With crlf on, the line break also splits fields into "a", "%2" and "b", so %3 is "b".
    control->stateConfig().text().setCrlf(true);
    control->repaint();
    QCOMPARE(control->displayedText(), QStringLiteral("a-b"));

    control->stateConfig().text().setText(QStringLiteral("[%2]"));
    control->repaint();
    // A field is inserted once and not expanded again: field 2 is the literal "%2".
    QCOMPARE(control->displayedText(), QStringLiteral("[%2]"));

    // A removed file empties the text.
    QVERIFY(QFile::remove(path));
    // The comma operator repaints before each check, until the removed file yields empty fields
    // and "[]".
    QTRY_COMPARE((control->repaint(), control->displayedText()), QStringLiteral("[]"));
}

void TestTextControl::bigTextsAreBounded_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("templ");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("length");

    // Lengths below, at and three times MaxShownLength, for static text, file text, and file text
    // wrapped by a template.
    const int max = YTextFormat::MaxShownLength;
    const int left = Qt::AlignLeft | Qt::AlignTop;
    QTest::newRow("static, short") << int(YTextConfig::Static) << QString() << left << 100;
    QTest::newRow("static, at the bound") << int(YTextConfig::Static) << QString() << left << max;
    QTest::newRow("static, long") << int(YTextConfig::Static) << QString() << left << 3 * max;
    QTest::newRow("static, long, centred") << int(YTextConfig::Static) << QString() << int(Qt::AlignCenter) << 3 * max;
    QTest::newRow("file, long") << int(YTextConfig::File) << QString() << left << 3 * max;
    QTest::newRow("file through a template, long")
        << int(YTextConfig::File) << QStringLiteral("[%1]") << left << 3 * max;
}

// However long a text is, what the state lays out is bounded; the cut is
// logged once, and the configuration keeps the whole text.
void TestTextControl::bigTextsAreBounded()
{
    QFETCH(int, type);
    QFETCH(QString, templ);
    QFETCH(int, alignment);
    QFETCH(int, length);
    QString text;
    // Appends numbered lines until the text is long enough, then cuts it to the exact length.
    for (int i = 0; text.size() < length; ++i)
        text += QStringLiteral("line %1 of a long text\n").arg(i);
    text.truncate(length);
    QTemporaryDir dir;
    YStateConfig state = textState(QString(), alignment);
    state.text().setType(type);
    if (type == YTextConfig::File) {
        const QString path = dir.filePath(QStringLiteral("long.txt"));
        QVERIFY(writeFile(path, text.toUtf8()));
        state.text().setUrl(path);
        state.text().setText(templ);
    } else {
        state.text().setText(text);
    }
    YLogCapture log;
    YTextControl *control = make(state);
    // File text may arrive after the first paint, so the test waits for it.
    QTRY_VERIFY(!control->displayedText().isEmpty());
    // Two more repaints show that the cut is logged once, not at every paint.
    control->repaint();
    control->repaint();
    // The expected text is the template result kept to its first MaxShownLength characters, and
    // only a cut logs "text cut".
    const QString shown = templ.isEmpty() ? text : QStringLiteral("[%1]").arg(text);
    const bool cut = shown.size() > YTextFormat::MaxShownLength;
    QCOMPARE(control->displayedText(), shown.left(YTextFormat::MaxShownLength));
    QCOMPARE(log.messages().filter(QStringLiteral("text cut")).size(), cut ? 1 : 0);
    // The cut is for display only: a static configuration still holds the whole text.
    if (type == YTextConfig::Static)
        QCOMPARE(control->stateConfig().text().text(), text);
}

void TestTextControl::unsetFontFieldsTakeTheDefault()
{
    YStateConfig state = textState(QStringLiteral("Hi"));
    // An empty name, size 0, weight 0 and stretch -1 count as unset and take the default DejaVu
    // Sans at 12 points, weight 50 and stretch 100; the italic flag that was set is kept.
    state.font().setName(QString());
    state.font().setSize(0);
    state.font().setWeight(0);
    state.font().setStretch(-1);
    state.font().setItalic(true);
    YTextControl *control = make(state);
    QCOMPARE(control->font().family(), QFont(QStringLiteral("DejaVu Sans")).family());
    QCOMPARE(control->font().pointSize(), 12);
    QCOMPARE(control->font().weight(), 50);
    QCOMPARE(control->font().stretch(), 100);
    QVERIFY(control->font().italic());

    // A font chosen later reaches the item at the next paint.
    const QSizeF before = itemOf(control)->boundingRect().size();
    // A bigger size applies at the next repaint, and the item's height grows with it.
    control->stateConfig().font().setSize(30);
    control->repaint();
    QCOMPARE(control->font().pointSize(), 30);
    QVERIFY(itemOf(control)->boundingRect().height() > before.height());
}

void TestTextControl::menuAndDialogs()
{
    YLogCapture log;
    YScriptedDialogs dialogs;
    YTextControl *control = make(textState(QStringLiteral("Old")));
    QMenu menu;
    // The text control's menu holds both "Change &font" and "Change &text"; the text action is
    // found by its data value.
    control->addMenuItems(&menu, true);
    QStringList texts;
    for (QAction *action : menu.actions())
        if (!action->isSeparator())
            texts << action->text();
    QVERIFY(texts.contains(QStringLiteral("Change &font")));
    QVERIFY(texts.contains(QStringLiteral("Change &text")));
    QAction *textAction = nullptr;
    for (QAction *action : menu.actions())
        if (action->data() == QVariant(uint(YVirtualControl::ChangeText)))
            textAction = action;
    QVERIFY(textAction);

    // Rejected: nothing changes.
    QVERIFY(control->customMenuTriggered(textAction));
    QVERIFY(!control->isModified());
    QCOMPARE(dialogs.calls, QStringList{QStringLiteral("text(0)")});

    dialogs.text = [](YTextConfig &text) {
        text.setText(QStringLiteral("New"));
        return true;
    };
    // Once accepted, the new text shows at once, and both the trigger and the change are logged
    // with the widget and state names.
    QVERIFY(control->customMenuTriggered(textAction));
    QVERIFY(control->isModified());
    QCOMPARE(control->displayedText(), QStringLiteral("New"));
    QVERIFY(log.contains(QStringLiteral("Widget \"Control\", state \"S\": change text context menu triggered")));
    QVERIFY(log.contains(QStringLiteral("Widget \"Control\", state \"S\": text changed")));
}

QTEST_MAIN(TestTextControl)
#include "tst_textcontrol.moc"
