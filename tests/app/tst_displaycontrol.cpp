/*
 * Checks how YDisplayControl keeps one widget per configured state and shows the current one,
 * switching by name, by key trigger and by YDM trigger. The helpers build a control named "Box"
 * whose states each take their lowercase name as key and input 1 with their index as YDM value.
 * The tests cover initial and default states, blinker steps, duplicate names, modification
 * tracking, rebuilding a state's widget, geometry of layout and preview controls, repaints on edit
 * mode changes and the edit tooltip. Log lines are read back through AppTestLog, whose take()
 * returns and clears what was logged since the last call.
 */
#include "AppTestSupport.h"
#include "YScriptedDialogs.h"
#include "YDisplayControl.h"
#include "YVirtualControl.h"

#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

namespace {
// Builds a state with the given triggers and a fixed dark background; the default key, input and
// value are left as given, without a trigger check.
YStateConfig state(const QString &name, const QString &key = QString(), int input = -1, int value = -1)
{
    YStateConfig config(name);
    config.trigger().setKey(key);
    config.trigger().setYdmInput(input);
    config.trigger().setYdmValue(value);
    YBackgroundConfig background;
    background.setColor(QColor(10, 20, 30));
    config.setBackground(background);
    return config;
}

// Builds the "Box" control at 10,20 sized 200 by 100, one state per name. Example: for
// {"A","B","C"} state "B" gets key "b", input 1 and value 1. Without a default name the control's
// default is left as is, which makes the last state current as defaultStates shows.
YWidgetConfig control(const QStringList &states, const QString &defaultState = QString())
{
    YWidgetConfig config(QStringLiteral("Box"));
    config.setGeometry(QRect(10, 20, 200, 100));
    for (const QString &name : states)
        config.setState(state(name, name.toLower(), 1, states.indexOf(name)));
    if (!defaultState.isEmpty())
        config.setDefaultState(config.indexOfState(defaultState));
    return config;
}

// The switches logged since the last look.
QStringList switches(AppTestLog &log)
{
    // Only the initial-state and state-change lines are kept, so other log output does not disturb
    // the comparisons.
    return log.take().filter(QRegularExpression("set initial state|state changed from"));
}

// The names of the states whose widgets are shown.
QStringList shown(const YDisplayControl &box)
{
    // Lists each state name once, even when names repeat, whose widget reports itself active.
    QStringList names;
    for (int i = 0; i < box.config().stateCount(); ++i) {
        YVirtualControl *widget = box.stateControl(box.config().state(i).name());
        if (widget && widget->isActive() && !names.contains(box.config().state(i).name()))
            names << box.config().state(i).name();
    }
    return names;
}
}

// Counts the paints of a widget that cover all of it.
class PaintCounter : public QObject
{
public:
    // Installs itself as event filter on the widget so every paint event reaching it passes
    // through eventFilter.
    explicit PaintCounter(QWidget *widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A paint counts as whole when its region covers the widget's whole rectangle, that is
        // when the rectangle minus the region leaves nothing.
        if (watched == m_widget && event->type() == QEvent::Paint
            && QRegion(m_widget->rect()).subtracted(static_cast<QPaintEvent *>(event)->region()).isEmpty())
            ++whole;
        // Returning false lets the widget go on painting normally.
        return false;
    }
    int whole = 0;

private:
    QWidget *m_widget;
};

class TstDisplayControl : public QObject
{
    Q_OBJECT

private slots:
    void switchingSequences()
    {
        AppTestLog log;
        // Three states with "B" as default: the control starts in B and logs exactly one
        // initial-state line.
        YDisplayControl box(YBackgroundConfig(), YFontConfig(), control({"A", "B", "C"}, "B"), nullptr);
        QCOMPARE(switches(log), QStringList{"(3-3) Widget \"Box\": set initial state to \"B\""});
        QCOMPARE(box.currentState(), QString("B"));
        QCOMPARE(shown(box), QStringList{"B"});
        // The current state widget is the one found by the current state's name.
        QCOMPARE(box.currentStateControl(), box.stateControl("B"));

        box.changeState("A");
        QCOMPARE(switches(log), QStringList{"(3-3) Widget \"Box\": state changed from \"B\" to \"A\""});
        QCOMPARE(shown(box), QStringList{"A"});

        // Changing to the state already current and changing to an empty name both leave the
        // control as it is, logging no switch.
        box.changeState("A");
        box.changeState(QString());
        QCOMPARE(switches(log), QStringList());

        // A name without a widget keeps the current state.
        box.changeState("Gone");
        // An unknown name is logged as an internal error and nothing changes.
        QCOMPARE(log.take("internal error"),
                 QStringList{"(3-1) Widget \"Box\": changeState() internal error: unknown new state \"Gone\""});
        QCOMPARE(box.currentState(), QString("A"));
        QCOMPARE(shown(box), QStringList{"A"});

        // Triggers reach every state widget through the control's relay.
        emit box.keyTrigger("c");
        // Key "c" belongs to state C only.
        QCOMPARE(box.currentState(), QString("C"));
        emit box.ydmTrigger(1, 1);
        // Input 1 with value 1 matches state B, whose index is 1.
        QCOMPARE(box.currentState(), QString("B"));
        // No state has value 7 and none has key "x", so these triggers leave B current.
        emit box.ydmTrigger(1, 7);
        emit box.keyTrigger("x");
        QCOMPARE(box.currentState(), QString("B"));
        QCOMPARE(shown(box), QStringList{"B"});
    }

