/*
 * Unit tests for the state kinds that YVirtualControl::createControl makes, with YBlinkerControl
 * and YHoleControl tested in depth. The kind flags in a state config decide which class the
 * factory returns. Blinkers are stepped by hand with blinkerTick or left to their timer, and their
 * showState and triggered calls to the host are checked, along with their menu dialog. Holes are
 * checked by rendering them to an image and reading pixels. Every control sits on a YFakeStateHost
 * built from a four-state "Control" config, and that host's call log and YLogCapture hold the
 * expected results.
 */
#include "YBlinkerControl.h"
#include "YDHelper.h"
#include "YFakeStateHost.h"
#include "YHoleControl.h"
#include "YLogCapture.h"
#include "YScriptedDialogs.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

class TestStateKinds : public QObject
{
    Q_OBJECT

private slots:
    void factory_data();
    void factory();
    void blinkerSequences_data();
    void blinkerSequences();
    void blinkerHideAndFinishedRun();
    void blinkerDelayFloor();
    void blinkerMenu();
    void blinkerWithoutHost();
    void blinkerShowsTheStatesBeneathIt();
    void holeFetchesNothing();
    void holePainting();
    void holeMenuAndBorder();
};

namespace {

// Bit flags, so one int can ask for several kinds at once and kindState can test each with a mask.
enum Kind { Timer = 1, Clock = 2, VUMeter = 4, Blinker = 8, Hole = 16, Video = 32 };

// Switches on each requested kind with a fixed setting; with no flags the state has no kind of its
// own.
YStateConfig kindState(const QString &name, int kinds)
{
    YStateConfig state(name);
    if (kinds & Timer)
        state.timer().setType(YTimerConfig::CountDown);
    if (kinds & Clock)
        state.clock().setType(YClockConfig::Digital);
    if (kinds & VUMeter)
        state.vuMeter().setType(YVUMeterConfig::Linear);
    if (kinds & Blinker)
        state.setBlinker(YBlinkerConfig(true));
    if (kinds & Hole)
        state.hole().setEnabled(true);
    if (kinds & Video)
        state.video() = YVideoConfig(YVideoConfig::Static);
    return state;
}

// A blinker state stepping through the named states for the given number of cycles with the given
// delay; 0 cycles gives a run that does not end.
YStateConfig blinkerState(const QStringList &states, int cycles, int delay = 1000)
{
    YStateConfig state = kindState(QStringLiteral("Blink"), Blinker);
    YBlinkerConfig blinker(true);
    blinker.setStates(states);
    blinker.setMaxCycles(cycles);
    blinker.setDelay(delay);
    state.setBlinker(blinker);
    return state;
}

// A and C are plain states while Blink and Other blinker are blinkers, so tests can see which
// states the blinker dialog offers.
YWidgetConfig control()
{
    YWidgetConfig config(QStringLiteral("Control"));
    config.addState(QStringLiteral("A"));
    config.setState(kindState(QStringLiteral("Blink"), Blinker));
    config.addState(QStringLiteral("C"));
    config.setState(kindState(QStringLiteral("Other blinker"), Blinker));
    return config;
}

QStringList menuTexts(QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The action has no parent; callers own it through QScopedPointer.
QAction *menuAction(uint property)
{
    auto *action = new QAction(QStringLiteral("item"));
    action->setData(QVariant(property));
    return action;
}

// Renders the widget and its children into a transparent premultiplied image, then converts to
// plain ARGB32 so the returned pixel is unpremultiplied and an alpha of 1 reads exactly.
QRgb pixel(QWidget &widget, int x, int y)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

} // namespace

void TestStateKinds::factory_data()
{
    QTest::addColumn<int>("kinds");
    QTest::addColumn<QString>("className");

    // Kinds without a widget of their own yet are made as the base.
    QTest::newRow("nothing") << 0 << "YTextControl";
    // Rows with two flags show which kind wins: clock and VU meter over blinker, timer over hole,
    // blinker over hole, hole over video.
    QTest::newRow("blinker") << int(Blinker) << "YBlinkerControl";
    QTest::newRow("hole") << int(Hole) << "YHoleControl";
    QTest::newRow("blinker before hole") << int(Blinker | Hole) << "YBlinkerControl";
    QTest::newRow("hole before video") << int(Hole | Video) << "YHoleControl";
    QTest::newRow("video") << int(Video) << "YVideoControl";
    QTest::newRow("clock before blinker") << int(Clock | Blinker) << "YDigitalClockControl";
    QTest::newRow("timer before hole") << int(Timer | Hole) << "YTimerControl";
    QTest::newRow("VU meter before blinker") << int(VUMeter | Blinker) << "YVUMeterControl";
}

void TestStateKinds::factory()
{
    QFETCH(int, kinds);
    QFETCH(QString, className);
    YFakeStateHost host(control());
    YStateConfig state = kindState(QStringLiteral("S"), kinds);
    // A trigger key lets the test check that the control is wired to the host whatever its class.
    state.trigger().setKey(QStringLiteral("F2"));
    YVirtualControl *widget = YVirtualControl::createControl(YBackgroundConfig(), YFontConfig(), state, &host);
    QVERIFY(widget);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QCOMPARE(widget->parentWidget(), &host);
    QVERIFY(widget->isHidden());
    QCOMPARE(widget->stateConfig().name(), QStringLiteral("S"));
    emit host.keyTrigger(QStringLiteral("F2"));
    QCOMPARE(host.takeCalls(), QStringList{"triggered(S)"});
}

void TestStateKinds::blinkerSequences_data()
{
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QStringList>("calls");

    // With reset, a run shows states times cycles states, the first from setActive itself, then
    // triggered for the last one; without reset the first show runs one extra cycle. Zero cycles
    // never stops, and an empty list neither shows nor triggers, whatever the cycles.
    QTest::newRow("two states, one cycle")
        << QStringList{"A", "B"} << 1 << true << 2 << QStringList{"showState(A)", "showState(B)", "triggered(B)"};
    QTest::newRow("three states, two cycles")
        << QStringList{"A", "B", "C"} << 2 << true << 6
        << QStringList{"showState(A)", "showState(B)", "showState(C)", "showState(A)",
                       "showState(B)", "showState(C)", "triggered(C)"};
    QTest::newRow("first show without reset runs once more")
        << QStringList{"A", "B"} << 1 << false << 4
        << QStringList{"showState(A)", "showState(B)", "showState(A)", "showState(B)", "triggered(B)"};
    QTest::newRow("for ever") << QStringList{"A", "B"} << 0 << true << 5
                              << QStringList{"showState(A)", "showState(B)", "showState(A)",
                                             "showState(B)", "showState(A)", "showState(B)"};
    QTest::newRow("one state") << QStringList{"A"} << 2 << true << 2
                               << QStringList{"showState(A)", "showState(A)", "triggered(A)"};
    QTest::newRow("empty list") << QStringList() << 0 << true << 3 << QStringList();
    QTest::newRow("empty list with cycles") << QStringList() << 1 << true << 3 << QStringList();
}

void TestStateKinds::blinkerSequences()
{
    QFETCH(QStringList, states);
    QFETCH(int, cycles);
    QFETCH(bool, reset);
    QFETCH(int, ticks);
    QFETCH(QStringList, calls);

    YFakeStateHost host(control());
    YBlinkerControl blinker(blinkerState(states, cycles), &host);
    // setActive shows the first state at once; each blinkerTick then advances the run.
    blinker.setActive(true, reset);
    for (int i = 0; i < ticks; ++i)
        blinker.blinkerTick();
    QCOMPARE(host.takeCalls(), calls);
}

void TestStateKinds::blinkerHideAndFinishedRun()
{
    YLogCapture log;
    YFakeStateHost host(control());
    // A 60 ms delay lets the timer finish the two-state run well inside the 2000 ms wait.
    YBlinkerControl blinker(blinkerState({"A", "B"}, 1, 60), &host);
    blinker.setActive(true, true);
    QCOMPARE(host.takeCalls(), QStringList{"showState(A)"});
    QVERIFY(log.contains(QStringLiteral("Widget \"Control\": show state\"Blink\"")));

    // The run goes on by itself and ends with the switch; nothing follows it.
    QTRY_COMPARE_WITH_TIMEOUT(host.calls, (QStringList{"showState(B)", "triggered(B)"}), 2000);
    // The extra wait checks that nothing follows the trigger once the run has ended.
    QTest::qWait(200);
    QCOMPARE(host.takeCalls(), (QStringList{"showState(B)", "triggered(B)"}));

    blinker.setActive(false, true);
    // Hiding asks the host to show no state, the empty showState().
    QCOMPARE(host.takeCalls(), QStringList{"showState()"});

    // Shown again without reset, the finished run stays finished.
    blinker.setActive(true, false);
    // The wait gives a restarted timer time to step; no call may appear.
    QTest::qWait(150);
    QCOMPARE(host.takeCalls(), QStringList());
    blinker.setActive(false, false);
    host.takeCalls();

    // A switch starts a new run; hiding stops it at once.
    blinker.setActive(true, true);
    QCOMPARE(host.takeCalls(), QStringList{"showState(A)"});
    blinker.setActive(false, true);
    QCOMPARE(host.takeCalls(), QStringList{"showState()"});
    // The wait confirms that the hide stopped the timer.
    QTest::qWait(150);
    QCOMPARE(host.takeCalls(), QStringList());
}

void TestStateKinds::blinkerDelayFloor()
{
    YFakeStateHost host(control());
    YBlinkerControl blinker(blinkerState({"A", "B"}, 0, 0), &host);
    // A zero delay is raised to MinimumDelayMs for the timer while the stored config keeps 0.
    QCOMPARE(blinker.effectiveDelay(), YBlinkerControl::MinimumDelayMs);
    QCOMPARE(blinker.stateConfig().blinker().delay(), 0);
    blinker.setActive(true, true);
    QTest::qWait(300);
    blinker.setActive(false, true);
    // About one step per 50 ms, not a spin.
    const int steps = host.calls.count();
    // Loose bounds over 300 ms allow for timer jitter but would still catch a busy loop.
    QVERIFY2(steps >= 3 && steps <= 10, qPrintable(QString::number(steps)));

    // A delay above the floor is used as it stands.
    YBlinkerControl slow(blinkerState({"A"}, 0, 200), &host);
    QCOMPARE(slow.effectiveDelay(), 200);
}

void TestStateKinds::blinkerMenu()
{
    YScriptedDialogs dialogs;
    YFakeStateHost host(control());
    YBlinkerControl blinker(blinkerState({"A"}, 1), &host);
    QMenu menu;
    blinker.addMenuItems(&menu, true);
    // A blinker's menu keeps rename, delete and trigger, drops the background item and adds its
    // own settings item with id 16 after a separator.
    QCOMPARE(menuTexts(menu), (QStringList{"Rename state", "Delete state", "-", "Change &trigger (none)", "-",
                                           "Change Blin&ker settings"}));
    QCOMPARE(menu.actions().last()->data(), QVariant(uint(16)));

    YLogCapture log;
    QScopedPointer<QAction> action(menuAction(16));
    // Rejected: nothing changes.
    QVERIFY(blinker.customMenuTriggered(action.data()));
    // The dialog is offered A and C, the control's states that are not blinkers; the call returns
    // true although the dialog was rejected.
    QCOMPARE(dialogs.calls, QStringList{"blinker(A, C)"});
    QCOMPARE(log.takeMessages(),
             QStringList{"Widget \"Control\", state \"Blink\": change blinker context menu triggered"});
    QVERIFY(!blinker.isModified());

    // Accepting the new order C, A replaces the blinker's states, marks the control modified and
    // logs the change.
    dialogs.blinker = [](YBlinkerConfig &config, const QStringList &) {
        config.setStates({"C", "A"});
        return true;
    };
    QVERIFY(blinker.customMenuTriggered(action.data()));
    QCOMPARE(blinker.stateConfig().blinker().states(), (QStringList{"C", "A"}));
    QVERIFY(blinker.isModified());
    QCOMPARE(log.takeMessages(),
             (QStringList{"Widget \"Control\", state \"Blink\": change blinker context menu triggered",
                          "Widget \"Control\": state \"Blink\" Blinker configuration changed"}));
    // Each of the two dialogs opened and closed its own bracket.
    QCOMPARE(host.takeCalls(),
             (QStringList{"releaseParentKeyboard()", "setPointerHiding(false)", "setPointerHiding(true)",
                          "grabParentKeyboard()", "releaseParentKeyboard()", "setPointerHiding(false)",
                          "setPointerHiding(true)", "grabParentKeyboard()"}));

    // The background item is gone, so is its property: the base reports it.
    QScopedPointer<QAction> rename(menuAction(3));
    // Rename, id 3, is still handled by the base.
    QVERIFY(blinker.customMenuTriggered(rename.data()));
    QCOMPARE(host.takeCalls(), QStringList{"renameState(Blink)"});
}

void TestStateKinds::blinkerWithoutHost()
{
    YScriptedDialogs dialogs;
    YLogCapture log;
    YBlinkerControl blinker(blinkerState({"A"}, 1), nullptr);
    QScopedPointer<QAction> action(menuAction(16));
    // Without a host the blinker dialog is not opened and the action is refused with the base's
    // warning.
    QVERIFY(!blinker.customMenuTriggered(action.data()));
    QVERIFY(dialogs.calls.isEmpty());
    QCOMPARE(log.messages(CLog::Interface, CLog::Warn), QStringList{"No parent widget for state \"Blink\""});
}

// A blinker paints nothing of its own, whatever its background: the state it
// shows, stacked beneath it, stays visible.
void TestStateKinds::blinkerShowsTheStatesBeneathIt()
{
    YDHelper::ImageCache::instance().clear();
    YFakeStateHost host(control());
    host.resize(30, 20);
    YStateConfig shown(QStringLiteral("A"));
    shown.background().setColor(Qt::red);
    YVirtualControl *state = YVirtualControl::createControl(YBackgroundConfig(), YFontConfig(), shown, &host);
    YStateConfig blinking = blinkerState({"A"}, 0);
    blinking.background().setColor(Qt::blue);
    YBlinkerControl blinker(blinking, &host);
    // The blinker is raised above A, so any blue paint of its own would cover the red pixel
    // checked below.
    blinker.raise();
    state->setActive(true, true);
    blinker.setActive(true, true);
    QCOMPARE(pixel(host, 15, 10), QColor(Qt::red).rgba());
}

void TestStateKinds::holeFetchesNothing()
{
    // A real 4 by 4 green PNG on disk gives the hole an image it could have loaded.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.png"));
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::green);
        QVERIFY(image.save(file, "PNG"));
    }
    YStateConfig state = kindState(QStringLiteral("H"), Hole);
    YImageConfig image(YImageConfig::Static, YImageConfig::Tiled);
    image.setPath(file);
    state.background().setImage(image);
    // The state asks for a tiled image and a red colour, both of which the hole control must drop.
    state.background().setColor(Qt::red);

    YLogCapture log;
    YFakeStateHost host(control());
    YVirtualControl *hole = YVirtualControl::createControl(YBackgroundConfig(), YFontConfig(), state, &host);
    QCOMPARE(hole->stateConfig().background().color(), QColor(Qt::transparent));
    QCOMPARE(hole->stateConfig().background().image().type(), int(YImageConfig::None));
    QCOMPARE(hole->currentBackground().color(), QColor(Qt::transparent));
    // No log line mentions watching, so the image file is never watched.
    QVERIFY(log.messages().filter(QStringLiteral("watching")).isEmpty());
}

