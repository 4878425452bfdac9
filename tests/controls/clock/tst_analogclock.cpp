/*
 * Drives YAnalogClockControl through a fake time source that the tests set and advance, and a fake
 * state host that records its calls. Each test builds a clock state whose parts each have their
 * own colour via makeClock, paints it onto a recording device, and picks out each part's records
 * by that fill colour. The tests check the time shown with and without an offset file, the hand
 * angles and LED digits drawn, and one repaint per second. They also check that ticking stops
 * while hidden, how the offset file is watched, the layout dialog with its host calls, and a clock
 * with no host. init and cleanup give every test function and data row a fresh time source and
 * host.
 */
#include "ClockFaceFixture.h"
#include "YAnalogClockControl.h"
#include "YFakeStateHost.h"
#include "YFakeTimeSource.h"
#include "YLogCapture.h"
#include "YPaintCounter.h"
#include "YScriptedDialogs.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

class TestAnalogClock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void factoryMakesAnalogAndLedClocks();
    void faceAtInstants_data();
    void faceAtInstants();
    void repaintsOncePerSecond();
    void tickerRunsOnlyWhileShown();
    void offsetFileFollowsItsChanges();
    void menuItem();
    void changeClockLayout_data();
    void changeClockLayout();
    void withoutHost();

private:
    // Builds a clock control of the given type with every part in its own colour, parented to the
    // host; an empty path switches the offset file off and a non-empty one switches it on.
    YAnalogClockControl *makeClock(int type, const QString &offsetPath = QString());
    // Writes text to offset.txt in the temporary directory, truncating earlier content, and
    // returns its path; the test run aborts if the file cannot be written in full.
    QString writeOffset(const QByteArray &text);

    // Lives as long as the test object, so every row and test rewrites the same offset.txt path.
    QTemporaryDir m_dir;
    // Recreated by init for every test and data row, so each one starts at 12:00:00.
    YFakeTimeSource *m_time = nullptr;
    YFakeStateHost *m_host = nullptr;
};

namespace {

// Puts a time of day on one fixed day, so only the time varies between rows.
QDateTime at(const QTime &time)
{
    return QDateTime(QDate(2026, 3, 1), time);
}

// Paints the whole state, background and face, onto a 400 x 400 recording device matching the host
// size, and returns the records in draw order.
QList<Record> paintFace(YAnalogClockControl *clock)
{
    YRecordingPaintDevice device(QSize(400, 400));
    QPainter painter(&device);
    clock->paintState(&painter, nullptr);
    painter.end();
    return device.records();
}

} // namespace

void TestAnalogClock::init()
{
    // Every test starts at 12:00; tests move it with setNow or advance.
    m_time = new YFakeTimeSource(at(QTime(12, 0)));
    m_host = new YFakeStateHost();
    m_host->resize(400, 400);
}

void TestAnalogClock::cleanup()
{
    // The host is deleted before the time source, so the controls parented to it are gone before
    // the time source is.
    delete m_host;
    m_host = nullptr;
    delete m_time;
    m_time = nullptr;
}

YAnalogClockControl *TestAnalogClock::makeClock(int type, const QString &offsetPath)
{
    YStateConfig state(QStringLiteral("Clock"));
    state.setClock(colouredClock(type));
    // The flag is true only when a path was given; the path is passed along in both cases.
    state.clock().setOffsetFile(!offsetPath.isEmpty(), offsetPath);
    return new YAnalogClockControl(YBackgroundConfig(), state, m_host);
}

QString TestAnalogClock::writeOffset(const QByteArray &text)
{
    const QString path = m_dir.filePath(QStringLiteral("offset.txt"));
    QFile file(path);
    // A short write also counts as failure, since a partial offset would give the clock a wrong
    // time.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write the offset file");
    return path;
}

// createControl must give an analog clock control for both Analog and Gorgy types, even with a
// blinker configured, parented to the host and hidden; a Digital clock must give some other
// control.
void TestAnalogClock::factoryMakesAnalogAndLedClocks()
{
    for (int type : {YClockConfig::Analog, YClockConfig::Gorgy}) {
        YStateConfig state(QStringLiteral("Clock"));
        state.setClock(YClockConfig(type));
        state.setBlinker(YBlinkerConfig(true));
        YVirtualControl *control = YVirtualControl::createControl(YBackgroundConfig(), YFontConfig(), state, m_host);
        QVERIFY(qobject_cast<YAnalogClockControl *>(control));
        QCOMPARE(control->parentWidget(), m_host);
        QVERIFY(control->isHidden());
    }
    YStateConfig digital(QStringLiteral("Digital"));
    digital.setClock(YClockConfig(YClockConfig::Digital));
    QVERIFY(!qobject_cast<YAnalogClockControl *>(
        YVirtualControl::createControl(YBackgroundConfig(), YFontConfig(), digital, m_host)));
}

