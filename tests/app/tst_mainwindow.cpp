/*
 * Drives YMainWindow through start-up, layout loading, backgrounds, locking, keys and X11 details.
 * Each test writes a fresh settings file with settingsFor and its layouts beside it, builds a
 * window, then inspects its state and actions, the log lines that AppTestLog collects and the
 * questions that YScriptedPrompter and YScriptedDialogs answered. Files are written by writeFile
 * under a temporary name and then renamed, so each finished file appears in one step. The settings
 * objects belong to m_settingsOwner, so they outlive each window and are destroyed before the
 * temporary folder. Password prompts are answered from the prompter's queued pairs.
 */
#include "AppTestSupport.h"
#include "GLog.h"
#include "YScriptedDialogs.h"
#include "YDHelper.h"
#include "YDMReceiver.h"
#include "YDisplayControl.h"
#include "YForeignWindowErrorFilter.h"
#include "YMainWindow.h"
#include "YVirtualControl.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QScreen>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace {
// As the tests below show, its one control, named "Window", sits at 100,50, has the states Open
// and Closed and starts Open.
const QByteArray OneControl = appTestLayout("window_hole.ydcf");

void writeFile(const QString &path, const QByteArray &data)
{
    // The data goes to a ".new" file first and then takes the target's name by rename.
    QFile file(path + ".new");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    // QFile::rename does not overwrite an existing file, so the old one is removed first.
    QFile::remove(path);
    QVERIFY(QFile::rename(path + ".new", path));
}

// A rewrite is told by its size and times: pictures that follow each other
// closely differ in size.
QByteArray png(const QColor &colour, int side = 4)
{
    // RGB32 is filled with one colour, so pixel 0,0 shows which picture the window holds.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}
}

