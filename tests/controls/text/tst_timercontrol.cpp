/*
 * Drives YTimerControl through its key, YDM and data inputs against a fake clock and a fake state
 * host. It checks the text and look the control shows while stopped and during a countdown or
 * count-up run. timerState builds one state whose stopped and started halves differ in format,
 * trigger, colour and font, so each assertion can tell which half is showing. init installs a
 * fresh clock and host before each test, make places an active control on that host, and advance
 * moves the clock and then delivers one tick. Host calls, log lines and scripted dialog calls are
 * recorded so the tests can check what the control reported.
 */
#include "TextStateFixture.h"
#include "YFakeTimeSource.h"
#include "YLogCapture.h"
#include "YScriptedDialogs.h"
#include "YTimerControl.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Wraps a time format as a Static text config, so fill hands it back unchanged for the control to
// render.
YTextConfig staticText(const QString &text)
{
    YTextConfig config(YTextConfig::Static);
    config.setText(text);
    return config;
}

// Stopped format "hh:mm:ss", started format "mm:ss.z"; stop key X, start key S;
// stop pair (1, 1), start pair (1, 2); data input 7 in seconds; default 10 s.
YStateConfig timerState(int type)
{
    YStateConfig state(QStringLiteral("T"));
    state.text() = staticText(QStringLiteral("hh:mm:ss"));
    state.trigger() = YTriggerConfig(QStringLiteral("X"), qMakePair(1, 1));
    state.background().setColor(Qt::blue);
    YTimerConfig &timer = state.timer();
    // Only the run direction varies between callers; every other setting is shared.
    timer.setType(type);
    timer.trigger() = YTriggerConfig(QStringLiteral("S"), qMakePair(1, 2));
    timer.text() = staticText(QStringLiteral("mm:ss.z"));
    timer.background().setColor(Qt::green);
    // The default of 10 is in the data unit, seconds, so the period before any input is 10000 ms.
    YDataConfig data(YDataConfig::Second);
    data.setDefault(QStringLiteral("10"));
    data.setYdmInput(7);
    timer.setData(data);
    return state;
}

} // namespace

class TestTimerControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void countdownRunsAndEndsAtZero();
    void countUpEndsAtItsPeriod();
    void startRestartsTheRun();
    void stopKeyEqualToStartKey();
    void ydmPairs();
    void ydmValue_data();
    void ydmValue();
    void endSeenInsideAPaint();
    void becomingCurrentEndsARun();
    void startedLook();
    void dataFile_data();
    void dataFile();
    void menu();

private:
    YTimerControl *make(const YStateConfig &state);
    // Advances the clock and lets the timer tick.
    void advance(YTimerControl *timer, qint64 ms);

    // Fake clock read by the control; moving it changes what a tick or repaint shows without real
    // waiting.
    std::unique_ptr<YFakeTimeSource> m_time;
    // Host the controls are made on; it records calls such as triggered(T), which takeCalls
    // returns and clears.
    std::unique_ptr<YFakeStateHost> m_host;
};

void TestTimerControl::init()
{
    // Just before midnight, so that runs cross it.
    m_time.reset(new YFakeTimeSource(QDateTime(QDate(2026, 5, 17), QTime(23, 59, 55))));
    m_host = shownHost();
    QVERIFY(m_host);
}

void TestTimerControl::cleanup()
{
    // Released in the reverse order of init, host before clock.
    m_host.reset();
    m_time.reset();
}

YTimerControl *TestTimerControl::make(const YStateConfig &state)
{
    // The control is activated at once, because every test drives triggers on a control that is
    // already showing its state.
    auto *timer = new YTimerControl(YBackgroundConfig(), YFontConfig(), state, m_host.get());
    timer->setActive(true, true);
    return timer;
}

void TestTimerControl::advance(YTimerControl *timer, qint64 ms)
{
    // Only one tick is delivered however far the clock moves, so the shown time comes from the
    // clock reading and not from a count of ticks.
    m_time->advance(ms);
    timer->timerTick();
}

