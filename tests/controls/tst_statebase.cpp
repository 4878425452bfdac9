/*
 * Unit tests for the base state control: a YVirtualControl placed on a YFakeStateHost, which
 * records each call it gets as a string that takeCalls returns and clears. The tests drive the
 * control in four ways: through the host's keyTrigger and ydmTrigger signals, through direct
 * setActive calls, through menus filled by addMenuItems, and through actions handed to
 * customMenuTriggered. YScriptedDialogs stands in for the editing dialogs and YLogCapture collects
 * log lines, so each test checks host calls, dialog calls and log text together. Every path that
 * opens a dialog is expected inside the four-call keyboard and pointer bracket that YDialogBracket
 * produces.
 */
#include "YDialogBracket.h"
#include "YFakeStateHost.h"
#include "YLogCapture.h"
#include "YScriptedDialogs.h"
#include "YVirtualControl.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

class TestStateBase : public QObject
{
    Q_OBJECT

private slots:
    void withoutHost();
    void keyTriggers();
    void ydmTriggers();
    void showAndHide();
    void menuItems();
    void triggerItemTexts_data();
    void triggerItemTexts();
    void menuReachesHostOnce();
    void dispatch_data();
    void dispatch();
    void changeTrigger();
    void changeTriggerUnchangedOrRejected();
    void changeBackground();
    void bracketOutlivingItsParent();
};

namespace {

// Builds a widget config named "Control" with one state added per name, in the order given; each
// test host is built from one.
YWidgetConfig control(const QStringList &states)
{
    YWidgetConfig config(QStringLiteral("Control"));
    for (const QString &name : states)
        config.addState(name);
    return config;
}

// Builds a state whose trigger has the given key, YDM input and YDM value; the defaults, an empty
// key and -1 for both numbers, give a state with no trigger, shown as "(none)" in its menu.
YStateConfig state(const QString &name, const QString &key = QString(), int input = -1, int value = -1)
{
    YStateConfig config(name);
    config.trigger().setKey(key);
    config.trigger().setYdmInput(input);
    config.trigger().setYdmValue(value);
    return config;
}

// Counts the relayouts a border change asks for.
class LayoutCounter : public YVirtualControl
{
public:
    using YVirtualControl::YVirtualControl;
    // Counts calls instead of laying anything out, so changeBackground can check that only a
    // border change asks for a relayout.
    void updateLayout() override { ++layouts; }
    int layouts = 0;
};

} // namespace

void TestStateBase::withoutHost()
{
    YLogCapture log;
    // With a null parent, controlName falls back to "<unknown>" and the log prefix carries that
    // name.
    YVirtualControl widget(YBackgroundConfig(), state(QStringLiteral("S"), QStringLiteral("F1")), nullptr);
    QCOMPARE(widget.controlName(), QStringLiteral("<unknown>"));
    QCOMPARE(widget.logPrefix(), QStringLiteral("Widget \"<unknown>\", state \"S\": "));
    QVERIFY(!widget.isEditMode());
    QVERIFY(widget.isHidden());

    QSignalSpy triggered(&widget, &YVirtualControl::triggered);
    // Calling keyTrigger directly, not through a host signal, still emits triggered once for the
    // matching key.
    widget.keyTrigger(QStringLiteral("F1"));
    QCOMPARE(triggered.count(), 1);

    QAction action(QStringLiteral("x"));
    // The data is a uint menu id, the only form customMenuTriggered accepts; 3 is the rename item,
    // yet without a host the call returns false and logs the warning below.
    action.setData(QVariant(uint(YVirtualControl::RenameState)));
    QVERIFY(!widget.customMenuTriggered(&action));
    QCOMPARE(log.messages(CLog::Interface, CLog::Warn), QStringList{"No parent widget for state \"S\""});

    // Showing needs no host: the state becomes active and the show line is logged under the
    // fallback name.
    widget.setActive(true, true);
    QVERIFY(widget.isActive());
    QVERIFY(log.contains(QStringLiteral("Widget \"<unknown>\": show state\"S\"")));
}