    void defaultStates()
    {
        AppTestLog log;
        // Without a default the control starts in its last state.
        YDisplayControl last(YBackgroundConfig(), YFontConfig(), control({"A", "B", "C"}), nullptr);
        QCOMPARE(last.currentState(), QString("C"));
        // With no states there is no current state and no widget, and the control is not modified.
        YDisplayControl empty(YBackgroundConfig(), YFontConfig(), control({}), nullptr);
        QVERIFY(empty.currentState().isNull());
        QVERIFY(!empty.currentStateControl());
        QVERIFY(!empty.modified());
    }

    // A blinker's steps show states without making them current.
    void blinkerStepsKeepTheCurrentState()
    {
        AppTestLog log;
        YWidgetConfig config = control({"A", "B"}, "A");
        YStateConfig blink = state("Blink");
        // The blinker steps between A and B while the Blink state stays current.
        YBlinkerConfig blinker(true);
        blinker.setStates({"A", "B"});
        blink.setBlinker(blinker);
        config.setState(blink);
        YDisplayControl box(YBackgroundConfig(), YFontConfig(), config, nullptr);
        box.changeState("Blink");
        // showState activates B's widget while leaving A's hidden and the current state unchanged.
        box.showState("B");
        QCOMPARE(box.currentState(), QString("Blink"));
        QVERIFY(box.stateControl("B")->isActive());
        QVERIFY(!box.stateControl("A")->isActive());
        QVERIFY(box.stateControl("Blink")->isActive());
        // An empty name hides the step shown before.
        box.showState(QString());
        QVERIFY(!box.stateControl("B")->isActive());
        // Changing state leaves only the new state's widget active, the blinker and its steps
        // included.
        box.changeState("A");
        QCOMPARE(shown(box), QStringList{"A"});
    }

    // Duplicate state names: the file keeps both, the first has the widget.
    void duplicateStateNames()
    {
        AppTestLog log;
        YWidgetConfig config = control({"A", "B"}, "A");
        // The twin is named "A" as well but triggers on key "t".
        YStateConfig twin = state("A", "t");
        config.setState(state("C"));
        YWidgetConfig withTwin = config;
        // setState replaces by name; append the twin through a copy of the list.
        withTwin.addState("A2");
        withTwin.state(withTwin.stateCount() - 1) = twin;
        QCOMPARE(withTwin.stateCount(), 4);
        YDisplayControl box(YBackgroundConfig(), YFontConfig(), withTwin, nullptr);
        QCOMPARE(box.config().stateCount(), 4);
        // The widget found under "A" carries the first state's key "a", not the twin's.
        QCOMPARE(box.stateControl("A")->stateConfig().trigger().key(), QString("a"));
        // The twin's key still selects a state called "A", and no internal error is logged.
        emit box.keyTrigger("t");
        QCOMPARE(box.currentState(), QString("A"));
        QCOMPARE(log.take("internal error"), QStringList());
    }

    void modificationTracking()
    {
        AppTestLog log;
        YBackgroundConfig changed;
        changed.setColor(QColor(200, 0, 0));
        YScriptedDialogs dialogs;
        // The scripted background dialog sets the red background and reports acceptance.
        dialogs.background = [&](YBackgroundConfig &edited) {
            edited = changed;
            return true;
        };
        YDisplayControl box(YBackgroundConfig(), YFontConfig(), control({"A", "B"}, "A"), nullptr);
        QVERIFY(!box.modified());
        YVirtualControl *b = box.stateControl("B");
        // Opening the background editor on B goes through the scripted dialog exactly once.
        b->changeBackground(b->stateConfig().background());
        QCOMPARE(dialogs.calls.size(), 1);
        QVERIFY(b->isModified());
        QVERIFY(box.modified());
        // The edit stays in B's widget: the control's configuration still has the old color until
        // resetModified.
        QVERIFY(box.config().state(1).background().color() != QColor(200, 0, 0));
        // resetModified takes the widgets' edits into the configuration and clears every modified
        // flag.
        box.resetModified();
        QCOMPARE(box.config().state(1).background().color(), QColor(200, 0, 0));
        QVERIFY(!b->isModified());
        QVERIFY(!box.modified());
    }

