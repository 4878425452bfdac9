/*
 * Tests a VU meter display control. They cover how it turns YDM pairs into channel levels, when it
 * repaints, its context menu and settings dialog, the layout of its labels, tick zone and bars,
 * its LED textures, and how it behaves on degenerate sizes and calibrations. Each test builds its
 * own MeterFixture: a control under a fake host that records the host calls the control makes.
 * Layout values are read after computeGeometry or after paint, which draws the control into an
 * offscreen image by calling paintState directly. Log lines are checked through YLogCapture, and
 * Qt warnings through WarningCatcher.
 */
#include "VUMeterFixture.h"
#include "YLogCapture.h"
#include "YPaintCounter.h"
#include "YScriptedDialogs.h"

#include <QAction>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <cmath>

// Each slot that has a _data twin is run once per row that twin adds, and its columns are read
// back by name with QFETCH.
class TestVUMeter : public QObject
{
    Q_OBJECT

private slots:
    void levelsFromPairs_data();
    void levelsFromPairs();
    void repaintOnlyOnChange();
    void levelPairThatIsAlsoTheTrigger();
    void showingResetsLevels();
    void menu();
    void menuWithoutHost();
    void dialogAccepted_data();
    void dialogAccepted();
    void dialogCancelledAfterPreview();
    void labelSizes_data();
    void labelSizes();
    void rectangles_data();
    void rectangles();
    void narrowTickZone_data();
    void narrowTickZone();
    void ledSegments_data();
    void ledSegments();
    void degenerateMetersPaintQuietly_data();
    void degenerateMetersPaintQuietly();
    void relayoutAfterResize();
};

namespace {

// Lists the menu's action texts in order, writing a separator as "-", so a test can compare the
// tail of the menu with a plain string list.
QStringList menuTexts(QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The family the control uses for its scale labels, so that metrics here are measured with the
// same font the control lays out with.
QString family()
{
    return YVUMeterControl::labelFamily();
}

// Every Qt warning while it lives.
class WarningCatcher
{
public:
    // The list is static because a QtMessageHandler is a plain function pointer with no object to
    // hold it. Clearing it here makes each catcher start empty, and the previous handler is kept
    // so the destructor can restore it.
    WarningCatcher()
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(handler);
    }
    // Puts the earlier handler back, so messages after the test reach the test framework again.
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return s_messages; }

private:
    // Debug and info messages are dropped; any other type is recorded. The handler never calls the
    // previous one, so caught messages are not printed.
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_messages << message;
    }
    static QStringList s_messages;
    QtMessageHandler m_previous;
};

QStringList WarningCatcher::s_messages;

// The image is at least 1 x 1 because a 0 x 0 QImage is null and a QPainter on it raises a warning
// of its own. That warning would be counted against the control in degenerate cases. The event
// passed is null, so paintState must cope without one.
void paint(YVUMeterControl *widget)
{
    QImage image(widget->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    widget->paintState(&painter, nullptr);
}

} // namespace

// Columns: the two configured inputs, the input of the pair sent, the levels expected on each
// channel afterwards, and the IO info lines expected. -10000 is the fixture's min, the level of a
// channel that took nothing.
void TestVUMeter::levelsFromPairs_data()
{
    QTest::addColumn<int>("input1");
    QTest::addColumn<int>("input2");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("level1");
    QTest::addColumn<int>("level2");
    QTest::addColumn<QStringList>("log");

    // %1 takes the input of the pair; the pair's value is always -2000 in these rows.
    const QString one = QStringLiteral("Widget \"Control\", state \"VU\": got YDM VUmeter value#1 (%1, -2000)");
    const QString two = QStringLiteral("Widget \"Control\", state \"VU\": got YDM VUmeter value #2 (%1, -2000)");
    QTest::newRow("first channel") << 3 << 4 << 3 << -2000 << -10000 << QStringList{one.arg(3)};
    QTest::newRow("second channel") << 3 << 4 << 4 << -10000 << -2000 << QStringList{two.arg(4)};
    // With both inputs on 7, one pair sets both channels and logs the line for channel 1 before
    // the one for channel 2.
    QTest::newRow("one pair feeds both") << 7 << 7 << 7 << -2000 << -2000 << QStringList{one.arg(7), two.arg(7)};
    QTest::newRow("other input") << 3 << 4 << 5 << -10000 << -10000 << QStringList();
    // Inputs of -1 are unset, and a pair on input 0 must reach neither channel.
    QTest::newRow("unset inputs take nothing") << -1 << -1 << 0 << -10000 << -10000 << QStringList();
}

