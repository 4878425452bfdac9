/*
 * Checks the digital clock control against a fake time source fixed at noon plus 457 ms. It covers
 * which control the factory builds for a state, how formats render that instant, when the tick
 * timer runs, and when a new text causes a paint. It also covers how a format fetched from a file
 * is split into fields, which menu actions the clock offers, what its dialogs change, and how a
 * blinking colon is drawn. Each test gets a new time source and shown host from init and creates
 * controls with that host as parent. Time mostly moves by advancing the fake source and calling
 * clockTick directly, so the tests choose the instants the clock sees.
 */
#include "TextStateFixture.h"
#include "YDigitalClockControl.h"
#include "YFakeTimeSource.h"
#include "YLogCapture.h"
#include "YPaintCounter.h"
#include "YScriptedDialogs.h"
#include "YTimerControl.h"

#include <QAction>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QTextCursor>
#include <QTextDocument>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Builds state "C" with a digital clock whose static text serves as the format; the state name
// reappears in the host call "reInstantiateControl(C)" and in the log lines that menu checks.
YStateConfig clockState(const QString &format)
{
    YStateConfig state(QStringLiteral("C"));
    state.clock().setType(YClockConfig::Digital);
    state.text().setType(YTextConfig::Static);
    state.text().setText(format);
    return state;
}

// How the colons of a clock's text are drawn: "shown", "hidden", or
// "drawn" when the text is a picture, whose colons always show.
QString colons(YDigitalClockControl *clock)
{
    // Assumes the clock has a graphics view with a scene; a null view would crash here rather than
    // fail a check.
    const QGraphicsView *view = clock->findChild<QGraphicsView *>();
    QGraphicsTextItem *item = nullptr;
    // If the scene lists several text items the last one wins; with none, the text is a picture
    // and its colons cannot be inspected.
    for (QGraphicsItem *candidate : view->scene()->items()) {
        if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(candidate))
            item = text;
    }
    if (!item)
        return QStringLiteral("drawn");
    QStringList seen;
    QTextDocument *document = item->document();
    // Each find starts after the previous cursor, so every colon is visited once; a null cursor
    // ends the walk.
    for (QTextCursor cursor = document->find(QStringLiteral(":")); !cursor.isNull();
         cursor = document->find(QStringLiteral(":"), cursor)) {
        const QBrush brush = cursor.charFormat().foreground();
        // A colon counts as hidden only when a brush is set and fully transparent; an unset
        // foreground (NoBrush) keeps the default colour, so it counts as shown.
        seen << (brush.style() != Qt::NoBrush && brush.color().alpha() == 0 ? QStringLiteral("hidden")
                                                                            : QStringLiteral("shown"));
    }
    // Collapsed to distinct values: "hh:mm:ss" with both colons hidden gives "hidden", a mix gives
    // both names joined by a comma, and a text without a colon gives an empty string.
    seen.removeDuplicates();
    return seen.join(QLatin1Char(','));
}

} // namespace

class TestClockControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void factoryKinds_data();
    void factoryKinds();
    void showsTheInstant_data();
    void showsTheInstant();
    void ticksOnlyWhileCurrent();
    void repaintsOnlyWhenTheTextChanges();
    void fieldsOfAFetchedFormat();
    void menu();
    void blinkingColon();

private:
    YDigitalClockControl *make(const YStateConfig &state);

    // Time source whose advances show up in the clock's displayed text.
    std::unique_ptr<YFakeTimeSource> m_time;
    std::unique_ptr<YFakeStateHost> m_host;
};

void TestClockControl::init()
{
    // Noon plus 457 ms gives every sub-second field a nonzero value: hundredths 45, tenths 4, and
    // the next second 543 ms away.
    m_time.reset(new YFakeTimeSource(QDateTime(QDate(2026, 5, 17), QTime(12, 0, 0, 457))));
    m_host = shownHost();
    QVERIFY(m_host);
}