void TestAnalogClock::faceAtInstants_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QByteArray>("offset"); // null: no offset file
    QTest::addColumn<QTime>("shown");
    QTest::addColumn<qreal>("hourAngle"); // analog only

    const int analog = YClockConfig::Analog;
    const int led = YClockConfig::Gorgy;
    // A default QByteArray is null, unlike QByteArray(""), so rows with none make no file, while
    // the empty-file row writes a file of length 0.
    const QByteArray none;
    // The hour angle is 30 degrees per hour plus half a degree per minute: 03:00 gives 90, and
    // 12:30 gives 0 + 15.
    QTest::newRow("03:00:00 hour hand right") << analog << QTime(3, 0) << none << QTime(3, 0) << 90.0;
    QTest::newRow("12:30:00 hour hand at 15") << analog << QTime(12, 30) << none << QTime(12, 30) << 15.0;
    // An offset of 3600 seconds moves 03:00 to 04:00, putting the hour hand at 120; the next row
    // expects a trailing CR LF to be tolerated.
    QTest::newRow("offset 3600 one hour ahead") << analog << QTime(3, 0) << QByteArray("3600") << QTime(4, 0) << 120.0;
    QTest::newRow("offset with a line end") << analog << QTime(3, 0) << QByteArray("3600\r\n") << QTime(4, 0) << 120.0;
    QTest::newRow("offset 0") << analog << QTime(3, 0) << QByteArray("0") << QTime(3, 0) << 90.0;
    // Text that is not a number is ignored, and the unshifted time shows.
    QTest::newRow("offset not a number") << analog << QTime(3, 0) << QByteArray("one hour") << QTime(3, 0) << 90.0;
    // 4294970896 is 2^32 + 3600; the row expects it rejected, whereas keeping only its low 32 bits
    // would give 04:00.
    QTest::newRow("offset beyond 32 bits") << analog << QTime(3, 0) << QByteArray("4294970896") << QTime(3, 0) << 90.0;
    QTest::newRow("empty offset file") << analog << QTime(3, 0) << QByteArray("") << QTime(3, 0) << 90.0;
    // Milliseconds do not show: 03:00:00.999 must read as 03:00 with the second hand at 0.
    QTest::newRow("milliseconds dropped") << analog << QTime(3, 0, 0, 999) << none << QTime(3, 0) << 90.0;
    // LED rows carry -1 as their hour angle, which the LED branch never reads.
    QTest::newRow("LED 09:05:07") << led << QTime(9, 5, 7) << none << QTime(9, 5, 7) << -1.0;
    QTest::newRow("LED even second, no colon") << led << QTime(9, 5, 6) << none << QTime(9, 5, 6) << -1.0;
    // 00:00:30 minus 90 seconds is 23:59:00 on the day before, shown as 2 3 5 9 with one lit
    // second LED and no colon.
    QTest::newRow("LED negative offset over midnight")
        << led << QTime(0, 0, 30) << QByteArray("-90") << QTime(23, 59) << -1.0;
}