void TestVUMeter::levelsFromPairs()
{
    QFETCH(int, input1);
    QFETCH(int, input2);
    QFETCH(int, input);
    QFETCH(int, level1);
    QFETCH(int, level2);
    QFETCH(QStringList, log);

    // Stereo, so that both channels can take a level.
    YVUMeterConfig config = meterConfig(YVUMeterConfig::Vertical, YVUMeterConfig::Stereo);
    config.setYdmInput1(input1);
    config.setYdmInput2(input2);
    MeterFixture fixture(config);
    // Made after the fixture, so only lines caused by the pair below are compared.
    YLogCapture capture;
    // Hidden states take levels too.
    emit fixture.host.ydmTrigger(short(input), -2000);
    QCOMPARE(fixture.widget->level1(), level1);
    QCOMPARE(fixture.widget->level2(), level2);
    QCOMPARE(capture.messages(CLog::IO, CLog::Info), log);
}

// The host is shown and exposed so that paints are real paint events. The counter is installed
// only after activation and processEvents, so the paint of becoming shown is not counted.
void TestVUMeter::repaintOnlyOnChange()
{
    MeterFixture fixture(meterConfig(YVUMeterConfig::Vertical, YVUMeterConfig::Left), QSize(100, 300));
    fixture.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.host));
    fixture.widget->setActive(true, true);
    QCoreApplication::processEvents();
    YPaintCounter counter;
    fixture.widget->installEventFilter(&counter);

    YLogCapture capture;
    // Input 3 is the fixture's first input, the Left channel's.
    emit fixture.host.ydmTrigger(3, -3000);
    QTRY_COMPARE(counter.count, 1);
    // The same level again is logged but not painted.
    emit fixture.host.ydmTrigger(3, -3000);
    // Gives a wrongly scheduled repaint time to arrive before asserting that none did.
    QTest::qWait(50);
    QCOMPARE(counter.count, 1);
    // Two lines: each pair is logged, even the one that changed nothing.
    QCOMPARE(capture.messages().count(), 2);
    emit fixture.host.ydmTrigger(3, -2500);
    QTRY_COMPARE(counter.count, 2);
}

// The state's trigger is set to input 3 and value -500, the same input the meter reads its level
// from. When the pair arrives, the host is asked to switch to the state. The hook makes the
// control active with a reset, so the pair is not kept as a level, and level1 stays at the min of
// -10000.
void TestVUMeter::levelPairThatIsAlsoTheTrigger()
{
    YVUMeterConfig config = meterConfig(YVUMeterConfig::Vertical, YVUMeterConfig::Left);
    MeterFixture fixture(config);
    fixture.widget->stateConfig().trigger().setYdmInput(3);
    fixture.widget->stateConfig().trigger().setYdmValue(-500);
    // Switching to this state when the pair arrives resets the levels at once.
    fixture.host.onCall = [&](const QString &call) {
        if (call == QStringLiteral("triggered(VU)"))
            fixture.widget->setActive(true, true);
    };
    emit fixture.host.ydmTrigger(3, -500);
    QCOMPARE(fixture.host.takeCalls(), QStringList{"triggered(VU)"});
    QCOMPARE(fixture.widget->level1(), -10000);
    // Once current, the same pair is shown.
    emit fixture.host.ydmTrigger(3, -500);
    QCOMPARE(fixture.widget->level1(), -500);
}