// Each test builds its own window; the folder and the settings owner are shared by the whole run.
class TstMainWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Owns the settings, which write their file when they go: before the folder does.
    QObject m_settingsOwner;

    // Builds every file name in this test's temporary folder.
    QString path(const QString &name) const { return m_dir.path() + "/" + name; }

    // A settings file naming the layout, with the receiver on a free port.
    QSettings *settingsFor(const QString &layout, const QString &name = "settings.ini")
    {
        // Removing the earlier file stops values from a previous test from carrying into this one.
        QFile::remove(path(name));
        // Owned by m_settingsOwner, not by the window, so the pointer stays valid after the window
        // is destroyed.
        auto *settings = new QSettings(path(name), QSettings::IniFormat, &m_settingsOwner);
        settings->setValue("Global/ConfigFile", layout);
        settings->setValue("YDM/Listen", true);
        // Port 0 lets the system choose a free port, so parallel runs do not collide;
        // startsLockedWithAControl checks the chosen port is not zero.
        settings->setValue("YDM/ListenPort", 0);
        // The window reads the log settings: keep the test's log.
        settings->setValue("Logging/Path", GLog::path());
        settings->setValue("Logging/Encoding", 2);
        settings->setValue("Logging/DelayedWrite", false);
        settings->setValue("Logging/LogThreadID", false);
        settings->setValue("Logging/FilteringLevel", "3333333333333333");
        return settings;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the user's configuration folder into the test folder, so nothing the window
        // stores there lands in the real one.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
    }

    void startsLockedWithAControl()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        writeFile(path("one.ydcf"), OneControl);
        QSettings *settings = settingsFor(path("one.ydcf"));
        // The settings passed in are what the window reads its layout, receiver and logging from.
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settings);
        QVERIFY(window.isLocked());
        QVERIFY(!window.acceptDrops());
        QVERIFY(window.isFullScreen());
        QCOMPARE(window.displayControls().size(), 1);
        QCOMPARE(window.configFile(), path("one.ydcf"));
        const QStringList lines = log.take();
        // The log lines the window writes while it starts are matched exactly, prefix included.
        QVERIFY(lines.contains("(1-3) Load configuration from " + path("one.ydcf")));
        QVERIFY(lines.contains("(5-3) Configuration file \"" + path("one.ydcf") + "\" read."));
        QVERIFY(lines.contains("(3-3) Initial state: locked."));
        QVERIFY(window.receiver()->serverPort() != 0);
        QCOMPARE(asked(prompter), QStringList());
        // A start without a password in the settings stores the digest of "lomb47", the password
        // later tests type to unlock.
        QCOMPARE(settings->value("Global/Password").toString(), YAppSettings::digestText("lomb47"));
        QCOMPARE(settings->value("Performance/Scrolling").toDouble(), 1.0);
        // Locked: the five editing actions are off, the others stay on.
        QStringList enabled;
        // Records each action in the order actions() returns it, with + for enabled and - for
        // disabled.
        for (QAction *action : window.actions())
            enabled << QString(action->isEnabled() ? "+" : "-") + action->text();
        QCOMPARE(enabled,
                 (QStringList{"+&Lock layout", "-&Add new control", "-Change &background", "-&New configuration",
                              "-&Open other configuration", "-&Setup", "+&About", "+A&bout QT", "+&Quit"}));
    }

    // Both a layout file that is missing and no layout name at all must give an unlocked window
    // with no controls.
    void startsUnlockedWithoutControls_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("missing file") << "missing.ydcf";
        QTest::newRow("no file named") << "";
    }

    void startsUnlockedWithoutControls()
    {
        QFETCH(QString, layout);
        AppTestLog log;
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint,
                           settingsFor(layout.isEmpty() ? layout : path(layout)));
        QVERIFY(!window.isLocked());
        QVERIFY(window.acceptDrops());
        QVERIFY(!window.isPointerHiding());
        // With no layout, the background colour is the window palette's Window colour.
        QCOMPARE(window.config().background().color(), window.palette().color(QPalette::Window));
        QVERIFY(log.take().contains("(3-3) Initial state: unlocked."));
        QCOMPARE(asked(prompter), QStringList());
    }

    // A start changes nothing in the layout file and asks nothing: boxes
    // smaller than a control can be show at the least size, a box without
    // states shows empty and is logged; the file stays byte for byte, even
    // through a lock that follows.
    void startLeavesTheLayoutAlone()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        // A layout from the test data holding the three controls Tiny, Flat and Stateless.
        const QByteArray layout = appTestLayout("untouched_at_start.ydcf");
        writeFile(path("untouched.ydcf"), layout);
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(path("untouched.ydcf")));
        // Waits for the window to be shown, then processes the pending events, so anything the
        // start would ask or change has already happened.
        QTRY_VERIFY(window.isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(asked(prompter), QStringList());
        QVERIFY(window.isLocked());
        QCOMPARE(window.displayControls().size(), 3);
        QStringList sizes;
        for (const YDisplayControl *control : window.displayControls())
            sizes << QStringLiteral("%1 %2x%3")
                         .arg(control->config().name())
                         .arg(control->width())
                         .arg(control->height());
        QCOMPARE(sizes, (QStringList{"Tiny 50x20", "Flat 50x40", "Stateless 120x60"}));
        // Only lines starting "(1-2)" are taken; the single one names the control without states.
        QCOMPARE(log.take("(1-2)"),
                 QStringList{"(1-2) Widget \"Stateless\" has no state: it shows empty until states are added"});
        // A start that resizes nothing in the layout leaves the window unmodified, so locking has
        // nothing to save or ask about.
        QVERIFY(!window.isModified());
        window.lock();
        QCOMPARE(asked(prompter), QStringList());
        QFile file(path("untouched.ydcf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file must still equal the bytes written before the start.
        QCOMPARE(file.readAll(), layout);
    }

    // A layout that cannot be read is reported; the settings keep its name,
    // the window does not, so it is never written over without a question.
    void unreadableLayoutAtStartUp()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        // An XML layout cut off inside a tag, so reading it fails.
        writeFile(path("broken.ydcf"), "<yemra application=\"YemraDisplay\" version=\"1.0\"><box");
        QSettings *settings = settingsFor(path("broken.ydcf"));
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settings);
        // Exactly one critical message appears, offering only Close, which is also its default
        // button.
        QCOMPARE(prompter.calls.size(), 1);
        QVERIFY2(asked(prompter).first().startsWith("critical: Error / Error reading configuration:\n"),
                 qPrintable(asked(prompter).first()));
        QCOMPARE(prompter.calls.first().buttons, QMessageBox::StandardButtons(QMessageBox::Close));
        QCOMPARE(prompter.calls.first().defaultButton, QMessageBox::Close);
        QCOMPARE(log.take("Error reading configuration file: ").size(), 1);
        // The window drops the broken file's name, so a later save cannot write over it; the
        // settings keep the name.
        QVERIFY(window.configFile().isEmpty());
        QCOMPARE(settings->value("Global/ConfigFile").toString(), path("broken.ydcf"));
        QVERIFY(!window.isLocked());

        // Loading another unreadable file later keeps the layout that is shown.
        writeFile(path("one.ydcf"), OneControl);
        // Loading a readable file afterwards shows its one control and stores its name in the
        // settings.
        window.loadConfig(path("one.ydcf"), false);
        QCOMPARE(window.displayControls().size(), 1);
        // A failed load keeps the controls, file name and settings entry of the layout already
        // shown, and adds one question.
        window.loadConfig(path("broken.ydcf"), false);
        QCOMPARE(window.displayControls().size(), 1);
        QCOMPARE(window.configFile(), path("one.ydcf"));
        QCOMPARE(settings->value("Global/ConfigFile").toString(), path("one.ydcf"));
        QCOMPARE(prompter.calls.size(), 2);
        // An empty name clears the layout: no controls and no file name.
        window.loadConfig(QString(), false);
        QCOMPARE(window.displayControls().size(), 0);
        QVERIFY(window.configFile().isEmpty());
    }

    void exampleLayoutLoads()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        // YD_EXAMPLE_LAYOUT is a path supplied to the test at build time.
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint,
                           settingsFor(QStringLiteral(YD_EXAMPLE_LAYOUT)));
        QCOMPARE(asked(prompter), QStringList());
        QCOMPARE(window.displayControls().size(), 8);
        QVERIFY(window.isLocked());
        // None of the window's log lines may contain "internal error" while the example layout
        // loads.
        QCOMPARE(log.take("internal error"), QStringList());
        // `make run` shows it on a 1280x720 virtual screen: every control
        // lies wholly on it, and none covers another.
        const QList<YDisplayControl *> controls = window.displayControls();
        // Compares each control with every earlier one, so each pair is checked once and a failure
        // names both controls.
        for (int i = 0; i < controls.size(); ++i) {
            const QRect box = controls.at(i)->geometry();
            QVERIFY2(QRect(0, 0, 1280, 720).contains(box), qPrintable(controls.at(i)->config().name()));
            for (int j = 0; j < i; ++j)
                QVERIFY2(!box.intersects(controls.at(j)->geometry()),
                         qPrintable(controls.at(i)->config().name() + " / " + controls.at(j)->config().name()));
        }
    }

    // Duplicate names stay in the layout, are reported once each, and the
    // first of them is the one used.
    void duplicateNames()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        QByteArray layout = OneControl;
        // box is the offset of the first control's indented opening tag; the slice runs through
        // "</box>" plus the one byte after it.
        const int box = layout.indexOf("    <box");
        const QByteArray control = layout.mid(box, layout.indexOf("</box>") + 7 - box);
        QByteArray twin = control;
        // The two copies start in Closed instead of Open and are inserted before "</yemra>",
        // giving three controls named "Window".
        twin.replace("default=\"Open\"", "default=\"Closed\"");
        layout.insert(layout.indexOf("</yemra>"), twin + twin);
        // This replaces every state named Open, in all three controls, with Closed, so each
        // control has two states named Closed.
        layout.replace("<state name=\"Open\">", "<state name=\"Closed\">");
        writeFile(path("twins.ydcf"), layout);
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(path("twins.ydcf")));
        // All three controls stay in the loaded config and each gets a display control.
        QCOMPARE(window.config().widgetCount(), 3);
        QCOMPARE(window.displayControls().size(), 3);
        // Lines containing "uplicate" catch both "duplicate" and "Duplicate"; each duplicate is
        // reported once, not once per copy.
        QCOMPARE(log.take("uplicate"),
                 (QStringList{"(1-2) Widget \"Window\": duplicate state name \"Closed\": only the first is used",
                              "(1-2) Duplicate widget name \"Window\": only the first is used"}));
        // Both states named Closed remain in the first control's config.
        QCOMPARE(window.displayControls().first()->config().stateCount(), 2);
    }

    // A port that is taken is reported in the log at start-up.
    void listenErrorIsLogged()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        QTcpServer taken;
        // Listens on a port the system picks; the window is then told to listen on that same port,
        // which is taken.
        QVERIFY(taken.listen(QHostAddress::Any));
        QSettings *settings = settingsFor(QString());
        settings->setValue("YDM/ListenPort", taken.serverPort());
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settings);
        // Exactly one line starting "(4-1) " must report the failed listen.
        QCOMPARE(log.take().filter(QRegularExpression("^\\(4-1\\) ")).size(), 1);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("ignored");
        // Modifier, lock, compose and dead keys must be ignored: not accepted, not logged and not
        // emitted as a trigger.
        for (int key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Meta, Qt::Key_Alt, Qt::Key_AltGr, Qt::Key_CapsLock,
                        Qt::Key_NumLock, Qt::Key_ScrollLock, Qt::Key_Multi_key, Qt::Key_Dead_Grave, Qt::Key_Dead_Horn})
            QTest::addRow("ignored %x", key) << key << int(Qt::NoModifier) << true;
        QTest::newRow("A") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
        QTest::newRow("Shift+A") << int(Qt::Key_A) << int(Qt::ShiftModifier) << false;
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << false;
        // Ordinary keys, including shifted and keypad ones, are accepted, logged and emitted once.
        QTest::newRow("keypad 1") << int(Qt::Key_1) << int(Qt::KeypadModifier) << false;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, ignored);
        AppTestLog log;
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(QString()));
        // Drops the start-up lines, so only lines caused by the key press are taken below.
        log.take();
        QSignalSpy triggers(&window, &YMainWindow::keyTrigger);
        // An event without text; the expected text comes from YDHelper::keyText, as the window
        // computes it.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QApplication::sendEvent(&window, &press);
        // An accepted event means the window handled the key; an ignored one leaves it for others.
        QCOMPARE(press.isAccepted(), !ignored);
        const QStringList lines = log.take("Key pressed: ");
        if (ignored) {
            QCOMPARE(lines, QStringList());
            QCOMPARE(triggers.count(), 0);
        } else {
            const QString text = YDHelper::keyText(&press);
            QCOMPARE(lines, QStringList{"(2-3) Key pressed: " + text});
            QCOMPARE(triggers.count(), 1);
            // The signal's first argument is the same text as the one logged.
            QCOMPARE(triggers.first().first().toString(), text);
        }
    }

    // Key texts and YDM pairs reach the state widgets of every control.
    void triggersSwitchStates()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        writeFile(path("one.ydcf"), OneControl);
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(path("one.ydcf")));
        YDisplayControl *box = window.displayControls().first();
        QCOMPARE(box->currentState(), QString("Open"));
        // The key carries the text "g"; pressing it switches the control from Open to Closed.
        QKeyEvent g(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, "g");
        QApplication::sendEvent(&window, &g);
        QCOMPARE(box->currentState(), QString("Closed"));
        // A pair from the receiver's output signal switches the same control back to Open.
        emit window.receiver()->output(3, 1);
        QCOMPARE(box->currentState(), QString("Open"));
    }

    // A hole leaves out its inner rectangle, centred on the control.
    void holesLeaveTheBackgroundOut()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        writeFile(path("one.ydcf"), OneControl);
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(path("one.ydcf")));
        // A size larger than the control's position plus its size, so the hole lies wholly inside
        // the window.
        window.resize(640, 480);
        YDisplayControl *box = window.displayControls().first();
        const QRect inner = box->currentStateControl()->innerRect();
        // In state Open the control is 200x100 at 100,50 and its inner rectangle is 188x88.
        QCOMPARE(inner.size(), QSize(188, 88));
        // Centring gives offsets (200-188)/2 = 6 and (100-88)/2 = 6, so the hole is 188x88 at
        // 106,56.
        QRect hole(QPoint(100 + (200 - 188) / 2, 50 + (100 - 88) / 2), inner.size());
        QCOMPARE(window.backgroundRegion(), QRegion(window.rect()) - hole);
        box->changeState("Closed");
        // In state Closed the control leaves no hole, so the whole window is background.
        QCOMPARE(window.backgroundRegion(), QRegion(window.rect()));
    }

    // Start-up, opening a layout and a new layout put a layout into the
    // window the same way: an opened layout shows its background picture as
    // it does at start, and a new layout drops it for the palette's colour.
    void layoutsLoadOneWay()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        writeFile(path("back.png"), png(Qt::red));
        // A layout with a red background picture and one control, built inline so the picture's
        // absolute path can be placed into it.
        writeFile(path("pictured.ydcf"),
                  "<yemra application=\"YemraDisplay\" version=\"1.0\"><background color=\"#102040\" alpha=\"0xff\">"
                  "<image type=\"static\" layout=\"scaled\" url=\""
                      + path("back.png").toUtf8()
                      + "\"/></background><box name=\"One\" left=\"10\" top=\"10\" width=\"50\" height=\"50\" "
                        "default=\"S\"><state name=\"S\"/></box></yemra>");
        const Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
        YMainWindow started(nullptr, flags, settingsFor(path("pictured.ydcf")));
        QCOMPARE(started.backgroundFile(), path("back.png"));
        QCOMPARE(started.backgroundImage().pixelColor(0, 0), QColor(Qt::red));

        // A second settings file keeps this window from sharing the first window's settings.
        YMainWindow window(nullptr, flags, settingsFor(QString(), "empty.ini"));
        // Answers the file dialog by selecting the pictured layout and accepting, as a user would.
        prompter.onExec = [&](QDialog *dialog) {
            qobject_cast<QFileDialog *>(dialog)->selectFile(path("pictured.ydcf"));
            return int(QDialog::Accepted);
        };
        window.openConfig();
        QCOMPARE(window.displayControls().size(), 1);
        // Opening a layout must give the same background as starting with it.
        QCOMPARE(window.config().background(), started.config().background());
        QCOMPARE(window.backgroundFile(), path("back.png"));
        QCOMPARE(window.backgroundImage().pixelColor(0, 0), QColor(Qt::red));

        // A new layout empties the controls and drops the picture; the colour falls back to the
        // palette's Window colour.
        window.newConfig();
        QVERIFY(window.displayControls().isEmpty());
        QVERIFY(window.backgroundFile().isEmpty());
        QVERIFY(window.backgroundImage().isNull());
        QCOMPARE(window.config().background().color(), QApplication::palette().color(QPalette::Window));
    }

    void backgroundFollowsItsFile()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        writeFile(path("back.png"), png(Qt::red));
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(QString()));
        // A background without a path is applied first, so the picture path that follows is a
        // change the window must take up.
        window.applyBackground(YImageConfig(YImageConfig::Static, YImageConfig::Scaled));
        YImageConfig picture(YImageConfig::Static, YImageConfig::Scaled);
        picture.setPath(path("back.png"));
        window.applyBackground(picture);
        QCOMPARE(window.backgroundImage().pixelColor(0, 0), QColor(Qt::red));
        // Applying a picture starts a file watch, which is logged with the file's path.
        QVERIFY(log.take().contains("(5-3) Start watching background file \"" + path("back.png") + "\""));

        QFile::remove(path("back.png"));
        // The file watch reacts in its own time, so each step waits up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(window.backgroundImage().isNull(), 10000);
        writeFile(path("back.png"), png(Qt::blue));
        QTRY_COMPARE_WITH_TIMEOUT(window.backgroundImage().pixelColor(0, 0), QColor(Qt::blue), 10000);
        // A 5x5 picture, so this rewrite differs in size from the 4x4 one before it.
        writeFile(path("back.png"), png(Qt::green, 5));
        QTRY_COMPARE_WITH_TIMEOUT(window.backgroundImage().pixelColor(0, 0), QColor(Qt::green), 10000);

        // A two-line fetch error gives two lines and blanks the picture.
        emit window.findChild<YDataFetcher *>()->error(path("back.png"), "first\nsecond", YDataFetcher::Unavailable);
        QCOMPARE(log.take("Error fetching"),
                 (QStringList{"(5-1) Error fetching \"" + path("back.png") + "\": first",
                              "(5-1) Error fetching \"" + path("back.png") + "\": second"}));
        QVERIFY(window.backgroundImage().isNull());

        // A default image config clears the picture, its file and any reference file.
        window.applyBackground(YImageConfig());
        QVERIFY(window.backgroundFile().isEmpty());
        QVERIFY(window.backgroundReferenceFile().isEmpty());
        QVERIFY(window.backgroundImage().isNull());
    }

    void backgroundThroughAReference()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        writeFile(path("one.png"), png(Qt::red));
        writeFile(path("two.png"), png(Qt::blue));
        // The reference file names the picture on its first line; the second line is ignored.
        writeFile(path("back.ref"), path("one.png").toUtf8() + "\nignored\n");
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(QString()));
        YImageConfig reference(YImageConfig::Reference, YImageConfig::Centered);
        reference.setPath(path("back.ref"));
        window.applyBackground(reference);
        QCOMPARE(window.backgroundFile(), path("one.png"));
        QCOMPARE(window.backgroundImage().pixelColor(0, 0), QColor(Qt::red));

        // Rewriting the reference moves the window to the picture it now names and stops the watch
        // on the old one.
        writeFile(path("back.ref"), path("two.png").toUtf8() + "\n");
        QTRY_COMPARE_WITH_TIMEOUT(window.backgroundFile(), path("two.png"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(window.backgroundImage().pixelColor(0, 0), QColor(Qt::blue), 10000);
        QVERIFY(log.take().contains("(5-3) Stop watching background file \"" + path("one.png") + "\""));

        // The reference removed: the picture goes and is no longer watched.
        QFile::remove(path("back.ref"));
        QTRY_VERIFY_WITH_TIMEOUT(window.backgroundFile().isEmpty(), 10000);
        QVERIFY(window.backgroundImage().isNull());

        // A static picture after a reference stops following the reference.
        writeFile(path("back.ref"), path("one.png").toUtf8() + "\n");
        window.applyBackground(reference);
        QTRY_COMPARE_WITH_TIMEOUT(window.backgroundFile(), path("one.png"), 10000);
        // A static picture replaces the reference, and the window stops watching the reference
        // file.
        YImageConfig picture(YImageConfig::Static, YImageConfig::Tiled);
        picture.setPath(path("two.png"));
        window.applyBackground(picture);
        QVERIFY(window.backgroundReferenceFile().isEmpty());
        QVERIFY(log.take().contains("(5-3) Stop watching background reference file \"" + path("back.ref") + "\""));
        writeFile(path("back.ref"), path("one.png").toUtf8() + "\n");
        // After 200 ms a rewritten reference must still have no effect: the background stays
        // two.png.
        QTest::qWait(200);
        QCOMPARE(window.backgroundFile(), path("two.png"));
    }

    void changeBackground()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        YBackgroundConfig background;
        background.setColor(QColor(1, 2, 3));
        YScriptedDialogs dialogs;
        // The scripted dialog sets the background to colour 1,2,3 and accepts.
        dialogs.background = [&](YBackgroundConfig &edited) {
            edited = background;
            return true;
        };
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(QString()));
        QVERIFY(!window.isModified());
        window.changeBackground();
        QCOMPARE(dialogs.calls.size(), 1);
        QCOMPARE(window.config().background().color(), QColor(1, 2, 3));
        QVERIFY(window.isModified());
        QCOMPARE(log.take("Application background changed").size(), 1);
        // The second call yields the same colour, so nothing changes and nothing is logged.
        window.changeBackground();
        QCOMPARE(log.take("Application background changed").size(), 0);
    }

    // Only the display's own blank cursor is ever taken back.
    void pointerHiding()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        writeFile(path("one.ydcf"), OneControl);
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(path("one.ydcf")));
        QVERIFY(window.isPointerHiding());
        // Hiding sets a blank override cursor; showing removes it, so no override is left.
        window.hidePointer();
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
        window.showPointer();
        QVERIFY(!QApplication::overrideCursor());

        // An override cursor set by someone else survives hide, show and turning hiding off.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        window.hidePointer();
        window.showPointer();
        window.setPointerHiding(false);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QApplication::restoreOverrideCursor();

        // Moving over a control shows the pointer and records the position.
        window.setPointerHiding(true);
        window.hidePointer();
        YDisplayControl *box = window.displayControls().first();
        // Position 5,6 inside the control, which sits at 100,50, is 105,56 in the window.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 6), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(window.lastMousePosition(), QPoint(105, 56));
    }

    void unlockAsksForThePassword()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        writeFile(path("one.ydcf"), OneControl);
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(path("one.ydcf")));
        log.take();
        // Each queued pair is one typed answer and whether the dialog was accepted.
        prompter.textAnswers << qMakePair(QString("wrong"), true);
        // Triggering the lock action while locked asks for the password; a wrong one leaves the
        // window locked and shows an error.
        window.lockAction()->trigger();
        QVERIFY(window.isLocked());
        QCOMPARE(asked(prompter),
                 (QStringList{"getText: Enter Password / Password:", "critical: Password error / Wrong password"}));
        QCOMPARE(prompter.calls.first().echo, QLineEdit::Password);
        QVERIFY(log.take().contains("(2-2) Wrong password to unlock display"));
        prompter.calls.clear();
        // A trigger with no answer queued leaves the window locked.
        window.lockAction()->trigger();
        QVERIFY(window.isLocked());
        prompter.textAnswers << qMakePair(QString("lomb47"), true);
        // The right password unlocks the window and turns pointer hiding off.
        window.lockAction()->trigger();
        QVERIFY(!window.isLocked());
        QVERIFY(!window.isPointerHiding());
        QVERIFY(log.take().contains("(3-3) Display unlocked"));
        // Triggering again while unlocked locks without asking anything.
        window.lockAction()->trigger();
        QVERIFY(window.isLocked());
        QVERIFY(log.take().contains("(3-3) Display locked"));
    }

    // Locked and on top the window is the keyboard grabber, also while it
    // is inactive; a dialog runs without the grab and gets it back after.
    // Unlocked, or locked without "StayOnTop", it grabs nothing.
    void keyboardGrabFollowsLockAndStayOnTop_data()
    {
        QTest::addColumn<bool>("stayOnTop");
        QTest::newRow("on top") << true;
        QTest::newRow("not on top") << false;
    }

    void keyboardGrabFollowsLockAndStayOnTop()
    {
        QFETCH(bool, stayOnTop);
        AppTestLog log;
        // A prompter that records the keyboard grabber at the moment the password is asked.
        struct GrabWatchingPrompter : YScriptedPrompter
        {
            QList<QWidget *> grabbers;
            QString getText(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode mode,
                            const QString &text, bool *ok) override
            {
                grabbers << QWidget::keyboardGrabber();
                return YScriptedPrompter::getText(parent, title, label, mode, text, ok);
            }
        } prompter;
        writeFile(path("one.ydcf"), OneControl);
        QSettings *settings = settingsFor(path("one.ydcf"));
        settings->setValue("Global/StayOnTop", stayOnTop);
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settings);
        // Only a locked window that stays on top is expected to hold the grab.
        QWidget *const lockedGrabber = stayOnTop ? &window : nullptr;
        QVERIFY(window.isLocked());
        QCOMPARE(QWidget::keyboardGrabber(), lockedGrabber);

        prompter.textAnswers << qMakePair(QString("wrong"), true);
        window.lockAction()->trigger();
        QVERIFY(window.isLocked());
        // While the dialog runs nobody holds the grab, so the typed password reaches the dialog.
        QCOMPARE(prompter.grabbers, QList<QWidget *>{nullptr});
        QCOMPARE(QWidget::keyboardGrabber(), lockedGrabber);

        prompter.textAnswers << qMakePair(QString("lomb47"), true);
        window.lockAction()->trigger();
        QVERIFY(!window.isLocked());
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);
        // Unlocked, asking to grab again still grabs nothing.
        window.reGrabKeyboard();
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);

        window.lockAction()->trigger();
        QVERIFY(window.isLocked());
        QCOMPARE(QWidget::keyboardGrabber(), lockedGrabber);
    }

    // Only a BadWindow of a coordinate translation about a window that is
    // not the program's own is dropped.
    void foreignWindowErrors_data()
    {
        QTest::addColumn<int>("responseType");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<int>("majorCode");
        QTest::addColumn<bool>("ownWindow");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("frame gone") << 0 << int(XCB_WINDOW) << int(XCB_TRANSLATE_COORDINATES) << false << true;
        QTest::newRow("own window") << 0 << int(XCB_WINDOW) << int(XCB_TRANSLATE_COORDINATES) << true << false;
        QTest::newRow("other request") << 0 << int(XCB_WINDOW) << int(XCB_GET_GEOMETRY) << false << false;
        QTest::newRow("other error") << 0 << int(XCB_DRAWABLE) << int(XCB_TRANSLATE_COORDINATES) << false << false;
        QTest::newRow("an event") << int(XCB_EXPOSE) << int(XCB_WINDOW) << int(XCB_TRANSLATE_COORDINATES) << false
                                  << false;
    }

    void foreignWindowErrors()
    {
        QFETCH(int, responseType);
        QFETCH(int, errorCode);
        QFETCH(int, majorCode);
        QFETCH(bool, ownWindow);
        QWidget own;
        own.show();
        // Starts from a zeroed error; response type 0 marks an X error, while XCB_EXPOSE makes it
        // an event.
        xcb_generic_error_t error = {};
        error.response_type = quint8(responseType);
        error.error_code = quint8(errorCode);
        error.major_code = quint8(majorCode);
        // Adding 1000 to the test window's id gives an id meant to name a window that is not this
        // program's.
        error.resource_id = ownWindow ? quint32(own.winId()) : quint32(own.winId()) + 1000;
        YForeignWindowErrorFilter filter;
        long result = 0;
        // QTEST compares the filter's answer with the row's "dropped" column.
        QTEST(filter.nativeEventFilter("xcb_generic_event_t", &error, &result), "dropped");
        // Messages of any other event type are passed on untouched.
        QVERIFY(!filter.nativeEventFilter("windows_generic_MSG", &error, &result));
    }

    // Keys that come through the grab while another program's window is
    // active pass no shortcut map: the window triggers its enabled actions
    // itself, and a disabled action's key is an ordinary trigger key.
    void shortcutsThroughTheGrab()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        writeFile(path("one.ydcf"), OneControl);
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settingsFor(path("one.ydcf")));
        // The window is not the active one, so its shortcut map does not run and the window must
        // handle Ctrl+L itself.
        QVERIFY(!window.isActiveWindow());
        log.take();
        QSignalSpy triggers(&window, &YMainWindow::keyTrigger);
        prompter.textAnswers << qMakePair(QString("wrong"), true);
        QKeyEvent lock(QEvent::KeyPress, Qt::Key_L, Qt::ControlModifier);
        QApplication::sendEvent(&window, &lock);
        // The lock shortcut is consumed: it asks for the password and emits no trigger and no key
        // log line.
        QVERIFY(lock.isAccepted());
        QCOMPARE(asked(prompter),
                 (QStringList{"getText: Enter Password / Password:", "critical: Password error / Wrong password"}));
        QCOMPARE(triggers.count(), 0);
        QCOMPARE(log.take("Key pressed: "), QStringList());

        // Ctrl+A adds a control only when unlocked; while locked its action is disabled, so the
        // key is logged and emitted as "Ctrl+A".
        QKeyEvent add(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(&window, &add);
        QCOMPARE(triggers.count(), 1);
        QCOMPARE(log.take("Key pressed: "), QStringList{"(2-3) Key pressed: Ctrl+A"});
    }

    // A video makes its control native, and the window with it. Changing the
    // stay-on-top hint must keep the window as it is: hidden and shown again,
    // the X window would be re-created without the control's native window.
    void stayOnTopKeepsTheNativeWindow_data()
    {
        QTest::addColumn<bool>("stayOnTop");
        QTest::newRow("on top") << true;
        QTest::newRow("not on top") << false;
    }

    void stayOnTopKeepsTheNativeWindow()
    {
        QFETCH(bool, stayOnTop);
        AppTestLog log;
        YScriptedPrompter prompter;
        writeFile(path("one.ydcf"), OneControl);
        QSettings *settings = settingsFor(path("one.ydcf"));
        settings->setValue("Global/StayOnTop", stayOnTop);
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settings);
        QCOMPARE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), stayOnTop);
        // Asking the control for its window id makes it native, as a video would.
        window.displayControls().first()->winId();
        QWindow *handle = window.windowHandle();
        QVERIFY(handle);
        QCOMPARE(handle->flags().testFlag(Qt::WindowStaysOnTopHint), stayOnTop);

        // Counts Hide events on the window without stopping them.
        struct HideCounter : QObject
        {
            int hides = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                hides += event->type() == QEvent::Hide;
                return false;
            }
        } counter;
        window.installEventFilter(&counter);
        prompter.textAnswers << qMakePair(QString("lomb47"), true);
        window.lockAction()->trigger();
        QVERIFY(!window.isLocked());
        // Unlocked, the window drops the stay-on-top hint from both the widget and its QWindow.
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!handle->flags().testFlag(Qt::WindowStaysOnTopHint));
        window.lockAction()->trigger();
        QVERIFY(window.isLocked());
        QCOMPARE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), stayOnTop);
        QCOMPARE(handle->flags().testFlag(Qt::WindowStaysOnTopHint), stayOnTop);
        // The same QWindow and no Hide event show that the window was never re-created.
        QCOMPARE(window.windowHandle(), handle);
        QCOMPARE(counter.hides, 0);
        QVERIFY(window.isFullScreen());
        window.removeEventFilter(&counter);
    }

    void screensAndLanguage()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        QSettings *settings = settingsFor(QString());
        // With Global/Desktop set to 5, moveToDesktop leaves the window at the primary screen's
        // geometry.
        settings->setValue("Global/Desktop", 5);
        YMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint, settings);
        const QRect before = window.geometry();
        window.moveToDesktop();
        QCOMPARE(window.geometry(), before);
        QCOMPARE(window.geometry(), QGuiApplication::primaryScreen()->geometry());

        // The text is changed so that the language change visibly restores the action's own text.
        window.lockAction()->setText("changed");
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(&window, &change);
        QCOMPARE(window.lockAction()->text(), QString("&Lock layout"));
        QVERIFY(log.take().contains("(2-3) Language changed"));
    }
};

// Runs under a QApplication, since the tests create widgets.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