void TestStateBase::keyTriggers()
{
    YLogCapture log;
    // A and B share Ctrl+F5, C has X and D has no key, so one key can reach several states and an
    // empty key could wrongly match D.
    YFakeStateHost host(control({"A", "B", "C", "D"}));
    YVirtualControl *a = YVirtualControl::createControl(YBackgroundConfig(), YFontConfig(),
                                                        state(QStringLiteral("A"), QStringLiteral("Ctrl+F5")), &host);
    YVirtualControl::createControl(YBackgroundConfig(), YFontConfig(),
                                   state(QStringLiteral("B"), QStringLiteral("Ctrl+F5")), &host);
    YVirtualControl::createControl(YBackgroundConfig(), YFontConfig(), state(QStringLiteral("C"), QStringLiteral("X")),
                                   &host);
    YVirtualControl::createControl(YBackgroundConfig(), YFontConfig(), state(QStringLiteral("D")), &host);
    // createControl parents each control to the host it is given.
    QCOMPARE(a->parentWidget(), &host);

    // Every matching state reports, hidden or not, each exactly once.
    emit host.keyTrigger(QStringLiteral("Ctrl+F5"));
    // Both matching states report although neither was shown; C and D stay silent.
    QCOMPARE(host.takeCalls(), (QStringList{"triggered(A)", "triggered(B)"}));
    QCOMPARE(log.messages(CLog::IO, CLog::Info),
             (QStringList{"Widget \"Control\", state \"A\": got trigger key 'Ctrl+F5' to show",
                          "Widget \"Control\", state \"B\": got trigger key 'Ctrl+F5' to show"}));

    // Case matters; an empty key text matches nothing, not even a state without a key.
    emit host.keyTrigger(QStringLiteral("ctrl+f5"));
    emit host.keyTrigger(QString());
    emit host.keyTrigger(QStringLiteral(""));
    emit host.keyTrigger(QStringLiteral("x"));
    QCOMPARE(host.takeCalls(), QStringList());
    emit host.keyTrigger(QStringLiteral("X"));
    // Only the exact-case "X" reaches C.
    QCOMPARE(host.takeCalls(), QStringList{"triggered(C)"});
}

void TestStateBase::ydmTriggers()
{
    YLogCapture log;
    YFakeStateHost host(control({"A", "B"}));
    // State A expects value -3, so a negative value here is an ordinary value to match, unlike the
    // -1 default that means none.
    YVirtualControl::createControl(YBackgroundConfig(), YFontConfig(), state(QStringLiteral("A"), QString(), 7, -3),
                                   &host);
    YVirtualControl::createControl(YBackgroundConfig(), YFontConfig(), state(QStringLiteral("B"), QString(), 7, 4),
                                   &host);

    const struct
    {
        short input;
        short value;
        QStringList calls;
    } rows[] = {{7, -3, {"triggered(A)"}}, {7, 4, {"triggered(B)"}}, {7, 5, {}}, {-3, 7, {}}, {0, 0, {}}};
    for (const auto &row : rows) {
        emit host.ydmTrigger(row.input, row.value);
        QCOMPARE(host.takeCalls(), row.calls);
    }
    // Only the two hits are logged; misses leave no IO line.
    QCOMPARE(log.messages(CLog::IO, CLog::Info),
             (QStringList{"Widget \"Control\", state \"A\": got YDM trigger (7, -3) to show",
                          "Widget \"Control\", state \"B\": got YDM trigger (7, 4) to show"}));
}