void TestStateKinds::holePainting()
{
    YDHelper::ImageCache::instance().clear();
    YFakeStateHost host(control());
    host.resize(30, 20);
    YHoleControl hole(kindState(QStringLiteral("H"), Hole), &host);
    hole.setActive(true, true);
    // Locked without a border: nothing at all.
    QCOMPARE(pixel(hole, 0, 0), qRgba(0, 0, 0, 0));
    QCOMPARE(pixel(hole, 15, 10), qRgba(0, 0, 0, 0));

    // Editing: alpha 1 and the dark red frame.
    host.setEditMode(true);
    // After the host enters edit mode, updateBackground redraws the hole.
    hole.updateBackground(true);
    QCOMPARE(pixel(hole, 0, 0), QColor(Qt::darkRed).rgba());
    // The inside gets alpha 1 rather than 0, while the edge pixel is the dark red frame colour.
    QCOMPARE(qAlpha(pixel(hole, 15, 10)), 1);
}

void TestStateKinds::holeMenuAndBorder()
{
    YScriptedDialogs dialogs;
    YFakeStateHost host(control());
    host.resize(30, 20);
    YHoleControl hole(kindState(QStringLiteral("H"), Hole), &host);
    hole.setActive(true, true);

    QMenu menu;
    // Unlike the base menu, the hole's last item changes only the border, but it reuses id 6.
    hole.addMenuItems(&menu, false);
    QCOMPARE(menuTexts(menu),
             (QStringList{"Rename state", "Delete state", "-", "Change &trigger (none)", "Change &border"}));
    QCOMPARE(menu.actions().last()->data(), QVariant(uint(6)));

    YLogCapture log;
    dialogs.background = [](YBackgroundConfig &background) {
        background.setBorder(YBorderConfig(Qt::blue, 2));
        return true;
    };
    QScopedPointer<QAction> action(menuAction(6));
    QVERIFY(hole.customMenuTriggered(action.data()));
    // The hole calls the background dialog with 0, 0, 1 where the base passes 1, 1, 1, and parents
    // it to the hole.
    QCOMPARE(dialogs.calls, QStringList{"background(0, 0, 1)"});
    QCOMPARE(dialogs.lastParent, &hole);
    QVERIFY(hole.isModified());
    QCOMPARE(log.messages(CLog::Interface, CLog::Info),
             (QStringList{"Widget \"Control\", state \"H\": change hole border context menu triggered",
                          "Widget \"Control\": state \"H\" Hole border configuration changed"}));
    // The border shows at once, inside a transparent area.
    QCOMPARE(hole.innerRect(), QRect(2, 2, 26, 16));
    QCOMPARE(pixel(hole, 0, 0), qRgb(0, 0, 255));
    QCOMPARE(pixel(hole, 1, 1), qRgb(0, 0, 255));
    QCOMPARE(qAlpha(pixel(hole, 2, 2)), 0);

    // Accepted unchanged: no line, no flag.
    hole.clearModified();
    log.clear();
    dialogs.background = [](YBackgroundConfig &) { return true; };
    QVERIFY(hole.customMenuTriggered(action.data()));
    QVERIFY(!hole.isModified());
    // Only the "menu triggered" line remains; the "changed" line appears only when the border
    // differs.
    QCOMPARE(log.messages(CLog::Interface, CLog::Info).count(), 1);

    // Without a host the border cannot be changed.
    YHoleControl orphan(kindState(QStringLiteral("H"), Hole), nullptr);
    log.clear();
    // The host check runs before any dialog, so the orphan refuses with the base's warning.
    QVERIFY(!orphan.customMenuTriggered(action.data()));
    QCOMPARE(log.messages(CLog::Interface, CLog::Warn), QStringList{"No parent widget for state \"H\""});
}

QTEST_MAIN(TestStateKinds)
#include "tst_statekinds.moc"