// Levels are fed while hidden. The first setActive, with false as its second argument, makes the
// state shown without a reset, as the unchanged levels show. A hide with true keeps them too. Only
// showing again with true resets both channels to the min, -10000.
void TestVUMeter::showingResetsLevels()
{
    MeterFixture fixture(meterConfig(YVUMeterConfig::Vertical, YVUMeterConfig::Stereo));
    emit fixture.host.ydmTrigger(3, -100);
    emit fixture.host.ydmTrigger(4, -200);
    fixture.widget->setActive(true, false);
    QCOMPARE(fixture.widget->level1(), -100);
    QCOMPARE(fixture.widget->level2(), -200);
    // Already shown: nothing happens, the levels included.
    fixture.widget->setActive(true, true);
    QCOMPARE(fixture.widget->level1(), -100);
    fixture.widget->setActive(false, true);
    QCOMPARE(fixture.widget->level1(), -100);
    fixture.widget->setActive(true, true);
    QCOMPARE(fixture.widget->level1(), -10000);
    QCOMPARE(fixture.widget->level2(), -10000);
}

// Checks the item the control adds, its handling when triggered, and that other actions fall
// through to the base class.
void TestVUMeter::menu()
{
    MeterFixture fixture(meterConfig(YVUMeterConfig::Vertical, YVUMeterConfig::Left));
    QMenu menu;
    fixture.widget->addMenuItems(&menu, true);
    const QStringList texts = menuTexts(menu);
    // Only the last two entries are fixed, so items added before them by the base class do not
    // matter here.
    QCOMPARE(texts.mid(texts.count() - 2), (QStringList{"-", "Change &VUMeter settings"}));
    // The action carries the command id as a uint, which is how customMenuTriggered recognises it.
    QCOMPARE(menu.actions().last()->data(), QVariant(uint(YVirtualControl::ChangeVUMeter)));
    QCOMPARE(menu.actions().last()->parent(), &menu);
    // Being given no menu must be survived.
    fixture.widget->addMenuItems(nullptr, true);

    YScriptedDialogs dialogs;
    YLogCapture capture;
    QVERIFY(fixture.widget->customMenuTriggered(menu.actions().last()));
    QCOMPARE(dialogs.calls, QStringList{"vuMeter"});
    QCOMPARE(dialogs.lastParent, fixture.widget);
    QCOMPARE(capture.messages(CLog::Interface, CLog::Info),
             QStringList{"Widget \"Control\", state \"VU\": change VUmeter context menu triggered"});
    // The host calls bracket the dialog: the keyboard and pointer hiding are released before it
    // opens and taken back after, in reverse order.
    QCOMPARE(fixture.host.takeCalls(), (QStringList{"releaseParentKeyboard()", "setPointerHiding(false)",
                                                    "setPointerHiding(true)", "grabParentKeyboard()"}));
    // Other actions reach the base.
    QAction rename;
    rename.setData(QVariant(uint(YVirtualControl::RenameState)));
    QVERIFY(fixture.widget->customMenuTriggered(&rename));
    QCOMPARE(fixture.host.takeCalls(), QStringList{"renameState(VU)"});
}

// A control with no host cannot open the dialog. It returns false, opens nothing and logs a
// warning, and its log lines name the widget "<unknown>".
void TestVUMeter::menuWithoutHost()
{
    YStateConfig state(QStringLiteral("VU"));
    state.setVUMeter(meterConfig(YVUMeterConfig::Vertical, YVUMeterConfig::Left));
    YVUMeterControl widget(YBackgroundConfig(), state, nullptr);
    YScriptedDialogs dialogs;
    YLogCapture capture;
    QAction action;
    action.setData(QVariant(uint(YVirtualControl::ChangeVUMeter)));
    QVERIFY(!widget.customMenuTriggered(&action));
    QVERIFY(dialogs.calls.isEmpty());
    QCOMPARE(capture.messages(CLog::Interface, CLog::Warn), QStringList{"No parent widget for state \"VU\""});
    // The pair is emitted on the control itself, as there is no host to relay it. The value 5 lies
    // above the max of 0 and is still logged as it came.
    emit widget.ydmTrigger(3, 5);
    QCOMPARE(capture.messages(CLog::IO, CLog::Info),
             QStringList{"Widget \"<unknown>\", state \"VU\": got YDM VUmeter value#1 (3, 5)"});
}

void TestVUMeter::dialogAccepted_data()
{
    QTest::addColumn<bool>("change");
    QTest::newRow("changed") << true;
    QTest::newRow("unchanged") << false;
}