void TestAnalogClock::faceAtInstants()
{
    QFETCH(int, type);
    QFETCH(QTime, now);
    QFETCH(QByteArray, offset);
    QFETCH(QTime, shown);
    QFETCH(qreal, hourAngle);
    m_time->setNow(at(now));
    // A null offset means no file; any other, the empty one included, is written out first.
    YAnalogClockControl *clock = makeClock(type, offset.isNull() ? QString() : writeOffset(offset));
    // clockTime is compared before activation, so the offset must already apply from construction.
    QCOMPARE(clock->clockTime(), shown);
    // Nothing is drawn while the state is not current.
    QVERIFY(paintFace(clock).isEmpty());
    clock->setActive(true, true);
    const QList<Record> records = paintFace(clock);

    if (type == YClockConfig::Analog) {
        // Minute hand 6 degrees per minute plus 0.1 per second, second hand 6 per second; for
        // 04:00:00 both are 0.
        const qreal angles[] = {hourAngle, shown.minute() * 6 + shown.second() * 0.1, shown.second() * 6.0};
        const int hands[] = {YPartConfig::HourHand, YPartConfig::MinuteHand, YPartConfig::SecondHand};
        for (int i = 0; i < 3; ++i) {
            const QList<Record> hand = ofPart(records, hands[i]);
            QCOMPARE(hand.size(), 1);
            QVERIFY2(qAbs(hand[0].rotation() - angles[i]) < 1e-6, qPrintable(QString::number(hand[0].rotation())));
        }
        QVERIFY(ofPart(records, YPartConfig::GorgyHour).isEmpty());
    } else {
        // Order is hour tens, hour units, minute tens, minute units: 09:05 gives 0 9 0 5.
        const QList<int> digits{shown.hour() / 10, shown.hour() % 10, shown.minute() / 10, shown.minute() % 10};
        QCOMPARE(digitsOf(ofPart(records, YPartConfig::GorgyHour))
                     + digitsOf(ofPart(records, YPartConfig::GorgyMinute)),
                 digits);
        // One lit LED per elapsed second plus one for second 0, so 09:05:07 lights 8.
        QCOMPARE(ofPart(records, YPartConfig::SecondHand).size(), shown.second() + 1);
        // The colon's two dots show on odd seconds only.
        QCOMPARE(ofPart(records, YPartConfig::GorgyColon).size(), shown.second() % 2 ? 2 : 0);
        QVERIFY(ofPart(records, YPartConfig::HourHand).isEmpty());
    }
    // The face lies over the background (its colour filled), inside the state's area.
    QCOMPARE(records.first().kind, Record::Rect);
    QCOMPARE(records.first().rect, QRectF(0, 0, 400, 400));
    QCOMPARE(ofPart(records, YPartConfig::Dial).value(0).rect, QRectF(0, 0, 400, 400));
}

// Starts 50 ms past 10:00:00, so the 100 ms ticks cross a second boundary at ticks 10, 20 and 30
// (10:00:01.050 and so on).
void TestAnalogClock::repaintsOncePerSecond()
{
    m_time->setNow(at(QTime(10, 0, 0, 50)));
    YAnalogClockControl *clock = makeClock(YClockConfig::Analog);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
    clock->setActive(true, true);
    // A tick and event processing before the counter is installed let the paint for 10:00:00
    // happen uncounted.
    clock->clockTick();
    QCoreApplication::processEvents();
    YPaintCounter counter;
    clock->installEventFilter(&counter);

    // 3 simulated seconds of 100 ms ticks repaint exactly 3 times.
    for (int tick = 0; tick < 30; ++tick) {
        // Fake time moves 100 ms per iteration with a manual tick; a repaint is expected only when
        // the shown second changes.
        m_time->advance(100);
        clock->clockTick();
        QCoreApplication::processEvents();
    }
    QCOMPARE(counter.count, 3);
}

// Here only fake time is advanced, and the control's own timer must drive the ticks through the
// real event loop.
void TestAnalogClock::tickerRunsOnlyWhileShown()
{
    YAnalogClockControl *clock = makeClock(YClockConfig::Gorgy);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
    YPaintCounter counter;
    clock->installEventFilter(&counter);
    clock->setActive(true, true);
    // QTRY_ macros process events while waiting, which lets the first paint after activation
    // arrive.
    QTRY_VERIFY(counter.count > 0);

    // The clock's own 100 ms timer notices the next second.
    counter.count = 0;
    // One full second on the fake clock must be noticed by the timer and cause exactly one
    // repaint.
    m_time->advance(1000);
    QTRY_COMPARE(counter.count, 1);

    // Hidden, it neither ticks nor paints; shown again it ticks at once.
    clock->setActive(false, false);
    counter.count = 0;
    m_time->advance(1000);
    // Waits 250 ms, more than two periods of the 100 ms timer, during which no paint may happen.
    QTest::qWait(250);
    QCOMPARE(counter.count, 0);
    clock->setActive(true, false);
    m_time->advance(1000);
    QTRY_VERIFY(counter.count > 0);
}