void TestStateBase::showAndHide()
{
    YLogCapture log;
    YFakeStateHost host(control({"S"}));
    // The host is sized and shown first so the control can take the host's size when it is shown.
    host.resize(120, 40);
    host.show();
    // Built directly rather than through createControl, the control starts hidden and inactive.
    YVirtualControl widget(YBackgroundConfig(), state(QStringLiteral("S")), &host);
    QVERIFY(!widget.isVisible());
    QVERIFY(!widget.isActive());

    // Showing makes the control visible and resizes it to the host's 120 by 40.
    widget.setActive(true, false);
    QVERIFY(widget.isActive());
    QVERIFY(widget.isVisible());
    QCOMPARE(widget.size(), QSize(120, 40));
    QCOMPARE(log.takeMessages(), QStringList{"Widget \"Control\": show state\"S\""});

    // Already shown: nothing, not even a resize.
    host.resize(200, 50);
    // A repeated show is ignored whatever the second argument, so the host's new 200 by 50 is not
    // taken up and nothing is logged.
    widget.setActive(true, true);
    QCOMPARE(widget.size(), QSize(120, 40));
    QVERIFY(log.takeMessages().isEmpty());

    // Hiding clears both active and visible and logs once; a second hide logs nothing.
    widget.setActive(false, true);
    QVERIFY(!widget.isActive());
    QVERIFY(!widget.isVisible());
    QCOMPARE(log.takeMessages(), QStringList{"Widget \"Control\": hide state\"S\""});
    widget.setActive(false, false);
    QVERIFY(log.takeMessages().isEmpty());
}

void TestStateBase::menuItems()
{
    YFakeStateHost host(control({"S"}));
    // The key "Shift+&" holds an ampersand, which the menu text must double so it is not read as a
    // mnemonic marker.
    YVirtualControl widget(YBackgroundConfig(), state(QStringLiteral("S"), QStringLiteral("Shift+&"), 3, 9), &host);

    QMenu menu;
    // With false the Delete item is added but disabled; the second menu, built with true, has it
    // enabled.
    widget.addMenuItems(&menu, false);
    QStringList texts;
    QList<QVariant> data;
    for (QAction *action : menu.actions()) {
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        data.append(action->data());
    }
    QCOMPARE(texts, (QStringList{"Rename state", "Delete state", "-", "Change &trigger (Shift+&&, 3, 9)",
                                 "Change &background"}));
    // Each action carries the uint id that customMenuTriggered dispatches on: 3 rename, 2 delete,
    // 4 trigger, 6 background; index 2 is the separator.
    QCOMPARE(data.at(0), QVariant(uint(3)));
    QCOMPARE(data.at(1), QVariant(uint(2)));
    QCOMPARE(data.at(3), QVariant(uint(4)));
    QCOMPARE(data.at(4), QVariant(uint(6)));
    QVERIFY(!menu.actions().at(1)->isEnabled());
    QVERIFY(menu.actions().at(0)->isEnabled());

    QMenu second;
    widget.addMenuItems(&second, true);
    QVERIFY(second.actions().at(1)->isEnabled());
    // A null menu must be accepted without a crash.
    widget.addMenuItems(nullptr, true);
}

void TestStateBase::triggerItemTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    // A YDM value without an input still counts as no trigger; a key alone shows both YDM numbers
    // as -1; input 0 is a real input and leaves the key part empty.
    QTest::newRow("none") << QString() << -1 << -1 << "Change &trigger (none)";
    QTest::newRow("value without input") << QString() << -1 << 4 << "Change &trigger (none)";
    QTest::newRow("key only") << "F1" << -1 << -1 << "Change &trigger (F1, -1, -1)";
    QTest::newRow("YDM only") << QString() << 0 << -1 << "Change &trigger (, 0, -1)";
}

// A state without a trigger says so rather than showing the markers.
void TestStateBase::triggerItemTexts()
{
    QFETCH(QString, key);
    QFETCH(int, input);
    QFETCH(int, value);
    QFETCH(QString, text);
    YFakeStateHost host(control({"S"}));
    YVirtualControl widget(YBackgroundConfig(), state(QStringLiteral("S"), key, input, value), &host);
    QMenu menu;
    widget.addMenuItems(&menu, false);
    // Index 3 is the trigger item, after rename, delete and the separator.
    QCOMPARE(menu.actions().at(3)->text(), text);
}