// Levels are fed and a paint is made first, so a layout exists before the dialog. An accepted
// dialog marks the control modified and logs only when the settings changed. In both cases it
// resets the levels to the min now in force, for example -20000 after the change, and it drops the
// layout and the cached scale picture.
void TestVUMeter::dialogAccepted()
{
    QFETCH(bool, change);
    MeterFixture fixture(meterConfig(YVUMeterConfig::Vertical, YVUMeterConfig::Stereo), QSize(100, 300));
    fixture.widget->setActive(true, true);
    emit fixture.host.ydmTrigger(3, -100);
    emit fixture.host.ydmTrigger(4, -200);
    paint(fixture.widget);
    QVERIFY(!fixture.widget->meterRect().isNull());

    YScriptedDialogs dialogs;
    // Returning true stands for the dialog accepted; the config passed is the one the dialog
    // edits.
    dialogs.vuMeter = [&](YVUMeterConfig &meter, QWidget *) {
        if (change)
            meter.setMin(-20000);
        return true;
    };
    YLogCapture capture;
    fixture.widget->changeVUMeter();
    QCOMPARE(fixture.widget->isModified(), change);
    QCOMPARE(capture.messages(CLog::Interface, CLog::Info),
             change ? QStringList{"Widget \"Control\": state \"VU\" VUmeter configuration changed"} : QStringList());
    const int min = change ? -20000 : -10000;
    QCOMPARE(fixture.widget->stateConfig().vuMeter().min(), min);
    QCOMPARE(fixture.widget->level1(), min);
    QCOMPARE(fixture.widget->level2(), min);
    QVERIFY(fixture.widget->meterRect().isNull());
    QVERIFY(fixture.widget->scalePicture().isNull());
}

// A cancelled dialog leaves the control unmodified and keeps its levels, but drops the scale
// picture. The next paint lays out again and gives back the vertical rectangle measured before the
// preview.
void TestVUMeter::dialogCancelledAfterPreview()
{
    MeterFixture fixture(meterConfig(YVUMeterConfig::Vertical, YVUMeterConfig::Stereo), QSize(100, 300));
    fixture.widget->setActive(true, true);
    emit fixture.host.ydmTrigger(3, -100);
    paint(fixture.widget);
    const QRectF laidOut = fixture.widget->meterRect();

    // The preview lays the meter out for a horizontal meter, then puts the
    // configuration back before the dialog closes.
    YScriptedDialogs dialogs;
    dialogs.vuMeter = [&](YVUMeterConfig &, QWidget *parent) {
        // The cast holds because the dialog is given the control itself as parent, as the menu
        // test checks.
        auto *meter = static_cast<YVUMeterControl *>(parent);
        const YVUMeterConfig kept = meter->stateConfig().vuMeter();
        meter->stateConfig().vuMeter().setOrientation(YVUMeterConfig::Horizontal);
        meter->computeGeometry();
        paint(meter);
        meter->stateConfig().setVUMeter(kept);
        return false;
    };
    fixture.widget->changeVUMeter();
    QVERIFY(!fixture.widget->isModified());
    QCOMPARE(fixture.widget->level1(), -100);
    QVERIFY(fixture.widget->scalePicture().isNull());
    paint(fixture.widget);
    QCOMPARE(fixture.widget->meterRect(), laidOut);
}

// Font size 0 turns labels off, a positive size is fixed, and -1 asks for an automatic size.
void TestVUMeter::labelSizes_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("labelled");

    QTest::newRow("size 0 never labels") << int(YVUMeterConfig::Horizontal) << 0 << QSize(600, 200) << false;
    QTest::newRow("fixed size fits") << int(YVUMeterConfig::Horizontal) << 8 << QSize(600, 200) << true;
    QTest::newRow("fixed size fits vertically") << int(YVUMeterConfig::Vertical) << 8 << QSize(300, 600) << true;
    QTest::newRow("fixed size too large") << int(YVUMeterConfig::Horizontal) << 40 << QSize(600, 200) << false;
    QTest::newRow("automatic") << int(YVUMeterConfig::Horizontal) << -1 << QSize(600, 200) << true;
    QTest::newRow("automatic, vertical") << int(YVUMeterConfig::Vertical) << -1 << QSize(200, 600) << true;
    QTest::newRow("automatic, too small") << int(YVUMeterConfig::Horizontal) << -1 << QSize(60, 20) << false;
}