void TestTimerControl::countdownRunsAndEndsAtZero()
{
    YLogCapture log;
    YTimerControl *timer = make(timerState(YTimerConfig::CountDown));
    // While stopped, the whole 10 s period shows in the stopped hh:mm:ss format.
    QCOMPARE(timer->displayedText(), QStringLiteral("00:00:10"));
    QCOMPARE(timer->currentBackground().color(), QColor(Qt::blue));

    timer->keyTrigger(QStringLiteral("S"));
    // Starting reports the trigger to the host exactly once.
    QCOMPARE(m_host->takeCalls(), QStringList{QStringLiteral("triggered(T)")});
    QVERIFY(timer->isStarted());
    QVERIFY(timer->findChild<QTimer *>()->isActive());
    QCOMPARE(timer->displayedText(), QStringLiteral("00:10.0"));
    QCOMPARE(timer->currentBackground().color(), QColor(Qt::green));
    // The logged end time is the start plus 10000 ms, which falls past midnight from the start
    // clock set in init.
    QVERIFY(log.contains(QStringLiteral(
        "Widget \"Control\", state \"T\": start timer with period 10000 ms (end time: 2026/05/18 00:00:05)")));

    // After 1550 ms, 8450 ms remain, shown as 08.4 because tenths are truncated.
    advance(timer, 1550);
    QCOMPARE(timer->displayedText(), QStringLiteral("00:08.4"));
    // At 9999 ms elapsed 1 ms remains, which truncates to 00.0 while the run is still going.
    advance(timer, 8449);
    QCOMPARE(timer->displayedText(), QStringLiteral("00:00.0"));
    QVERIFY(timer->isStarted());

    // The run ends only when the remaining time reaches zero. Then the internal timer stops and
    // the stopped look and full period return.
    advance(timer, 1);
    QVERIFY(!timer->isStarted());
    QVERIFY(!timer->findChild<QTimer *>()->isActive());
    QCOMPARE(timer->displayedText(), QStringLiteral("00:00:10"));
    QCOMPARE(timer->currentBackground().color(), QColor(Qt::blue));
    QVERIFY(log.contains(QStringLiteral("Widget \"Control\", state \"T\": timer stopped")));
}

void TestTimerControl::countUpEndsAtItsPeriod()
{
    YTimerControl *timer = make(timerState(YTimerConfig::CountUp));
    // A count-up shows zero while stopped.
    QCOMPARE(timer->displayedText(), QStringLiteral("00:00:00"));
    timer->keyTrigger(QStringLiteral("S"));
    // Elapsed time is shown directly: 9999 ms truncates to 09.9, and the run ends once the elapsed
    // time reaches the 10000 ms period.
    advance(timer, 9999);
    QCOMPARE(timer->displayedText(), QStringLiteral("00:09.9"));
    advance(timer, 1);
    QVERIFY(!timer->isStarted());
    QCOMPARE(timer->displayedText(), QStringLiteral("00:00:00"));
}

void TestTimerControl::startRestartsTheRun()
{
    YTimerControl *timer = make(timerState(YTimerConfig::CountUp));
    timer->keyTrigger(QStringLiteral("S"));
    advance(timer, 7000);
    QCOMPARE(timer->displayedText(), QStringLiteral("00:07.0"));
    // A start while running begins a new run from zero instead of being ignored.
    timer->keyTrigger(QStringLiteral("S"));
    QVERIFY(timer->isStarted());
    QCOMPARE(timer->displayedText(), QStringLiteral("00:00.0"));
    // The restarted run lasts its whole period.
    advance(timer, 9000);
    // Had the first run gone on, 16000 ms from its start would have passed its 10000 ms period.
    QVERIFY(timer->isStarted());
    QCOMPARE(timer->displayedText(), QStringLiteral("00:09.0"));
}

void TestTimerControl::stopKeyEqualToStartKey()
{
    YStateConfig state = timerState(YTimerConfig::CountUp);
    // Start and stop triggers now share key X.
    state.timer().trigger().setKey(QStringLiteral("X"));
    YTimerControl *timer = make(state);
    // The stop trigger is tested first: the key only stops.
    timer->keyTrigger(QStringLiteral("X"));
    QVERIFY(!timer->isStarted());
    // The host still sees the trigger, even though stopping a stopped timer changes nothing.
    QCOMPARE(m_host->takeCalls(), QStringList{QStringLiteral("triggered(T)")});

    // With the key taken by stop, the YDM start pair is the remaining way to start.
    timer->ydmTrigger(1, 2);
    QVERIFY(timer->isStarted());
    timer->keyTrigger(QStringLiteral("X"));
    QVERIFY(!timer->isStarted());
    // Other and empty keys are ignored.
    m_host->takeCalls();
    timer->keyTrigger(QStringLiteral("Y"));
    timer->keyTrigger(QString());
    QVERIFY(m_host->calls.isEmpty());
}