void TestClockControl::cleanup()
{
    // The host goes first, deleting the controls created with it as parent, so none of them
    // outlives the time source reset next.
    m_host.reset();
    m_time.reset();
}

YDigitalClockControl *TestClockControl::make(const YStateConfig &state)
{
    return new YDigitalClockControl(YBackgroundConfig(), YFontConfig(), state, m_host.get());
}

void TestClockControl::factoryKinds_data()
{
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("timer");
    QTest::addColumn<QString>("kind");
    // The timer type decides before the clock type: a count-up timer on a digital clock still
    // yields a YTimerControl, and a state with neither becomes a plain YTextControl.
    QTest::newRow("digital clock") << int(YClockConfig::Digital) << int(YTimerConfig::None) << "YDigitalClockControl";
    QTest::newRow("timer before clock") << int(YClockConfig::Digital) << int(YTimerConfig::CountUp) << "YTimerControl";
    QTest::newRow("countdown") << int(YClockConfig::None) << int(YTimerConfig::CountDown) << "YTimerControl";
    QTest::newRow("nothing is an empty text") << int(YClockConfig::None) << int(YTimerConfig::None) << "YTextControl";
}

void TestClockControl::factoryKinds()
{
    QFETCH(int, clock);
    QFETCH(int, timer);
    YStateConfig state(QStringLiteral("K"));
    state.clock().setType(clock);
    state.timer().setType(timer);
    // className gives the most derived class, so each row checks the exact subclass the factory
    // chose.
    YVirtualControl *control = YVirtualControl::createControl(YBackgroundConfig(), YFontConfig(), state, m_host.get());
    QVERIFY(control);
    QTEST(QString::fromLatin1(control->metaObject()->className()), "kind");
    QCOMPARE(control->parentWidget(), m_host.get());
    // Controls come out hidden; a test shows one with setActive.
    QVERIFY(control->isHidden());
}

void TestClockControl::showsTheInstant_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    // The rows expect zz as hundredths and z as tenths, both cut rather than rounded: 457 ms gives
    // 45 and 4, while a quoted 'zz' stays literal.
    QTest::newRow("hundredths") << "hh:mm:ss.zz"
                                << "12:00:00.45";
    QTest::newRow("tenths and quoted zz") << "'zz' ss.z"
                                          << "zz 00.4";
    QTest::newRow("date") << "yyyy-MM-dd"
                          << "2026-05-17";
    // An empty format renders as an empty text.
    QTest::newRow("empty format") << ""
                                  << "";
}

void TestClockControl::showsTheInstant()
{
    QFETCH(QString, format);
    YDigitalClockControl *clock = make(clockState(format));
    clock->setActive(true, true);
    QTEST(clock->displayedText(), "shown");
}

void TestClockControl::ticksOnlyWhileCurrent()
{
    YDigitalClockControl *clock = make(clockState(QStringLiteral("hh:mm:ss")));
    QTimer *tick = clock->findChild<QTimer *>();
    QVERIFY(tick);
    // The clock polls every 91 ms rather than once a second, so a new second shows at most 91 ms
    // after it begins; the timer stays idle until setActive.
    QCOMPARE(tick->interval(), 91);
    QVERIFY(!tick->isActive());

    // Advancing before activation shows that the first text comes from the time at activation,
    // here noon plus 5.457 s.
    m_time->advance(5000);
    clock->setActive(true, true);
    QVERIFY(tick->isActive());
    QCOMPARE(clock->displayedText(), QStringLiteral("12:00:05"));
    // The same state again changes nothing.
    clock->setActive(true, false);
    QVERIFY(tick->isActive());

    // Making the clock not current stops the timer.
    clock->setActive(false, false);
    QVERIFY(!tick->isActive());
}