// The label box may take at most a sixth of the length along the bar and a quarter across it. For
// a 600 x 200 horizontal meter, that is 100 px wide and 50 px high. A fixed size that does not
// fit, such as 40 points in the row above, gives no labels at all rather than a smaller font.
void TestVUMeter::labelSizes()
{
    QFETCH(int, orientation);
    QFETCH(int, fontSize);
    QFETCH(QSize, size);
    QFETCH(bool, labelled);

    MeterFixture fixture(meterConfig(orientation, YVUMeterConfig::Left, YVUMeterConfig::Block, false, fontSize), size);
    fixture.widget->computeGeometry();
    const bool horizontal = orientation == YVUMeterConfig::Horizontal;
    const double widthLimit = size.width() / (horizontal ? 6.0 : 4.0);
    const double heightLimit = size.height() / (horizontal ? 4.0 : 6.0);
    if (!labelled) {
        QCOMPARE(fixture.widget->labelPointSize(), 0.0);
        QCOMPARE(fixture.widget->labelWidth(), 0.0);
        QCOMPARE(fixture.widget->labelHeight(), 0.0);
        return;
    }
    QFont font(family());
    if (fontSize > 0) {
        font.setPointSize(fontSize);
        const QFontMetrics metrics(font);
        // A fixed size is measured with integer metrics and a sample label with one space.
        QCOMPARE(fixture.widget->labelWidth(), double(metrics.boundingRect(QStringLiteral("-96 \u33C8")).width()));
        QCOMPARE(fixture.widget->labelHeight(), double(metrics.ascent()));
        QCOMPARE(fixture.widget->labelPointSize(), double(fontSize));
        return;
    }
    font.setPointSizeF(fixture.widget->labelPointSize());
    const QFontMetricsF metrics(font);
    // An automatic size is measured with floating-point metrics and a sample label with two
    // spaces, so the expected width differs from the fixed case.
    QCOMPARE(fixture.widget->labelWidth(), metrics.boundingRect(QStringLiteral("-96  \u33C8")).width());
    QCOMPARE(fixture.widget->labelHeight(), metrics.ascent());
    QVERIFY(fixture.widget->labelWidth() <= widthLimit);
    QVERIFY(fixture.widget->labelHeight() <= heightLimit);
    // An automatic size must still give at least 5 px of ascent. In 60 x 20 the box is at most 10
    // x 5 px, and that row expects no labels.
    QVERIFY(fixture.widget->labelHeight() >= 5);
    QCOMPARE(fixture.widget->labelFont().family(), family());
}

// The expected alignment of the labels for each orientation and channel layout.
void TestVUMeter::rectangles_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("alignment");

    QTest::newRow("horizontal stereo") << int(YVUMeterConfig::Horizontal) << int(YVUMeterConfig::Stereo)
                                       << int(Qt::AlignHCenter | Qt::AlignTop);
    QTest::newRow("horizontal left") << int(YVUMeterConfig::Horizontal) << int(YVUMeterConfig::Left)
                                     << int(Qt::AlignCenter);
    QTest::newRow("horizontal right") << int(YVUMeterConfig::Horizontal) << int(YVUMeterConfig::Right)
                                      << int(Qt::AlignCenter);
    QTest::newRow("vertical stereo") << int(YVUMeterConfig::Vertical) << int(YVUMeterConfig::Stereo)
                                     << int(Qt::AlignCenter);
    QTest::newRow("vertical left") << int(YVUMeterConfig::Vertical) << int(YVUMeterConfig::Left)
                                   << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("vertical right") << int(YVUMeterConfig::Vertical) << int(YVUMeterConfig::Right)
                                    << int(Qt::AlignRight | Qt::AlignVCenter);
}