void TestTimerControl::ydmPairs()
{
    YLogCapture log;
    YTimerControl *timer = make(timerState(YTimerConfig::CountDown));
    timer->ydmTrigger(1, 2);
    QVERIFY(timer->isStarted());
    QVERIFY(log.contains(QStringLiteral("Widget \"Control\", state \"T\": got YDM trigger (1, 2) to start timer")));
    // A pair matching neither trigger leaves the run as it is and is not reported to the host.
    timer->ydmTrigger(1, 3);
    QVERIFY(timer->isStarted());
    timer->ydmTrigger(1, 1);
    QVERIFY(!timer->isStarted());
    QVERIFY(log.contains(QStringLiteral("Widget \"Control\", state \"T\": got YDM trigger (1, 1) to stop timer")));
    // One host call each for the start and stop pairs; (1, 3) adds none.
    QCOMPARE(m_host->takeCalls(), QStringList({QStringLiteral("triggered(T)"), QStringLiteral("triggered(T)")}));
}

void TestTimerControl::ydmValue_data()
{
    QTest::addColumn<bool>("autostart");
    QTest::addColumn<bool>("runningBefore");
    QTest::addColumn<short>("value");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("calls");

    // Each value is in seconds on data input 7, and calls counts the host calls made after the
    // value arrives.
    QTest::newRow("auto-start") << true << false << short(30) << true << "00:30.0" << 1;
    // A run in progress is restarted with the new 30 s period.
    QTest::newRow("auto-start restarts a run") << true << true << short(30) << true << "00:30.0" << 1;
    // Without auto-start, a stopped control only shows the new period in its stopped format, and
    // the host hears nothing.
    QTest::newRow("without auto-start only the stopped display")
        << false << false << short(30) << false << "00:00:30" << 0;
    // A run already going keeps its old period: 10 s minus the 2 s elapsed leaves 08.0.
    QTest::newRow("without auto-start a run goes on") << false << true << short(30) << true << "00:08.0" << 0;
    // A negative value is shown as zero.
    QTest::newRow("negative value shows 0") << false << false << short(-5) << false << "00:00:00" << 0;
}

void TestTimerControl::ydmValue()
{
    QFETCH(bool, autostart);
    QFETCH(bool, runningBefore);
    QFETCH(short, value);
    YStateConfig state = timerState(YTimerConfig::CountDown);
    state.timer().data().setAutostart(autostart);
    YTimerControl *timer = make(state);
    if (runningBefore) {
        timer->keyTrigger(QStringLiteral("S"));
        advance(timer, 2000);
    }
    // Clears the start call made above so that only calls caused by the value are counted.
    m_host->takeCalls();
    // Any value on the data input counts.
    timer->ydmTrigger(7, value);
    QTEST(timer->isStarted(), "started");
    // The repaint lets the new value reach the shown text before it is compared.
    timer->repaint();
    QTEST(timer->displayedText(), "shown");
    // The cast matches the int column that QTEST compares against.
    QTEST(int(m_host->calls.size()), "calls");
}

void TestTimerControl::endSeenInsideAPaint()
{
    YStateConfig state = timerState(YTimerConfig::CountDown);
    state.timer().data().setAutostart(true);
    YTimerControl *timer = make(state);
    // A negative period: the run is over at its first look.
    timer->ydmTrigger(7, -3);
    // Auto-start begins the run even though its period is already spent.
    QVERIFY(timer->isStarted());
    // The paint notices the end but only queues it, so the text shows 00.0 and the run stays
    // started until events are processed.
    timer->repaint();
    QCOMPARE(timer->displayedText(), QStringLiteral("00:00.0"));
    QVERIFY(timer->isStarted());
    QCoreApplication::processEvents();
    // The queued end stops the run, and the negative period shows as zero in the stopped format.
    QVERIFY(!timer->isStarted());
    QCOMPARE(timer->displayedText(), QStringLiteral("00:00:00"));

    // A queued end of an earlier run does not stop the next one.
    timer->ydmTrigger(7, 5);
    // 6000 ms passes the 5 s period with no tick, so the repaint queues an end for this run.
    m_time->advance(6000);
    timer->repaint();
    // Restarting before the queued end is delivered: that end belongs to the earlier run and must
    // leave this one going.
    timer->keyTrigger(QStringLiteral("S"));
    QCoreApplication::processEvents();
    QVERIFY(timer->isStarted());
}