void TestClockControl::repaintsOnlyWhenTheTextChanges()
{
    YDigitalClockControl *clock = make(clockState(QStringLiteral("hh:mm:ss")));
    clock->setActive(true, true);
    YPaintCounter paints;
    clock->installEventFilter(&paints);
    // Let the first showing settle (the scene reports its changes later).
    QTest::qWait(50);
    paints.count = 0;

    // Five ticks of 91 ms move from 12:00:00.457 to 12:00:00.912; the text stays "12:00:00", so
    // paints.count must stay 0.
    for (int i = 0; i < 5; ++i) {
        m_time->advance(91);
        clock->clockTick();
        QCoreApplication::processEvents();
    }
    QCOMPARE(paints.count, 0);

    // 12:00:00.912: the next second begins in 88 ms.
    m_time->advance(87);
    // At .999 the second has not turned; one more millisecond reaches 12:00:01.000, and the new
    // text brings exactly one paint.
    clock->clockTick();
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);
    QCOMPARE(clock->displayedText(), QStringLiteral("12:00:00"));
    m_time->advance(1);
    clock->clockTick();
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 1);
    QCOMPARE(clock->displayedText(), QStringLiteral("12:00:01"));

    // Tenths: every tick shows a new text.
    clock->stateConfig().text().setText(QStringLiteral("ss.z"));
    // A format changed through stateConfig takes effect at the next repaint, which formats the
    // same instant 12:00:01.000 anew.
    clock->repaint();
    QCOMPARE(clock->displayedText(), QStringLiteral("01.0"));
    // 01.091 still truncates to tenth 0; 01.101 gives tenth 1.
    m_time->advance(91);
    clock->clockTick();
    QCOMPARE(clock->displayedText(), QStringLiteral("01.0"));
    m_time->advance(10);
    clock->clockTick();
    QCOMPARE(clock->displayedText(), QStringLiteral("01.1"));
}

void TestClockControl::fieldsOfAFetchedFormat()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("format.txt"));
    QVERIFY(writeFile(path, "hh:mm;ss"));

    // The template "%1" takes the first field of the fetched text split at ";": "hh:mm;ss" yields
    // "hh:mm", which formats noon as "12:00".
    YStateConfig state = clockState(QStringLiteral("%1"));
    state.text().setType(YTextConfig::File);
    state.text().setUrl(path);
    state.text().setSeparator(QStringLiteral(";"));
    YDigitalClockControl *clock = make(state);
    clock->setActive(true, true);
    QCOMPARE(clock->displayedText(), QStringLiteral("12:00"));

    // An empty template: the fetched text itself is the format.
    clock->stateConfig().text().setText(QString());
    clock->repaint();
    // The semicolon is not a format letter, so it survives into the text: "12:00;00".
    QCOMPARE(clock->displayedText(), QStringLiteral("12:00;00"));
}