// The 3 px border leaves an inner rectangle r of 600 x 200, or 200 x 600 when vertical. The tick
// zone is t = min((s - l) / 3, 15k), where s is r's depth across the axis, l the label depth and k
// the bar count. For a horizontal stereo meter with a label height of 20, (200 - 20) / 3 = 60 is
// capped at 30, giving 15 px per bar side.
void TestVUMeter::rectangles()
{
    QFETCH(int, orientation);
    QFETCH(int, channel);
    QFETCH(int, alignment);

    const bool horizontal = orientation == YVUMeterConfig::Horizontal;
    const int border = 3;
    const QSize size = horizontal ? QSize(606, 206) : QSize(206, 606);
    MeterFixture fixture(meterConfig(orientation, channel), size, border);
    YVUMeterControl *meter = fixture.widget;
    meter->computeGeometry();
    const QRectF r(border, border, size.width() - 2 * border, size.height() - 2 * border);
    const int k = channel == YVUMeterConfig::Stereo ? 2 : 1;
    const double l = horizontal ? meter->labelHeight() : meter->labelWidth();
    QVERIFY(l > 0);
    const double s = horizontal ? r.height() : r.width();
    const double t = qMin((s - l) / 3, 15.0 * k);
    QCOMPARE(meter->tickLength(), t / k);
    QCOMPARE(meter->labelAlignment(), alignment);

    // Across the axis: bar 1, scale band, bar 2 (stereo); the band's depth is
    // the tick zone and the labels; along the axis all span the inner rectangle.
    const QRectF band = meter->meterRect();
    const QRectF bar = meter->barRect1();
    const auto along = [horizontal](const QRectF &rect) {
        return horizontal ? qMakePair(rect.left(), rect.right()) : qMakePair(rect.top(), rect.bottom());
    };
    const auto across = [horizontal](const QRectF &rect) {
        return horizontal ? qMakePair(rect.top(), rect.bottom()) : qMakePair(rect.left(), rect.right());
    };
    QCOMPARE(along(band), along(r));
    QCOMPARE(along(bar), along(r));
    QCOMPARE(across(band).second - across(band).first, t + l);
    // Bar 1 comes before the band unless the channel is Right; then the band comes first and the
    // bar follows it.
    const bool barFirst = channel != YVUMeterConfig::Right;
    if (barFirst) {
        QCOMPARE(across(bar).first, across(r).first);
        QCOMPARE(across(bar).second, across(band).first);
    } else {
        QCOMPARE(across(band).first, across(r).first);
        QCOMPARE(across(bar).first, across(band).second);
        QCOMPARE(across(bar).second, across(r).second);
    }
    if (channel == YVUMeterConfig::Stereo) {
        QCOMPARE(across(meter->barRect2()).first, across(band).second);
        QCOMPARE(across(meter->barRect2()).second, across(r).second);
        // Both stereo bars get the same depth.
        QCOMPARE(across(meter->barRect2()).second - across(meter->barRect2()).first,
                 across(bar).second - across(bar).first);
    } else {
        QVERIFY(meter->barRect2().isNull());
    }
    // 0 dB at the max end with the default calibration.
    QCOMPARE(meter->zeroPosition(), horizontal ? band.right() : band.top());
}

void TestVUMeter::narrowTickZone_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("fontSize");

    QTest::newRow("stereo") << int(YVUMeterConfig::Stereo) << 7;
    QTest::newRow("mono") << int(YVUMeterConfig::Left) << 3;
}

// The height is four label ascents rounded up, so the labels fit their quarter. The tick zone left
// beside them is (height - l) / 3; for example, 7 px of ascent gives a height of 28 and (28 - 7) /
// 3 = 7, which is under 10 for stereo. The labels are then dropped, and the ticks take height / 3
// / k, or 28 / 3 / 2 ≈ 4.67. The test skips if this font's metrics leave enough room.
void TestVUMeter::narrowTickZone()
{
    QFETCH(int, channel);
    QFETCH(int, fontSize);

    // The labels fit their box (a quarter of the height), but the tick zone
    // left beside them would be under 5 pixels per bar side: no labels.
    QFont font(family());
    font.setPointSize(fontSize);
    const double l = QFontMetrics(font).ascent();
    const int height = int(std::ceil(4 * l));
    const int k = channel == YVUMeterConfig::Stereo ? 2 : 1;
    if ((height - l) / 3 >= 5 * k)
        QSKIP("the label font is too large for this case");
    // Each fixture is built on the heap because its host is a QObject that cannot be copied or
    // moved, and the widget pointer refers to a child of that host.
    const auto layout = [&](int h) {
        auto *fixture = new MeterFixture(
            meterConfig(YVUMeterConfig::Horizontal, channel, YVUMeterConfig::Block, false, fontSize), QSize(1200, h));
        fixture->widget->computeGeometry();
        return std::unique_ptr<MeterFixture>(fixture);
    };
    auto narrow = layout(height);
    QCOMPARE(narrow->widget->labelPointSize(), 0.0);
    QCOMPARE(narrow->widget->labelHeight(), 0.0);
    QCOMPARE(narrow->widget->tickLength(), height / 3.0 / k);
    // Three times the height leaves room.
    auto wide = layout(3 * height);
    QCOMPARE(wide->widget->labelPointSize(), double(fontSize));
    QCOMPARE(wide->widget->labelHeight(), l);
}