// The offset file is watched by polling, so each change is awaited with a 15 s timeout rather than
// checked at once.
void TestAnalogClock::offsetFileFollowsItsChanges()
{
    // The watcher polls: on a loaded machine a change takes a while to arrive.
    const int watchMs = 15000;
    m_time->setNow(at(QTime(3, 0)));
    // 60 seconds makes 03:00 show 03:01 from construction, and construction must log that watching
    // has started.
    const QString path = writeOffset("60");
    YLogCapture log;
    YAnalogClockControl *clock = makeClock(YClockConfig::Analog, path);
    QCOMPARE(clock->clockTime(), QTime(3, 1));
    QVERIFY(log.contains(
        QStringLiteral("Widget \"Control\", state \"Clock\": Start watching time offset file \"%1\"").arg(path)));

    // Shown, the clock follows the file.
    clock->setActive(true, false);
    // 120 seconds: a change made while shown must reach clockTime, giving 03:02.
    writeOffset("120");
    QTRY_COMPARE_WITH_TIMEOUT(clock->clockTime(), QTime(3, 2), watchMs);
    // Hidden, it reads a change when it shows again. The watcher tells a
    // rewrite by its size and times, and this one may follow the last within
    // the same few milliseconds.
    clock->setActive(false, false);
    // The log is cleared so that the detection message found next belongs to this rewrite.
    log.clear();
    writeOffset("-120");
    QTRY_VERIFY_WITH_TIMEOUT(
        log.contains(QStringLiteral("Widget \"Control\", state \"Clock\": detected change of file \"%1\"").arg(path)),
        watchMs);
    // The change is detected but not applied while hidden; once shown again, the -120 offset gives
    // 02:58.
    QCOMPARE(clock->clockTime(), QTime(3, 2));
    clock->setActive(true, false);
    QTRY_COMPARE_WITH_TIMEOUT(clock->clockTime(), QTime(2, 58), watchMs);

    // The removal and a failed fetch keep the offset.
    QVERIFY(QFile::remove(path));
    // Removing the file must be logged and must keep the last offset.
    QTRY_VERIFY_WITH_TIMEOUT(
        log.contains(QStringLiteral("Widget \"Control\", state \"Clock\": detected removal of file \"%1\"").arg(path)),
        watchMs);
    // A directory at the file's path makes the fetch fail, which must log an IO error while the
    // time stays 02:58.
    QVERIFY(QDir().mkdir(path));
    QTRY_VERIFY_WITH_TIMEOUT(
        !log.messages(CLog::IO, CLog::Error).filter(QStringLiteral("Error fetching \"%1\"").arg(path)).isEmpty(),
        watchMs);
    QCOMPARE(clock->clockTime(), QTime(2, 58));
    // Removing the directory frees the path for later writes to offset.txt.
    QVERIFY(QDir().rmdir(path));

    // A disabled offset file is neither watched nor read.
    YStateConfig state(QStringLiteral("Disabled"));
    state.setClock(YClockConfig(YClockConfig::Analog));
    state.clock().setOffsetFile(false, path);
    YAnalogClockControl disabled(YBackgroundConfig(), state, m_host);
    QCOMPARE(disabled.clockTime(), QTime(3, 0));
}

// The layout item must come last, after a separator, with ChangeClockLayout as its data so that
// customMenuTriggered can recognise it.
void TestAnalogClock::menuItem()
{
    YAnalogClockControl *clock = makeClock(YClockConfig::Analog);
    QMenu menu;
    clock->addMenuItems(&menu, true);
    const QList<QAction *> actions = menu.actions();
    // At least one earlier item, the separator and the layout item.
    QVERIFY(actions.size() >= 3);
    QVERIFY(actions[actions.size() - 2]->isSeparator());
    QCOMPARE(actions.last()->text(), QStringLiteral("Change clock &layout"));
    QCOMPARE(actions.last()->data(), QVariant(uint(YVirtualControl::ChangeClockLayout)));
}

// Each row sets what the scripted clock dialog changes and whether it accepts; shown is the time
// then displayed at fake 12:00, with offset.txt holding 3600.
void TestAnalogClock::changeClockLayout_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QTime>("shown");
    QTest::newRow("rejected") << false << "width" << false << QTime(13, 0);
    QTest::newRow("accepted unchanged") << true << "" << false << QTime(13, 0);
    QTest::newRow("part changed") << true << "width" << true << QTime(13, 0);
    QTest::newRow("LED face") << true << "led" << true << QTime(13, 0);
    // other.txt holds 1800, so switching to it shows 12:30 instead of 13:00.
    QTest::newRow("offset file from another file") << true << "offset" << true << QTime(12, 30);
    // Without an offset file the time falls back to the fake 12:00.
    QTest::newRow("offset file switched off") << true << "no offset" << true << QTime(12, 0);
    // A digital type must make the host re-instantiate the control, while this object still shows
    // 13:00.
    QTest::newRow("digital re-creates the widget") << true << "digital" << true << QTime(13, 0);
}