    void reInstantiation()
    {
        AppTestLog log;
        YDisplayControl box(YBackgroundConfig(), YFontConfig(), control({"A", "B"}, "A"), nullptr);
        // A QPointer becomes null when the widget is deleted, which the last check relies on.
        QPointer<YVirtualControl> old = box.stateControl("A");
        // The key is changed in the old widget's configuration before the rebuild, so the new
        // widget shows that it was built from it.
        box.stateControl("A")->stateConfig().trigger().setKey("z");
        box.reInstantiateControl("A");
        QVERIFY(box.stateControl("A") != old.data());
        QVERIFY(box.stateControl("A")->isActive());
        // The old widget is hidden at once but deleted only once events run, so the check waits
        // with QTRY_VERIFY.
        QVERIFY(!old->isVisible());
        QCOMPARE(box.stateControl("A")->stateConfig().trigger().key(), QString("z"));
        QTRY_VERIFY(old.isNull());
        // An unknown state is logged as an internal error.
        box.reInstantiateControl("Nope");
        QCOMPARE(log.take("internal error"),
                 QStringList{"(3-1) Widget \"Box\": reInstantiateControl() internal error: unknown state \"Nope\""});
    }

    // Outside edit mode geometry changes stay out of the configuration; the
    // preview counts resizes anyway.
    void geometry()
    {
        AppTestLog log;
        YDisplayControl box(YBackgroundConfig(), YFontConfig(), control({"A"}), nullptr);
        // The control starts at the geometry its configuration gives.
        QCOMPARE(box.geometry(), QRect(10, 20, 200, 100));
        box.show();
        box.move(50, 60);
        box.resize(300, 150);
        // Lets the move and resize events arrive before the configuration is checked.
        QCoreApplication::processEvents();
        QCOMPARE(box.config().geometry(), QRect(10, 20, 200, 100));
        QVERIFY(!box.modified());
        QCOMPARE(log.take("Widget \"Box\": moved").size() + log.take("resized").size(), 0);

        // The preview constructor takes a background and a single state, and makes that state
        // current.
        YDisplayControl preview(YBackgroundConfig(), state("P"), nullptr);
        QCOMPARE(preview.currentState(), QString("P"));
        QCOMPARE(preview.contextMenuPolicy(), Qt::NoContextMenu);
        preview.show();
        int resizing = 0;
        // The lambda captures the counter by reference; it lives until the end of this test,
        // longer than the connection is used.
        connect(&preview, &YDisplayControl::resizing, [&resizing] { ++resizing; });
        preview.resize(120, 80);
        QCoreApplication::processEvents();
        // A preview's size follows its resizes into its configuration and into its state widget,
        // emits resizing once per resize, and logs with an empty control name.
        QCOMPARE(preview.config().size(), QSize(120, 80));
        QCOMPARE(preview.stateControl("P")->size(), QSize(120, 80));
        QCOMPARE(resizing, 1);
        QVERIFY(log.take().contains("(3-3) Widget \"\": resized to (120, 80)"));
    }

    // A state looks different while editing (its frame), and Qt repaints no
    // opaque child with its parent: the states repaint themselves, whole,
    // when the edit mode changes.
    void editModeRepaintsTheStates()
    {
        AppTestLog log;
        YDisplayControl box(YBackgroundConfig(), YFontConfig(), control({"A"}, "A"), nullptr);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        YVirtualControl *state = box.stateControl("A");
        // An opaque state widget is not repainted together with its parent, which is why its own
        // repaints are counted.
        QVERIFY(state->testAttribute(Qt::WA_OpaquePaintEvent));
        PaintCounter paints(state);
        // Both directions are checked: entering and leaving edit mode must each bring a whole
        // repaint of the state.
        for (bool edit : {true, false}) {
            paints.whole = 0;
            box.setEditMode(edit);
            // The update on the box alone would not repaint the opaque child, so a whole paint of
            // the state comes from the mode change.
            box.update();
            QTRY_VERIFY(paints.whole > 0);
        }
    }

    void editTooltip()
    {
        AppTestLog log;
        YWidgetConfig config = control({"A", "B"}, "A");
        // B loses its key and so gets no line in the tooltip.
        config.state(1).trigger().setKey(QString());
        // State T stops on "Space" through its own trigger and starts on "S" through its
        // count-down timer's trigger.
        YStateConfig timer = state("T", "Space");
        timer.timer().setType(YTimerConfig::CountDown);
        timer.timer().trigger().setKey("S");
        config.setState(timer);
        YDisplayControl box(YBackgroundConfig(), YFontConfig(), config, nullptr);
        box.setEditTooltip();
        // The tooltip holds the control's name followed by one indented line per key: A's key,
        // then T's start and stop keys; B is left out.
        QCOMPARE(box.toolTip(), QString("Box\n    'a': \"A\"\n    'S': start \"T\"\n    'Space': stop \"T\""));
    }
};

QTEST_MAIN(TstDisplayControl)
#include "tst_displaycontrol.moc"