// The LED size asked for is clamped: 2 becomes 4, 7 is kept, 30 becomes 20, and a negative size
// takes 20.
void TestVUMeter::ledSegments_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("ledSize");
    QTest::addColumn<int>("segment");

    QTest::newRow("2 -> 4") << int(YVUMeterConfig::Vertical) << 2 << 4;
    QTest::newRow("7") << int(YVUMeterConfig::Vertical) << 7 << 7;
    QTest::newRow("30 -> 20") << int(YVUMeterConfig::Vertical) << 30 << 20;
    QTest::newRow("negative -> 20") << int(YVUMeterConfig::Vertical) << -3 << 20;
    QTest::newRow("horizontal 2 -> 4") << int(YVUMeterConfig::Horizontal) << 2 << 4;
    QTest::newRow("horizontal 30 -> 20") << int(YVUMeterConfig::Horizontal) << 30 << 20;
}

// Each zone's brush is a texture of one segment. Along the axis it is one LED size long, and
// across it is as deep as the bar.
void TestVUMeter::ledSegments()
{
    QFETCH(int, orientation);
    QFETCH(int, ledSize);
    QFETCH(int, segment);

    YVUMeterConfig config = meterConfig(orientation, YVUMeterConfig::Left, YVUMeterConfig::Led);
    config.setLedSize(ledSize);
    MeterFixture fixture(config, QSize(301, 301));
    fixture.widget->computeGeometry();
    const QRectF bar = fixture.widget->barRect1();
    const QSize expected = orientation == YVUMeterConfig::Horizontal ? QSize(segment, int(bar.height()))
                                                                     : QSize(int(bar.width()), segment);
    const QList<QPair<QBrush, QColor>> zones{{fixture.widget->redBrush(), Qt::red},
                                             {fixture.widget->yellowBrush(), Qt::yellow},
                                             {fixture.widget->greenBrush(), Qt::green}};
    for (const auto &zone : zones) {
        const QImage texture = zone.first.texture().toImage();
        QCOMPARE(texture.size(), expected);
        // One outlined segment: the fill inside, the dark outline around it.
        QCOMPARE(QColor(texture.pixel(texture.width() / 2, texture.height() / 2)), zone.second);
        // The corner pixel belongs to the outline, so it must differ from the fill.
        QVERIFY(QColor(texture.pixel(0, 0)) != zone.second);
    }
}

// The rows cover empty and one-pixel areas, a border eating the whole area, thin and flat shapes,
// a calibration with no span, a reversed one, a zero below the min, and calibration points at the
// limits of a short.
void TestVUMeter::degenerateMetersPaintQuietly_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("border");
    QTest::addColumn<QVector<int>>("levels"); // min, half, zero, max
    QTest::addColumn<int>("type");

    const QVector<int> normal{-10000, -5000, 0, 0};
    QTest::newRow("0 x 0") << QSize(0, 0) << 0 << normal << int(YVUMeterConfig::Logarithmic);
    QTest::newRow("1 x 1") << QSize(1, 1) << 0 << normal << int(YVUMeterConfig::Logarithmic);
    QTest::newRow("border wider than half") << QSize(40, 300) << 25 << normal << int(YVUMeterConfig::Linear);
    QTest::newRow("thin") << QSize(2, 500) << 0 << normal << int(YVUMeterConfig::Logarithmic);
    QTest::newRow("flat") << QSize(500, 2) << 0 << normal << int(YVUMeterConfig::Linear);
    QTest::newRow("all equal") << QSize(200, 200) << 0 << QVector<int>{0, 0, 0, 0} << int(YVUMeterConfig::Logarithmic);
    QTest::newRow("all equal, linear") << QSize(200, 200) << 0 << QVector<int>{0, 0, 0, 0}
                                       << int(YVUMeterConfig::Linear);
    QTest::newRow("reversed") << QSize(200, 200) << 0 << QVector<int>{100, 50, 0, -100}
                              << int(YVUMeterConfig::Logarithmic);
    QTest::newRow("zero below min") << QSize(200, 200) << 0 << QVector<int>{0, -5000, -10000, 100}
                                    << int(YVUMeterConfig::Linear);
    QTest::newRow("extremes") << QSize(200, 800) << 0 << QVector<int>{-32768, -1, 0, 32767}
                              << int(YVUMeterConfig::Linear);
    QTest::newRow("extremes, logarithmic")
        << QSize(800, 200) << 0 << QVector<int>{-32768, -1, 0, 32767} << int(YVUMeterConfig::Logarithmic);
}