void TestStateBase::menuReachesHostOnce()
{
    YFakeStateHost host(control({"S"}));
    YVirtualControl widget(YBackgroundConfig(), state(QStringLiteral("S")), &host);
    QMenu menu;
    widget.addMenuItems(&menu, true);
    // Items are added twice to the same menu, yet one triggered signal must reach the host only
    // once, so the menu connection is not doubled.
    widget.addMenuItems(&menu, true);
    emit menu.triggered(menu.actions().at(0));
    QCOMPARE(host.takeCalls(), QStringList{"customMenuTriggered(3)"});

    // These three control signals are relayed to the host as customContextMenu, reloadStickyMenu
    // and setEditTooltip, the point keeping its coordinates.
    emit widget.customContextMenuRequested(QPoint(3, 4));
    emit widget.menuModified();
    emit widget.triggerChanged();
    QCOMPARE(host.takeCalls(), (QStringList{"customContextMenu(3, 4)", "reloadStickyMenu()", "setEditTooltip()"}));
}

void TestStateBase::dispatch_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<QStringList>("logLines");

    // The host calls around a dialog: keyboard released and pointer hiding turned off before it,
    // pointer hiding and the keyboard grab restored after, in this order.
    const QStringList bracket = {"releaseParentKeyboard()", "setPointerHiding(false)", "setPointerHiding(true)",
                                 "grabParentKeyboard()"};
    // Delete and rename go straight to the host: no dialog, no bracket, no log line.
    QTest::newRow("delete") << QVariant(uint(2)) << true << QStringList{"deleteState(S)"} << QStringList()
                            << QStringList();
    QTest::newRow("rename") << QVariant(uint(3)) << true << QStringList{"renameState(S)"} << QStringList()
                            << QStringList();
    // Trigger and background open a scripted dialog inside the bracket and log which item was
    // chosen; the base calls its background dialog with 1, 1, 1.
    QTest::newRow("trigger") << QVariant(uint(4)) << true << bracket << QStringList{"trigger"}
                             << QStringList{"Widget \"Control\", state \"S\": change trigger context menu triggered"};
    QTest::newRow("background") << QVariant(uint(6)) << true << bracket << QStringList{"background(1, 1, 1)"}
                                << QStringList{
                                       "Widget \"Control\", state \"S\": change background context menu triggered"};
    // An id the base does not know, including 16, which the blinker kind handles, returns false
    // and is logged with its number.
    QTest::newRow("unknown id") << QVariant(uint(99)) << false << QStringList() << QStringList()
                                << QStringList{"Widget \"Control\", state \"S\": unknown context menu property #99"};
    QTest::newRow("other kind's id") << QVariant(uint(16)) << false << QStringList() << QStringList()
                                     << QStringList{
                                            "Widget \"Control\", state \"S\": unknown context menu property #16"};
    // Data that is not a uint is refused even when its value is 2, the delete id; the log gives
    // the QVariant's type number instead.
    QTest::newRow("int") << QVariant(int(2)) << false << QStringList() << QStringList()
                         << QStringList{
                                "Invalid parameter of type #2 context menu for widget \"Control\", state \"S\""};
    QTest::newRow("string") << QVariant(QStringLiteral("2")) << false << QStringList() << QStringList()
                            << QStringList{
                                   "Invalid parameter of type #10 context menu for widget \"Control\", state \"S\""};
    QTest::newRow("list") << QVariant(QVariantList{QStringLiteral("S"), 1}) << false << QStringList() << QStringList()
                          << QStringList{
                                 "Invalid parameter of type #9 context menu for widget \"Control\", state \"S\""};
    QTest::newRow("ulonglong") << QVariant(qulonglong(2)) << false << QStringList() << QStringList()
                               << QStringList{
                                      "Invalid parameter of type #5 context menu for widget \"Control\", state \"S\""};
}