void TestTimerControl::becomingCurrentEndsARun()
{
    YTimerControl *timer = make(timerState(YTimerConfig::CountUp));
    timer->keyTrigger(QStringLiteral("S"));
    // Deactivating ends a run.
    timer->setActive(false, false);
    QVERIFY(!timer->isStarted());
    timer->setActive(true, true);
    timer->keyTrigger(QStringLiteral("S"));
    // Activating a control that is already active leaves its run going.
    timer->setActive(true, true);
    QVERIFY(timer->isStarted());
}

void TestTimerControl::startedLook()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("started.png"));
    // A solid red picture large enough to cover the pixel checked after the repaint.
    QImage picture(200, 50, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(path));

    YLogCapture log;
    YStateConfig state = timerState(YTimerConfig::CountDown);
    state.font().setSize(9);
    YFontConfig started;
    // The started font sets only a size, 31, against the state's size 9, so the switch shows in
    // pointSize.
    started.setName(QString());
    started.setSize(31);
    state.timer().font() = started;
    // Only the started background has a picture, read from the file written above.
    state.timer().background().image().setType(YImageConfig::Static);
    state.timer().background().image().setPath(path);
    YTimerControl *timer = make(state);
    // While stopped, the control uses the state font.
    QCOMPARE(timer->font().pointSize(), 9);

    timer->keyTrigger(QStringLiteral("S"));
    QCOMPARE(timer->font().pointSize(), 31);
    QCOMPARE(timer->currentBackground().color(), QColor(Qt::green));
    // The started background's picture is watched and shown like any state picture.
    QVERIFY(log.contains(
        QStringLiteral("Widget \"Control\", state \"T\": Start watching background file \"%1\"").arg(path)));
    timer->repaint();
    // The pixel lies inside the 200x50 picture near its far corner, so red there shows the picture
    // is drawn.
    QCOMPARE(QColor(timer->grab().toImage().pixel(198, 48)), QColor(Qt::red));

    // Stopping restores the stopped font and colour and stops watching the picture file.
    timer->keyTrigger(QStringLiteral("X"));
    QCOMPARE(timer->font().pointSize(), 9);
    QCOMPARE(timer->currentBackground().color(), QColor(Qt::blue));
    QVERIFY(log.contains(
        QStringLiteral("Widget \"Control\", state \"T\": Stop watching background file \"%1\"").arg(path)));
}

void TestTimerControl::dataFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("error");

    // The same 01:30 is minutes and seconds as MS, giving 90 s, and hours and minutes as HM,
    // giving 5400 s.
    QTest::newRow("01:30 as MS") << QByteArray("01:30") << int(YDataConfig::MS) << "" << 90000 << "";
    QTest::newRow("01:30 as HM") << QByteArray("01:30") << int(YDataConfig::HM) << "" << 5400000 << "";
    // This text is not taken as HMS, so the period stays at the 10 s default and no error is
    // expected.
    QTest::newRow("1:30:00 is not HMS") << QByteArray("1:30:00") << int(YDataConfig::HMS) << "" << 10000 << "";
    // The filter's capture supplies the value. It matches B=42 despite the lower-case b in the
    // pattern, giving 42 s.
    QTest::newRow("filtered") << QByteArray("a=5\nB=42\n") << int(YDataConfig::Second) << "b=(\\d+)" << 42000 << "";
    // Without a match the error is logged, and the unfiltered text a=5 still gives 5 s.
    QTest::newRow("filter without match keeps the text")
        << QByteArray("a=5") << int(YDataConfig::Second) << "b=(\\d+)" << 5000
        << "Error filtering data file: the regexp \"b=(\\d+)\" does not match";
    // Adjacent literals keep each hex or zero escape from absorbing the digit after it, and the
    // explicit length 6 keeps the embedded zero bytes. The decoded value is 20 s.
    QTest::newRow("UTF-16 with its mark") << QByteArray("\xff\xfe"
                                                        "2\0"
                                                        "0\0",
                                                        6)
                                          << int(YDataConfig::Second) << "" << 20000 << "";
}