// Every row is tried in 12 layouts: 2 orientations by 3 channel modes by 2 styles. Each layout is
// fed levels at and beyond the calibration points and painted after each pair. Any Qt warning from
// any layout fails the row.
void TestVUMeter::degenerateMetersPaintQuietly()
{
    QFETCH(QSize, size);
    QFETCH(int, border);
    QFETCH(QVector<int>, levels);
    QFETCH(int, type);

    WarningCatcher warnings;
    for (int orientation : {YVUMeterConfig::Horizontal, YVUMeterConfig::Vertical}) {
        for (int channel : {YVUMeterConfig::Left, YVUMeterConfig::Right, YVUMeterConfig::Stereo}) {
            for (int style : {YVUMeterConfig::Block, YVUMeterConfig::Led}) {
                YVUMeterConfig config = meterConfig(orientation, channel, style, true);
                config.setType(type);
                config.setMin(levels[0]);
                config.setHalf(levels[1]);
                config.setZero(levels[2]);
                config.setMax(levels[3]);
                MeterFixture fixture(config, size, border);
                // The widget is resized too, so its own size matches the row's and not only the
                // host's.
                fixture.widget->resize(size);
                fixture.widget->setActive(true, true);
                // -32768 and 32767 are the limits of a short, so the control sees values outside
                // any calibration.
                for (int level : {-32768, levels[0], levels[2], levels[3], 32767}) {
                    emit fixture.host.ydmTrigger(3, short(level));
                    emit fixture.host.ydmTrigger(4, short(level));
                    paint(fixture.widget);
                }
                if (fixture.widget->innerRect().isEmpty()) {
                    // Nothing is laid out or cached for an empty area.
                    QVERIFY(fixture.widget->meterRect().isNull());
                    QVERIFY(fixture.widget->scalePicture().isNull());
                }
            }
        }
    }
    QCOMPARE(warnings.messages(), QStringList());
}

// The scale picture is cached. Its cacheKey stays the same across paints at one size and changes
// after a resize. For this vertical Left meter without a border, the band lies after the bar, so
// its right edge reaches the new width of 120.
void TestVUMeter::relayoutAfterResize()
{
    MeterFixture fixture(meterConfig(YVUMeterConfig::Vertical, YVUMeterConfig::Left), QSize(100, 300));
    fixture.widget->setActive(true, true);
    paint(fixture.widget);
    const qint64 first = fixture.widget->scalePicture().cacheKey();
    paint(fixture.widget);
    QCOMPARE(fixture.widget->scalePicture().cacheKey(), first);
    fixture.host.resize(120, 300);
    fixture.widget->resize(120, 300);
    paint(fixture.widget);
    const qint64 second = fixture.widget->scalePicture().cacheKey();
    QVERIFY(second != first);
    QCOMPARE(fixture.widget->scalePicture().size(), QSize(120, 300));
    QCOMPARE(fixture.widget->meterRect().right(), 120.0);
    paint(fixture.widget);
    QCOMPARE(fixture.widget->scalePicture().cacheKey(), second);
}

QTEST_MAIN(TestVUMeter)
#include "tst_vumeter.moc"