void TestStateBase::dispatch()
{
    QFETCH(QVariant, data);
    QFETCH(bool, handled);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, dialogs);
    QFETCH(QStringList, logLines);

    // The scripted dialogs exist before the control, and the log capture starts after it, so
    // construction adds nothing to logLines.
    YScriptedDialogs scripted;
    YFakeStateHost host(control({"S"}));
    YVirtualControl widget(YBackgroundConfig(), state(QStringLiteral("S")), &host);
    YLogCapture log;
    QAction action(QStringLiteral("item"));
    action.setData(data);
    QCOMPARE(widget.customMenuTriggered(&action), handled);
    QCOMPARE(host.takeCalls(), calls);
    QCOMPARE(scripted.calls, dialogs);
    QCOMPARE(log.messages(), logLines);
    // Opening a dialog alone does not mark the control modified.
    QVERIFY(!widget.isModified());
}

void TestStateBase::changeTrigger()
{
    YScriptedDialogs scripted;
    YFakeStateHost host(control({"S"}));
    // The state starts with key A and YDM (1, 2), so both the key and the YDM value can be seen
    // changing.
    YVirtualControl widget(YBackgroundConfig(), state(QStringLiteral("S"), QStringLiteral("A"), 1, 2), &host);
    YLogCapture log;
    QStringList callsDuringDialog;
    // The script records the host calls made before it runs, then edits the trigger it is handed
    // and accepts.
    scripted.trigger = [&](YTriggerConfig &trigger) {
        callsDuringDialog = host.calls;
        trigger.setKey(QStringLiteral("B"));
        trigger.setYdmValue(5);
        return true;
    };

    widget.changeTrigger(widget.stateConfig().trigger());
    QCOMPARE(scripted.lastParent, &widget);
    // Only the opening half of the bracket has run while the dialog is up.
    QCOMPARE(callsDuringDialog, (QStringList{"releaseParentKeyboard()", "setPointerHiding(false)"}));
    // After acceptance the host refreshes its edit tooltip and sticky menu before the bracket
    // closes.
    QCOMPARE(host.takeCalls(), (QStringList{"releaseParentKeyboard()", "setPointerHiding(false)", "setEditTooltip()",
                                            "reloadStickyMenu()", "setPointerHiding(true)", "grabParentKeyboard()"}));
    // Key and YDM changes are logged as separate lines, the YDM line giving the whole pair before
    // and after.
    QCOMPARE(log.messages(CLog::Interface, CLog::Info),
             (QStringList{"Widget \"Control\": key trigger of state \"S\" changed from 'A' to 'B'",
                          "Widget \"Control\": YDM trigger of state \"S\" changed from (1, 2) to (1, 5)"}));
    QVERIFY(widget.isModified());
    QCOMPARE(widget.stateConfig().trigger().key(), QStringLiteral("B"));
    QCOMPARE(widget.stateConfig().trigger().ydmValue(), 5);

    // The new trigger is the one that matches.
    emit host.keyTrigger(QStringLiteral("A"));
    emit host.ydmTrigger(1, 2);
    QCOMPARE(host.takeCalls(), QStringList());
    // Only the new pair (1, 5) reaches S; the old key A and pair (1, 2) no longer match.
    emit host.ydmTrigger(1, 5);
    QCOMPARE(host.takeCalls(), QStringList{"triggered(S)"});

    widget.clearModified();
    QVERIFY(!widget.isModified());
}