void TestAnalogClock::changeClockLayout()
{
    QFETCH(bool, accept);
    QFETCH(QString, change);
    QFETCH(bool, modified);
    QFETCH(QTime, shown);
    const QString offsetPath = writeOffset("3600");
    const QString otherPath = m_dir.filePath(QStringLiteral("other.txt"));
    QFile other(otherPath);
    // Checking for 4 bytes ensures the whole of "1800" was written.
    QVERIFY(other.open(QIODevice::WriteOnly) && other.write("1800") == 4);
    other.close();
    YScriptedDialogs dialogs;
    YClockConfig edited;
    // Scripted clock dialog: it answers false for any other widget or state name, applies the
    // row's change to the given config, keeps a copy, and returns the row's accept flag.
    dialogs.clock = [&](YClockConfig &clock, const YWidgetConfig &control, const YStateConfig &state) {
        if (control.name() != QLatin1String("Control") || state.name() != QLatin1String("Clock"))
            return false;
        if (change == QLatin1String("width"))
            clock.part(YPartConfig::HourHand).setWidth(9);
        else if (change == QLatin1String("led"))
            clock.setType(YClockConfig::Gorgy);
        else if (change == QLatin1String("offset"))
            clock.setOffsetFile(true, otherPath);
        else if (change == QLatin1String("no offset"))
            clock.setOffsetFile(false, offsetPath);
        else if (change == QLatin1String("digital"))
            clock.setType(YClockConfig::Digital);
        // edited is set even when the dialog rejects, so the final check can tell which config was
        // kept.
        edited = clock;
        return accept;
    };
    // The clock starts one hour ahead from its offset file.
    YAnalogClockControl *clock = makeClock(YClockConfig::Analog, offsetPath);
    // Copy taken before the dialog runs, compared against when a row rejects.
    const YClockConfig original = clock->stateConfig().clock();
    // Drops the host calls made during construction, so only those caused by the menu action are
    // compared.
    m_host->takeCalls();
    YLogCapture log;

    QAction action;
    action.setData(uint(YVirtualControl::ChangeClockLayout));
    // True means the action's ChangeClockLayout data was recognised and handled.
    QVERIFY(clock->customMenuTriggered(&action));
    QCOMPARE(dialogs.calls, QStringList{"clock"});
    QCOMPARE(dialogs.lastParent, clock);
    QVERIFY(log.contains(QStringLiteral("Widget \"Control\", state \"Clock\": change text context menu triggered")));

    // The keyboard is released and the pointer shown around the dialog, then both are restored in
    // reverse order; a digital result adds reInstantiateControl between them.
    QStringList calls{"releaseParentKeyboard()", "setPointerHiding(false)"};
    if (change == QLatin1String("digital"))
        calls << "reInstantiateControl(Clock)";
    calls << "setPointerHiding(true)"
          << "grabParentKeyboard()";
    QCOMPARE(m_host->takeCalls(), calls);
    QCOMPARE(clock->isModified(), modified);
    QCOMPARE(log.contains(QStringLiteral("Widget \"Control\", state \"Clock\" clock configuration changed")), modified);
    // An accepted dialog's config is kept and a rejected one leaves the original, compared by
    // value; the accepted unchanged row counts as not modified.
    QVERIFY(clock->stateConfig().clock() == (accept ? edited : original));
    QCOMPARE(clock->clockTime(), shown);
}

// With a null parent the layout item is not handled: no dialog opens, and a logged message names
// the state.
void TestAnalogClock::withoutHost()
{
    YStateConfig state(QStringLiteral("Alone"));
    state.setClock(YClockConfig(YClockConfig::Analog));
    YAnalogClockControl clock(YBackgroundConfig(), state, nullptr);
    YScriptedDialogs dialogs;
    YLogCapture log;
    QAction action;
    action.setData(uint(YVirtualControl::ChangeClockLayout));
    QVERIFY(!clock.customMenuTriggered(&action));
    QVERIFY(dialogs.calls.isEmpty());
    QVERIFY(log.contains(QStringLiteral("No parent widget for state \"Alone\"")));
}

QTEST_MAIN(TestAnalogClock)
#include "tst_analogclock.moc"