void TestClockControl::menu()
{
    YLogCapture log;
    YScriptedDialogs dialogs;
    YDigitalClockControl *clock = make(clockState(QStringLiteral("hh:mm")));
    clock->setActive(true, true);
    QMenu menu;
    // A clock's menu leaves out the plain text change and offers format and layout changes
    // instead; actions are identified by their data value, not their text.
    clock->addMenuItems(&menu, false);
    QAction *format = nullptr;
    QAction *layout = nullptr;
    for (QAction *action : menu.actions()) {
        QVERIFY(action->text() != QStringLiteral("Change &text"));
        if (action->data() == QVariant(uint(YVirtualControl::ChangeFormat)))
            format = action;
        if (action->data() == QVariant(uint(YVirtualControl::ChangeClockLayout)))
            layout = action;
    }
    QVERIFY(format && layout);
    QCOMPARE(format->text(), QStringLiteral("Change f&ormat"));
    QCOMPARE(layout->text(), QStringLiteral("Change clock &layout"));
    QVERIFY(menu.actions().last()->isSeparator());

    dialogs.text = [](YTextConfig &text) {
        text.setText(QStringLiteral("mm"));
        return true;
    };
    // The scripted text dialog sets the format to "mm", which at noon shows "00" and marks the
    // control modified.
    QVERIFY(clock->customMenuTriggered(format));
    QCOMPARE(dialogs.calls.last(), QStringLiteral("text(1)"));
    QCOMPARE(clock->displayedText(), QStringLiteral("00"));
    QVERIFY(clock->isModified());
    QVERIFY(
        log.contains(QStringLiteral("Widget \"Control\", state \"C\": change clock format context menu triggered")));

    // Still digital: no new widget.
    dialogs.clock = [](YClockConfig &clock, const YWidgetConfig &, const YStateConfig &) {
        clock.setBlinkingColon(!clock.blinkingColon());
        return true;
    };
    // Clears the host's call list, so only the calls made by this layout change are checked.
    m_host->takeCalls();
    // A layout change that keeps the clock digital is applied in place, without asking the host to
    // rebuild the state's control.
    QVERIFY(clock->customMenuTriggered(layout));
    QVERIFY(!m_host->calls.contains(QStringLiteral("reInstantiateControl(C)")));

    // Turned into an analog clock: the control makes the state's widget again.
    dialogs.clock = [](YClockConfig &clock, const YWidgetConfig &, const YStateConfig &) {
        clock.setType(YClockConfig::Analog);
        return true;
    };
    // Switching to analog needs another control class, so the host is asked to rebuild the control
    // of state "C"; the new type is still stored in this control's config.
    QVERIFY(clock->customMenuTriggered(layout));
    QVERIFY(m_host->calls.contains(QStringLiteral("reInstantiateControl(C)")));
    QCOMPARE(clock->stateConfig().clock().type(), int(YClockConfig::Analog));
    QVERIFY(log.contains(QStringLiteral("Widget \"Control\", state \"C\" clock configuration changed")));
}

// A blinking colon that the layout enables shows during odd seconds and is
// hidden during even ones, also with a format of whole minutes; the text
// keeps its place. Without it the colon stays.
void TestClockControl::blinkingColon()
{
    // The format is in whole minutes, yet the colon still blinks with the seconds of the fake
    // time.
    YStateConfig state = clockState(QStringLiteral("hh:mm"));
    state.clock().setBlinkingColon(true);
    YDigitalClockControl *clock = make(state);
    clock->setActive(true, true);
    QCOMPARE(clock->displayedText(), QStringLiteral("12:00"));
    // 12:00:00.457, an even second.
    QCOMPARE(colons(clock), QStringLiteral("hidden"));
    // Taken while the colon is hidden, to show later that showing it neither moves nor resizes the
    // text.
    const QRectF place = clock->findChild<QGraphicsView *>()->scene()->itemsBoundingRect();
    // 12:00:00.957 is still in the even second. 43 ms more reaches 12:00:01.000, the first odd
    // instant, and the colon shows. 1000 ms later, in an even second again, it hides.
    m_time->advance(500);
    clock->clockTick();
    QCOMPARE(colons(clock), QStringLiteral("hidden"));
    m_time->advance(43);
    clock->clockTick();
    QCOMPARE(colons(clock), QStringLiteral("shown"));
    QCOMPARE(clock->findChild<QGraphicsView *>()->scene()->itemsBoundingRect(), place);
    m_time->advance(1000);
    clock->clockTick();
    QCOMPARE(colons(clock), QStringLiteral("hidden"));

    // Switched off, as the clock dialog does: the colon shows at once and stays.
    clock->stateConfig().clock().setBlinkingColon(false);
    clock->clockTick();
    // With blinking off the text is drawn as a picture, so colons() finds no text item and reports
    // "drawn".
    QCOMPARE(colons(clock), QStringLiteral("drawn"));
    m_time->advance(1000);
    clock->clockTick();
    QCOMPARE(colons(clock), QStringLiteral("drawn"));
    QCOMPARE(clock->displayedText(), QStringLiteral("12:00"));
}

QTEST_MAIN(TestClockControl)
#include "tst_clockcontrol.moc"