void TestStateBase::changeTriggerUnchangedOrRejected()
{
    YScriptedDialogs scripted;
    YFakeStateHost host(control({"S"}));
    YVirtualControl widget(YBackgroundConfig(), state(QStringLiteral("S"), QStringLiteral("A"), 1, 2), &host);
    YLogCapture log;
    const QStringList bracket = {"releaseParentKeyboard()", "setPointerHiding(false)", "setPointerHiding(true)",
                                 "grabParentKeyboard()"};

    // Accepting without an edit leaves only the bracket: no tooltip or menu refresh, no log line,
    // no modified flag.
    scripted.trigger = [](YTriggerConfig &) { return true; };
    widget.changeTrigger(widget.stateConfig().trigger());
    QCOMPARE(host.takeCalls(), bracket);

    // Rejecting discards whatever the dialog edited, so the state's key stays A.
    scripted.trigger = [](YTriggerConfig &trigger) {
        trigger.setKey(QStringLiteral("Z"));
        return false;
    };
    widget.changeTrigger(widget.stateConfig().trigger());
    QCOMPARE(host.takeCalls(), bracket);
    QVERIFY(!widget.isModified());
    QCOMPARE(widget.stateConfig().trigger().key(), QStringLiteral("A"));
    QVERIFY(log.messages().isEmpty());
}

void TestStateBase::changeBackground()
{
    YScriptedDialogs scripted;
    YFakeStateHost host(control({"S"}));
    // LayoutCounter replaces updateLayout, so its counter shows how many relayouts
    // changeBackground asks for.
    LayoutCounter widget(YBackgroundConfig(), state(QStringLiteral("S")), &host);
    YLogCapture log;

    // Accepted without a change: nothing.
    scripted.background = [](YBackgroundConfig &) { return true; };
    widget.changeBackground(widget.stateConfig().background());
    QVERIFY(!widget.isModified());
    QVERIFY(log.messages().isEmpty());

    scripted.background = [](YBackgroundConfig &background) {
        background.setColor(Qt::yellow);
        return true;
    };
    // A colour change marks the control modified, shows in currentBackground and logs one
    // Interface and one Display line, but asks for no relayout.
    widget.changeBackground(widget.stateConfig().background());
    QVERIFY(widget.isModified());
    QCOMPARE(widget.currentBackground().color(), QColor(Qt::yellow));
    QCOMPARE(widget.layouts, 0);
    QCOMPARE(log.messages(CLog::Interface, CLog::Info),
             QStringList{"Widget \"Control\", state \"S\": background configuration changed"});
    QCOMPARE(log.messages(CLog::Display, CLog::Info),
             QStringList{"Widget \"Control\", state \"S\": background changed"});

    // A new border width shows at once and lays the content out again.
    scripted.background = [](YBackgroundConfig &background) {
        background.setBorder(YBorderConfig(Qt::blue, 3));
        return true;
    };
    // A 3-pixel border asks for one relayout and insets the inner rect by 3 on each side of the
    // host's area.
    widget.changeBackground(widget.stateConfig().background());
    QCOMPARE(widget.layouts, 1);
    QCOMPARE(widget.innerRect(), QRect(3, 3, host.width() - 6, host.height() - 6));
}

// A dialog's parent may go while the dialog runs (a layout loaded meanwhile):
// the bracket then leaves it alone (a sanitizer build sees any call).
void TestStateBase::bracketOutlivingItsParent()
{
    // The host is on the heap so it can be deleted while the bracket is still alive.
    auto *host = new YFakeStateHost(control({"S"}));
    {
        // Constructing the bracket opens it at once: keyboard released and pointer hiding off.
        YDialogBracket bracket(host);
        QCOMPARE(host->takeCalls(), (QStringList{"releaseParentKeyboard()", "setPointerHiding(false)"}));
        // The bracket's destructor then runs after its parent is gone and must not call it.
        delete host;
    }
    // A null parent must also be accepted at both construction and destruction.
    YDialogBracket withoutParent(static_cast<YStateHost *>(nullptr));
}

QTEST_MAIN(TestStateBase)
#include "tst_statebase.moc"