void TestTimerControl::dataFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, unit);
    QFETCH(QString, filter);
    QFETCH(QString, error);
    YLogCapture log;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("value.txt"));
    QVERIFY(writeFile(path, contents));

    YStateConfig state = timerState(YTimerConfig::CountDown);
    // The default stays 10 s, held in milliseconds whatever the unit.
    YDataConfig &data = state.timer().data();
    data.setUnit(unit);
    data.setUrl(path);
    data.setFilter(filter);
    YTimerControl *timer = make(state);
    timer->repaint();
    QTEST(timer->period(), "period");
    // Only rows that expect an error check the log.
    if (!error.isEmpty())
        QVERIFY(log.contains(error));

    // A removed file gives the default back.
    QVERIFY(QFile::remove(path));
    // QTRY_COMPARE retries the comma expression, repainting before each read of the period, until
    // the period equals the 10000 ms default.
    QTRY_COMPARE((timer->repaint(), timer->period()), int(state.timer().data().defaultMs()));
}

void TestTimerControl::menu()
{
    YLogCapture log;
    YScriptedDialogs dialogs;
    YTimerControl *timer = make(timerState(YTimerConfig::CountDown));
    QMenu menu;
    // Each action's data carries the numeric id that the expected list and the lookup below are
    // keyed by.
    timer->addMenuItems(&menu, true);
    QStringList items;
    for (QAction *action : menu.actions())
        items << (action->isSeparator() ? QStringLiteral("-")
                                        : QStringLiteral("%1=%2").arg(action->data().toUInt()).arg(action->text()));
    // Stopped items, then started items, then data, each group set off by a separator. The trigger
    // items show key and pair, so the two triggers from timerState can be told apart.
    const QStringList expected{QStringLiteral("3=Rename state"),
                               QStringLiteral("2=Delete state"),
                               QStringLiteral("-"),
                               QStringLiteral("4=Change stop &trigger (X, 1, 1)"),
                               QStringLiteral("6=Change stopped &background"),
                               QStringLiteral("8=Change stopped &font"),
                               QStringLiteral("11=Change stopped for&mat"),
                               QStringLiteral("-"),
                               QStringLiteral("5=Change start t&rigger (S, 1, 2)"),
                               QStringLiteral("7=Change started b&ackground"),
                               QStringLiteral("9=Change started f&ont"),
                               QStringLiteral("12=Change started form&at"),
                               QStringLiteral("-"),
                               QStringLiteral("14=Change timer &data")};
    QCOMPARE(items, expected);

    const QList<QAction *> actions = menu.actions();
    // Finds an action by its id. The cast gives both returns the type QAction *, which the
    // lambda's deduced return type needs.
    auto action = [&](uint id) {
        for (QAction *a : actions)
            if (a->data() == QVariant(id))
                return a;
        return static_cast<QAction *>(nullptr);
    };
    // Each listed item must be handled and open its scripted dialog, in the order recorded below.
    for (uint id : {5u, 7u, 8u, 9u, 11u, 12u, 14u})
        QVERIFY(timer->customMenuTriggered(action(id)));
    QCOMPARE(dialogs.calls,
             QStringList({QStringLiteral("trigger"), QStringLiteral("background(1, 1, 1)"), QStringLiteral("font(0)"),
                          QStringLiteral("font(1)"), QStringLiteral("text(1)"), QStringLiteral("text(1)"),
                          QStringLiteral("data")}));
    // With the dialogs' default answers, the control is not marked modified.
    QVERIFY(!timer->isModified());

    // A started format and new data take effect.
    dialogs.text = [](YTextConfig &text) {
        text.setText(QStringLiteral("ss"));
        return true;
    };
    // Both replacements return true, so the control takes the edited configs.
    dialogs.data = [](YDataConfig &data) {
        data.setDefault(QStringLiteral("42"));
        return true;
    };
    QVERIFY(timer->customMenuTriggered(action(12)));
    QVERIFY(timer->customMenuTriggered(action(14)));
    QVERIFY(timer->isModified());
    QVERIFY(log.contains(QStringLiteral("Widget \"Control\": state \"T\" data configuration changed")));
    timer->repaint();
    // While stopped, the new 42 s default shows in the unchanged stopped format.
    QCOMPARE(timer->displayedText(), QStringLiteral("00:00:42"));
    timer->keyTrigger(QStringLiteral("S"));
    // Once started, the new started format ss shows only the seconds of the 42 s period.
    QCOMPARE(timer->displayedText(), QStringLiteral("42"));
}

// A full application object is needed because the controls are widgets that are shown, painted and
// grabbed.
QTEST_MAIN(TestTimerControl)
#include "tst_timercontrol.moc"
