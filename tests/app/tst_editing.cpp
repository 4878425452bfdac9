/*
 * Drives YMainWindow through the editing a user does: unlocking with a password, the setup dialog,
 * the autostart entry, saving and its failures, menus, renaming and deleting, adding controls and
 * states, and quitting. Each test makes a fresh settings file in a temporary folder through
 * settingsFor, and XDG_CONFIG_HOME points into the same folder, so the autostart store writes
 * beneath it as well. YScriptedPrompter answers each prompt and dialog from answers queued in
 * order and records what was asked; YScriptedDialogs answers the editors for texts and
 * backgrounds. Most tests start from a copy of the two-control layout, which holds controls
 * "First" and "Second".
 */
#include "AppTestSupport.h"
#include "GLog.h"
#include "YAppSettings.h"
#include "YDMReceiver.h"
#include "YDesktopAutostart.h"
#include "YDisplayControl.h"
#include "YFullDisk.h"
#include "YIniFormat.h"
#include "YMainWindow.h"
#include "YPerformanceSettings.h"
#include "YRestartEntry.h"
#include "YScriptedDialogs.h"
#include "YSetupValues.h"
#include "YStickyMenu.h"
#include "YTextControl.h"
#include "YVUMeterControl.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QTest>

#include <unistd.h>

namespace {
// The two-control layout's bytes, written out as the starting layout and compared with the file
// after failed saves.
const QByteArray TwoControls = appTestLayout("two_controls.ydcf");

// A frameless top-level window, as used for every window under test.
const Qt::WindowFlags Flags = Qt::Window | Qt::FramelessWindowHint;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // An unreadable file yields a marker text rather than empty bytes, so a comparison fails with
    // an output that says why.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    // Separators are listed as "-", so menu layouts compare as plain string lists.
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Copies the window's current setup into YSetupValues, so a test can change one field and apply
// the rest unchanged.
YSetupValues valuesOf(const YMainWindow &window)
{
    const YAppSettings &current = window.values();
    YSetupValues values;
    values.autoStart = current.autoStart;
    values.configFile = window.configFile();
    values.stickSize = current.stickSize;
    values.stickyMenus = current.stickyMenus;
    values.stayOnTop = current.stayOnTop;
    values.display = current.desktop;
    values.scrolling = current.scrolling;
    values.listen = current.listen;
    values.listenPort = current.listenPort;
    values.connectRemote = current.connectRemote;
    values.remoteAddresses = current.remoteAddresses;
    values.remotePorts = current.remotePorts;
    return values;
}
}

class TstEditing : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Owns the settings, which write their file when they go: before the folder does.
    QObject m_settingsOwner;

    // Every file of a test lives in the temporary folder.
    QString path(const QString &name) const { return m_dir.path() + "/" + name; }

    QSettings *settingsFor(const QString &layout)
    {
        // Removing the old file makes each test start from settings that hold only what is set
        // here.
        QFile::remove(path("settings.ini"));
        // Owned by m_settingsOwner, the settings outlive the windows that use them and are
        // destroyed before the temporary folder.
        auto *settings = new QSettings(path("settings.ini"), QSettings::IniFormat, &m_settingsOwner);
        settings->setValue("Global/ConfigFile", layout);
        settings->setValue("YDM/Listen", false);
        // The log path and filtering level are set so that the window logs what the tests read
        // back.
        settings->setValue("Logging/Path", GLog::path());
        settings->setValue("Logging/FilteringLevel", "3333333333333333");
        return settings;
    }

    void writeLayout(const QString &name)
    {
        QFile file(path(name));
        // Truncate replaces a layout left by an earlier test under the same name.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(TwoControls);
    }

    static YDisplayControl *control(const YMainWindow &window, const QString &name)
    {
        // Returns the first control with that name in the window's list, or nullptr when none has
        // it.
        for (YDisplayControl *c : window.displayControls()) {
            if (c->config().name() == name)
                return c;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Sends the autostart store's files under the temporary folder instead of the user's own
        // configuration.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
    }

    void unlock_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("unlocked");
        // Rows: the password the window accepts, a wrong one, and a dialog cancelled with an empty
        // answer.
        QTest::newRow("right") << "lomb47" << true << true;
        QTest::newRow("wrong") << "lomb48" << true << false;
        QTest::newRow("cancelled") << "" << false << false;
    }

    void unlock()
    {
        QFETCH(QString, password);
        QFETCH(bool, ok);
        QFETCH(bool, unlocked);
        writeLayout("two.ydcf");
        AppTestLog log;
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Flags, settingsFor(path("two.ydcf")));
        // A window loaded from a layout starts locked.
        QVERIFY(window.isLocked());
        // Discards what start-up logged, so only the unlock lines are read below.
        log.take();
        // The pair is the text typed and whether the dialog was accepted.
        prompter.textAnswers << qMakePair(password, ok);
        window.lockAction()->trigger();
        QCOMPARE(!window.isLocked(), unlocked);
        QCOMPARE(prompter.calls.first().kind, QString("getText"));
        // The password is asked with password echo, so typed characters are not shown.
        QCOMPARE(prompter.calls.first().echo, QLineEdit::Password);
        const QStringList lines = log.take();
        for (YDisplayControl *c : window.displayControls())
            QCOMPARE(c->isEditMode(), unlocked);
        if (unlocked) {
            QCOMPARE(asked(prompter), QStringList{"getText: Enter Password / Password:"});
            QVERIFY(lines.contains("(3-3) Display unlocked"));
            QVERIFY(window.acceptDrops());
            QVERIFY(!window.isPointerHiding());
            // Running pending deferred deletions first makes sure only the size grips still in use
            // are counted; the first control then has four.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(window.displayControls().first()->findChildren<QSizeGrip *>().size(), 4);
        } else {
            QCOMPARE(asked(prompter),
                     (QStringList{"getText: Enter Password / Password:", "critical: Password error / Wrong password"}));
            // A wrong password is reported to the user and logged, and the display logs that it
            // stays locked.
            QVERIFY(lines.contains("(2-2) Wrong password to unlock display"));
            QVERIFY(lines.contains("(3-3) Display locked"));
            QVERIFY(!window.acceptDrops());
        }
    }

    // Passwords outside Latin-1 are told apart; one whose digest text would
    // be empty is refused and the old one kept.
    void passwordDigests()
    {
        QVERIFY(YAppSettings::digestText(QString::fromUtf8("пароль"))
                != YAppSettings::digestText(QString::fromUtf8("парол?")));
        QVERIFY(YAppSettings::digestText(QString::fromUtf8("пароль"))
                != YAppSettings::digestText(QString::fromUtf8("ключ")));
        // Latin-1 text is hashed as its Latin-1 bytes.
        QCOMPARE(YAppSettings::digestText(QString::fromLatin1("\xe9t\xe9")),
                 QString::fromLatin1(QCryptographicHash::hash("\xe9t\xe9", QCryptographicHash::Md5))
                     .section(QChar(0), 0, 0));
        // Find a password whose digest starts with a zero byte.
        QString empty;
        // Tries "0", "1", "2" and so on until a password's digest text comes out empty.
        for (int i = 0; empty.isEmpty(); ++i) {
            if (YAppSettings::digestText(QString::number(i)).isEmpty())
                empty = QString::number(i);
        }
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Flags, settingsFor(QString()));
        YSetupValues values = valuesOf(window);
        values.password = empty;
        // The password whose digest would be empty is refused: the digest stays the one the window
        // started with, and one prompt tells the user.
        window.applySetup(values);
        QCOMPARE(window.values().passwordDigest, YAppSettings::digestText("lomb47"));
        QCOMPARE(asked(prompter).size(), 1);
        // An ordinary password does replace the digest.
        values.password = "new one";
        window.applySetup(values);
        QCOMPARE(window.values().passwordDigest, YAppSettings::digestText("new one"));
    }

    // The setup dialog opens on the window's values; only an accepted dialog
    // changes and stores them, the log settings included.
    void setupDialogAppliesWhenAccepted()
    {
        QSettings *settings = settingsFor(QString());
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Flags, settings);
        // The log level is global, so it is saved here and restored at the end.
        const quint32 level = GLog::level();
        int opened = 0;
        int shownStick = -1;
        // Runs for each setup dialog: it records the stick size shown, edits several fields, and
        // rejects the first dialog but accepts the second.
        prompter.onExec = [&](QDialog *dialog) {
            ++opened;
            auto *stick = dialog->findChild<QSpinBox *>("spinBoxSticky");
            shownStick = stick->value();
            stick->setValue(17);
            dialog->findChild<QLineEdit *>("lineEditAddress2")->setText("10.1.2.3");
            dialog->findChild<QSpinBox *>("spinBoxConnectPort2")->setValue(4711);
            dialog->findChild<QLineEdit *>("lineEditListenAddress")->setText("127.0.0.1");
            dialog->findChild<QComboBox *>("comboBoxLevel")->setCurrentIndex(3);
            return opened == 1 ? int(QDialog::Rejected) : int(QDialog::Accepted);
        };
        window.setup();
        // The dialog showed the window's stick size of 5, and the rejected dialog changed neither
        // it nor the log level.
        QCOMPARE(shownStick, 5);
        QCOMPARE(window.values().stickSize, 5);
        QCOMPARE(GLog::level(), level);
        window.setup();
        // The accepted dialog applies the stick size and stores it in the settings.
        QCOMPARE(window.values().stickSize, 17);
        QCOMPARE(settings->value("Global/StickSize").toInt(), 17);
        // Only the second address line was filled, and the remote lists hold just that address
        // with its port.
        QCOMPARE(window.values().remoteAddresses, QStringList{"10.1.2.3"});
        QCOMPARE(window.values().remotePorts, QList<quint16>{4711});
        // The listen address reaches both the settings and the running receiver.
        QCOMPARE(settings->value("YDM/ListenAddress").toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(window.receiver()->listenAddress(), QStringLiteral("127.0.0.1"));
        // The level chosen in the dialog's combo box becomes the log level at once.
        QCOMPARE(GLog::level(), quint32(0xFFFFFFFF));
        GLog::setLevel(level);
    }

    // The stored scrolling factor reaches the scrolling texts at start-up,
    // and a new one from the setup at once.
    void scrollingFactorReachesTheTexts()
    {
        QSettings *settings = settingsFor(QString());
        // The stored factor differs from the global value set just below, so reading 4.0 after
        // start-up shows that it came from the settings.
        settings->setValue("Performance/Scrolling", 4.0);
        YPerformanceSettings::setScrollingFactor(1.0);
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Flags, settings);
        QCOMPARE(YPerformanceSettings::scrollingFactor(), 4.0);
        // Spies on the global notifier to count how often a new factor is announced.
        QSignalSpy changes(YPerformanceSettings::notifier(), &YPerformanceSettings::scrollingFactorChanged);
        YSetupValues values = valuesOf(window);
        values.scrolling = 2.5;
        window.applySetup(values);
        QCOMPARE(YPerformanceSettings::scrollingFactor(), 2.5);
        // Applying the setup announces the new factor once and stores it.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(settings->value("Performance/Scrolling").toDouble(), 2.5);
        // The factor is process-wide, so it is set back for the tests that follow.
        YPerformanceSettings::setScrollingFactor(1.0);
    }

    // A layout that failed to load at start-up keeps its name through the
    // setup; a name the user enters is taken.
    void setupKeepsTheNameOfALayoutThatFailedToLoad()
    {
        QFile broken(path("broken.ydcf"));
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A layout cut off inside a tag cannot be read, so loading it at start-up fails.
        broken.write("<yemra application=\"YemraDisplay\" version=\"1.0\"><box");
        broken.close();
        QSettings *settings = settingsFor(path("broken.ydcf"));
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Flags, settings);
        // After the failed load the window has no layout file of its own.
        QVERIFY(window.configFile().isEmpty());
        QString shown;
        QString typed;
        // Records the file name the setup dialog shows and, once a name has been set in typed,
        // enters that name before accepting.
        prompter.onExec = [&](QDialog *dialog) {
            auto *file = dialog->findChild<QLineEdit *>("lineEditConfigFile");
            shown = file->text();
            if (!typed.isNull())
                file->setText(typed);
            return int(QDialog::Accepted);
        };
        window.setup();
        // The setup showed the failed file's name and kept it in the settings.
        QCOMPARE(shown, path("broken.ydcf"));
        QCOMPARE(settings->value("Global/ConfigFile").toString(), path("broken.ydcf"));
        // Still nothing is saved over the unreadable file without a question.
        QVERIFY(window.configFile().isEmpty());

        // A name the user enters in the setup becomes both the stored and the window's layout
        // file.
        typed = path("other.ydcf");
        window.setup();
        QCOMPARE(settings->value("Global/ConfigFile").toString(), path("other.ydcf"));
        QCOMPARE(window.configFile(), path("other.ydcf"));
    }

    // Without a session manager the autostart entry still follows the
    // setting: written at start-up while it says "Always", written or removed
    // when the setup changes it.
    void autoStartEntryFollowsTheSetting()
    {
        QSettings *settings = settingsFor(QString());
        settings->setValue("Global/AutoStart", 2);
        YDesktopAutostart store;
        // The entry's name is derived from the settings object.
        const QString entry = YRestartEntry::name(settings);
        // Removing an entry left by an earlier run makes its presence below prove that the window
        // wrote it.
        store.remove(YAutostartStore::Run, entry);
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Flags, settings);
        QVERIFY(store.contains(YAutostartStore::Run, entry));
        QFile file(store.fileName(YAutostartStore::Run, entry));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The entry written names the settings file, so a restart reads the same settings.
        QVERIFY(QString::fromUtf8(file.readAll()).contains(path("settings.ini")));
        file.close();

        YSetupValues values = valuesOf(window);
        // Each applied value writes or removes the entry as checked after it, and the last one
        // leaves no entry of either kind and stores 0.
        values.autoStart = 3;
        window.applySetup(values);
        QVERIFY(!store.contains(YAutostartStore::Run, entry));
        values.autoStart = 1;
        window.applySetup(values);
        QVERIFY(store.contains(YAutostartStore::Run, entry));
        values.autoStart = 0;
        window.applySetup(values);
        QVERIFY(!store.contains(YAutostartStore::Run, entry));
        QVERIFY(!store.contains(YAutostartStore::RunOnce, entry));
        QCOMPARE(settings->value("Global/AutoStart").toInt(), 0);
    }

    void saveFailures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("logLines");
        QTest::addColumn<QStringList>("boxes");
        // Rows: a missing folder, a read-only folder, a path that is a folder, no file name, and a
        // name too long to create. Each row gives the start of every save log line and of every
        // prompt expected.
        const QString missing = path("nowhere/layout.ydcf");
        QTest::newRow("missing folder") << missing
                                        << QStringList{"(5-1) Cannot save config: folder \"" + path("nowhere")
                                                       + "\" does not exist or is read only"}
                                        << QStringList{"critical: Invalid folder / The folder \"" + path("nowhere")
                                                           + "\" does not exist or is not writable",
                                                       "exec: Select configuration file / ",
                                                       "critical: No file / No file selected"};
        QTest::newRow("read-only folder")
            << path("readonly/layout.ydcf")
            << QStringList{"(5-1) Cannot save config: folder \"" + path("readonly")
                           + "\" does not exist or is read only"}
            << QStringList{"critical: Invalid folder / The folder \"" + path("readonly")
                               + "\" does not exist or is not writable",
                           "exec: Select configuration file / ", "critical: No file / No file selected"};
        // A folder given as the file goes straight to the file dialog, with no log line.
        QTest::newRow("directory") << path("folder") << QStringList()
                                   << QStringList{"exec: Select configuration file / ",
                                                  "critical: No file / No file selected"};
        QTest::newRow("cancelled dialog")
            << QString() << QStringList()
            << QStringList{"exec: Select configuration file / ", "critical: No file / No file selected"};
        // A 300 character file name is longer than file systems usually allow for one name, so
        // writing it fails.
        const QString tooLong = path(QString(300, 'n') + ".ydcf");
        // Only the start of the error is given, since the system's own error text follows it.
        QTest::newRow("write error") << tooLong << QStringList{"(5-1) Error saving configuration: "}
                                     << QStringList{"critical: Error / Error saving configuration:\n"};
    }

    void saveFailures()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, logLines);
        QFETCH(QStringList, boxes);
        QDir(m_dir.path()).mkpath("folder");
        QDir(m_dir.path()).mkpath("readonly");
        // The folder keeps only read and search rights for its owner.
        QFile::setPermissions(path("readonly"), QFile::ReadOwner | QFile::ExeOwner);
        // A user allowed to write anyway, such as root, cannot test the read-only case.
        if (QString(QTest::currentDataTag()) == "read-only folder" && QFileInfo(path("readonly")).isWritable())
            QSKIP("a read-only folder is writable for this user");

        AppTestLog log;
        YScriptedPrompter prompter;
        QString dialogFolder;
        // Records the folder the file dialog opened in and rejects every dialog, so no file gets
        // chosen.
        prompter.onExec = [&](QDialog *dialog) {
            if (auto *files = qobject_cast<QFileDialog *>(dialog))
                dialogFolder = files->directory().absolutePath();
            return int(QDialog::Rejected);
        };
        YMainWindow window(nullptr, Flags, settingsFor(QString()));
        YSetupValues values = valuesOf(window);
        values.configFile = file;
        // The setup sets the layout file this row tries to save to.
        window.applySetup(values);
        prompter.textAnswers << qMakePair(QString("Text"), true);
        // A new Text control modifies the layout, giving the save something to write.
        window.addControl();
        QCOMPARE(window.displayControls().size(), 1);
        QVERIFY(window.isModified());
        log.take();
        prompter.calls.clear();

        window.saveConfig();
        // Keeps the log lines mentioning saving.
        QStringList lines = log.take().filter("sav");
        for (QString &line : lines)
            line = line.left(logLines.value(lines.indexOf(line)).size());
        QCOMPARE(lines, logLines);
        QStringList seen = asked(prompter);
        for (int i = 0; i < seen.size(); ++i)
            seen[i] = seen[i].left(boxes.value(i).size());
        QCOMPARE(seen, boxes);
        // A failed save leaves the layout modified.
        QVERIFY(window.isModified());
        if (QString(QTest::currentDataTag()) == "directory")
            QCOMPARE(dialogFolder, path("folder"));
        if (QString(QTest::currentDataTag()) == "missing folder")
            QCOMPARE(dialogFolder, path("nowhere").section('/', 0, -2));
    }

    // On a full disk nothing is lost: the layout file, the settings and the
    // autostart entry stay as they were, the log says why and the user is told.
    void fullDiskLosesNothing()
    {
        const QString full = path("full");
        // YFullDisk prepares a folder whose file system can be filled; its skip reason is set when
        // that cannot be done here.
        YFullDisk disk(full);
        if (!disk.skipReason().isEmpty())
            QSKIP(qPrintable(disk.skipReason()));
        const QString layout = full + "/layout.ydcf";
        {
            QFile file(layout);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(TwoControls);
        }
        auto *settings = new QSettings(full + "/settings.ini", YIniFormat::format(), &m_settingsOwner);
        settings->setValue("Global/ConfigFile", layout);
        settings->setValue("Logging/Path", GLog::path());
        settings->setValue("Logging/FilteringLevel", "3333333333333333");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        // Points the autostart store under the full folder; the old value is put back after the
        // writes below.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(full + "/config"));
        const QString entry = YDesktopAutostart().fileName(YAutostartStore::Run, YRestartEntry::name(settings));

        AppTestLog log;
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Flags, settings);
        QCOMPARE(window.displayControls().size(), 2);
        // An empty result means the settings were written, and their bytes are kept for the
        // comparison after the failures.
        QCOMPARE(YIniFormat::sync(*settings), QString());
        const QByteArray oldSettings = fileBytes(full + "/settings.ini");
        prompter.textAnswers << qMakePair(QString("Text"), true);
        // A third control makes the layout modified, with a change the save has to write.
        window.addControl();
        QCOMPARE(window.displayControls().size(), 3);
        // Fill the disk only after everything that must succeed has been written.
        QVERIFY(disk.fill());
        log.take();

        // The layout save, the settings write and the autostart entry all fail on the full disk.
        window.saveConfig();
        YSetupValues values = valuesOf(window);
        values.stickSize = 17;
        values.autoStart = YRestartEntry::Always;
        window.applySetup(values);
        qputenv("XDG_CONFIG_HOME", config);

        QCOMPARE(fileBytes(layout), TwoControls);
        QCOMPARE(fileBytes(full + "/settings.ini"), oldSettings);
        QVERIFY(!QFile::exists(entry));
        // Besides the expected files no partial or temporary file is left in the folder.
        const QStringList left = QDir(full).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList({"filler", "layout.ydcf", "settings.ini"}));
        // The system's own text for a full disk, which each error message ends with.
        const QString noSpace = QString::fromLocal8Bit(strerror(ENOSPC));
        QCOMPARE(log.take("(5-1)"),
                 QStringList({"(5-1) Error saving configuration: Cannot write \"" + layout + "\": " + noSpace,
                              "(5-1) Settings could not be saved to \"" + full + "/settings.ini\": \"" + full
                                  + "/settings.ini\" or its lock file cannot be written",
                              "(5-1) Autostart entry not written: Cannot write \"" + entry + "\": " + noSpace}));
        QCOMPARE(
            asked(prompter).filter("critical"),
            QStringList({"critical: Error / Error saving configuration:\nCannot write \"" + layout + "\": " + noSpace,
                         "critical: Settings not saved / The settings could not be saved to \"" + full
                             + "/settings.ini\".\nThey apply until the program ends.",
                         "critical: Autostart entry not saved / Cannot write \"" + entry + "\": " + noSpace}));
        // The layout stays modified, so the change can still be saved.
        QVERIFY(window.isModified());

        // Once there is room again, the same save succeeds and writes the new control.
        QVERIFY(disk.makeRoom());
        window.saveConfig();
        QVERIFY(!window.isModified());
        QVERIFY(fileBytes(layout).contains("New widget"));
    }

    // The saved name gets the extension unless it ends with it exactly; an
    // existing file of the extended name is only replaced when the user says so.
    void saveAsNewFile()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        QString chosen = path("show.YDCF");
        prompter.onExec = [&](QDialog *dialog) {
            // Every dialog here is the file dialog, which is told to select the chosen name.
            static_cast<QFileDialog *>(dialog)->selectFile(chosen);
            return int(QDialog::Accepted);
        };
        QSettings *settings = settingsFor(QString());
        YMainWindow window(nullptr, Flags, settings);
        prompter.textAnswers << qMakePair(QString("Text"), true);
        window.addControl();
        window.saveConfig();
        // ".YDCF" differs in case from the ".ydcf" extension, so the extension is appended.
        QCOMPARE(window.configFile(), path("show.YDCF.ydcf"));
        QVERIFY(QFile::exists(path("show.YDCF.ydcf")));
        QVERIFY(!window.isModified());
        QCOMPARE(settings->value("Global/ConfigFile").toString(), path("show.YDCF.ydcf"));

        // A second window with fresh settings chooses the same name, whose extended form now
        // exists.
        YMainWindow other(nullptr, Flags, settingsFor(QString()));
        prompter.calls.clear();
        prompter.textAnswers << qMakePair(QString("Text"), true);
        other.addControl();
        // Answering No to the replace question leaves the file alone and the layout modified.
        prompter.buttonAnswers << QMessageBox::No;
        other.saveConfig();
        QVERIFY(other.isModified());
        QCOMPARE(asked(prompter).last().left(24), QString("question: Replace file /"));
    }

    // A change in a second control is saved even when the first control
    // reported a change already.
    void nothingEditedIsLost()
    {
        writeLayout("lost.ydcf");
        YScriptedPrompter prompter;
        YScriptedDialogs dialogs;
        dialogs.text = [](YTextConfig &text) {
            text.setText("EDITED");
            return true;
        };
        dialogs.background = [](YBackgroundConfig &background) {
            background.setColor(QColor(1, 2, 3));
            return true;
        };
        {
            YMainWindow window(nullptr, Flags, settingsFor(path("lost.ydcf")));
            prompter.textAnswers << qMakePair(QString("lomb47"), true);
            window.lockAction()->trigger();
            QVERIFY(!window.isLocked());
            // The first change is the background, reported by the window itself.
            window.changeBackground();
            auto *text = qobject_cast<YTextControl *>(control(window, "Second")->stateControl("Words"));
            QVERIFY(text);
            // A second change, in the text of Second's "Words" state.
            text->changeText(text->stateConfig().text(), false);
            // Locking saves the layout; the reload must show both changes.
            window.lockAction()->trigger();
            QVERIFY(window.isLocked());
        }
        YMainWindow reloaded(nullptr, Flags, settingsFor(path("lost.ydcf")));
        QCOMPARE(reloaded.config().background().color(), QColor(1, 2, 3));
        YDisplayControl *second = control(reloaded, "Second");
        QVERIFY(second);
        QCOMPARE(second->config().state(0).text().text(), QString("EDITED"));
    }

    void savingKeepsControlsOfTheSameName()
    {
        QByteArray twins(TwoControls);
        // Renaming "Second" to "First" gives the layout two controls of the same name.
        twins.replace("name=\"Second\"", "name=\"First\"");
        QFile file(path("twins.ydcf"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(twins);
        file.close();
        YScriptedPrompter prompter;
        YScriptedDialogs dialogs;
        dialogs.background = [](YBackgroundConfig &background) {
            background.setColor(QColor(1, 2, 3));
            return true;
        };
        {
            YMainWindow window(nullptr, Flags, settingsFor(path("twins.ydcf")));
            prompter.textAnswers << qMakePair(QString("lomb47"), true);
            window.lockAction()->trigger();
            QVERIFY(!window.isLocked());
            // The background change gives locking a reason to save.
            window.changeBackground();
            window.lockAction()->trigger();
            QVERIFY(window.isLocked());
        }
        YMainWindow reloaded(nullptr, Flags, settingsFor(path("twins.ydcf")));
        QCOMPARE(reloaded.config().background().color(), QColor(1, 2, 3));
        // Both controls of the same name are kept, in order, each with its own geometry and
        // states.
        QCOMPARE(reloaded.config().widgetCount(), 2);
        QCOMPARE(reloaded.config().widget(0).geometry().left(), 10);
        QCOMPARE(reloaded.config().widget(1).geometry().left(), 300);
        QCOMPARE(reloaded.config().widget(1).state(1).name(), QString("Other"));
    }

    void menus()
    {
        writeLayout("menu.ydcf");
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Flags, settingsFor(path("menu.ydcf")));
        // The window hands over the menu widget it builds, so the test owns and deletes it.
        std::unique_ptr<QWidget> menu(window.buildStickyMenu());
        // A locked window offers only unlocking and the general items.
        QCOMPARE(menuTexts(qobject_cast<QMenu *>(menu.get())),
                 (QStringList{"&Unlock layout", "-", "&About", "A&bout QT", "&Quit"}));
        prompter.textAnswers << qMakePair(QString("lomb47"), true);
        window.lockAction()->trigger();
        menu.reset(window.buildStickyMenu());
        const QStringList rest{"&Add new control",
                               "Change &background",
                               "-",
                               "&New configuration",
                               "&Open other configuration",
                               "&Setup",
                               "&About",
                               "A&bout QT",
                               "&Quit"};
        QCOMPARE(menuTexts(qobject_cast<QMenu *>(menu.get())), QStringList{"&Lock layout"} + rest);
        // Moving a control modifies the layout, and the lock item becomes lock and save; "&&"
        // shows one ampersand.
        control(window, "First")->move(20, 20);
        menu.reset(window.buildStickyMenu());
        QCOMPARE(menuTexts(qobject_cast<QMenu *>(menu.get())), QStringList{"&Lock && save layout"} + rest);
        menu.reset();

        // With sticky menus the menu lives in a tool window, and the control's
        // context menu puts its own items in front.
        YSetupValues values = valuesOf(window);
        // Applying the setup with sticky menus turns them on for the running window.
        values.stickyMenus = true;
        window.applySetup(values);
        // Opening a control's context menu shows the sticky menu window.
        control(window, "Second")->customContextMenu(QPoint(5, 5));
        const YStickyMenu *sticky = window.stickyMenu();
        QVERIFY(sticky);
        QCOMPARE(sticky->windowTitle(), QString("Sticky Menu"));
        QStringList texts = menuTexts(sticky->menu());
        // The control's own items come first, up to the separator, and the window's items follow.
        QCOMPARE(texts.mid(0, 10),
                 (QStringList{"Second", "Rename control", "Delete control", "Z-Order", "-", "Add new state",
                              "Set current state", "Set default state", "Edit states", "-"}));
        QCOMPARE(texts.at(10), QString("&Lock && save layout"));
        // Locking closes the sticky menu window.
        window.lockAction()->trigger();
        QVERIFY(!window.stickyMenu());
    }

    // Opened at the pointer, the sticky menu goes to the other side of it
    // where it would run off the screen, as a popup menu does.
    void stickyMenuStaysOnScreen_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QString>("side");

        // The rows put the pointer near each corner of the primary screen's usable area, and one
        // outside it.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("top left") << area.topLeft() + QPoint(10, 10) << "below right";
        QTest::newRow("bottom right") << area.bottomRight() - QPoint(2, 2) << "above left";
        QTest::newRow("bottom left") << area.bottomLeft() + QPoint(2, -2) << "above right";
        QTest::newRow("top right") << area.topRight() + QPoint(-2, 2) << "below left";
        QTest::newRow("beyond the screen") << area.bottomRight() + QPoint(50, 50) << "inside";
    }

    void stickyMenuStaysOnScreen()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QString, side);
        YStickyMenu sticky(QString("Sticky Menu"), nullptr);
        auto *menu = new QMenu(&sticky);
        // Twelve items make the menu large enough to run off the screen from any corner.
        for (int i = 0; i < 12; ++i)
            menu->addAction(QString("Item number %1").arg(i));
        sticky.setMenu(menu);
        sticky.resizeToMenu();
        sticky.showAt(pointer);
        const QRect shown = sticky.geometry();
        const QString seen =
            QString("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height());
        // The menu window must lie wholly inside the usable area, whatever the side.
        QVERIFY2(QGuiApplication::primaryScreen()->availableGeometry().contains(shown), qPrintable(seen));
        // Below means the top starts at the pointer; above means the bottom ends above it. Right
        // and left work the same way with x. The row outside the screen is only checked for lying
        // inside.
        if (side.startsWith("below"))
            QVERIFY2(shown.top() == pointer.y(), qPrintable(seen));
        if (side.startsWith("above"))
            QVERIFY2(shown.bottom() < pointer.y(), qPrintable(seen));
        if (side.endsWith("right"))
            QVERIFY2(shown.left() == pointer.x(), qPrintable(seen));
        if (side.endsWith("left"))
            QVERIFY2(shown.right() < pointer.x(), qPrintable(seen));
    }

    void renameAndDelete()
    {
        writeLayout("names.ydcf");
        AppTestLog log;
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Flags, settingsFor(path("names.ydcf")));
        prompter.textAnswers << qMakePair(QString("lomb47"), true);
        window.lockAction()->trigger();
        YDisplayControl *second = control(window, "Second");
        prompter.calls.clear();
        log.take();

        // An existing name and an empty name are both refused, each with a message and a log line.
        for (const QString &bad : {QString("First"), QString()}) {
            prompter.textAnswers << qMakePair(bad, true);
            window.renameControl(second);
        }
        QCOMPARE(asked(prompter).filter("critical").size(), 2);
        QCOMPARE(log.take("Cannot rename").size(), 2);
        QCOMPARE(second->config().name(), QString("Second"));
        QVERIFY(!window.isModified());
        // Renaming to the same name does not count as a change.
        prompter.textAnswers << qMakePair(QString("Second"), true);
        window.renameControl(second);
        QVERIFY(!window.isModified());
        prompter.textAnswers << qMakePair(QString("Renamed"), true);
        window.renameControl(second);
        QCOMPARE(second->config().name(), QString("Renamed"));
        QVERIFY(window.isModified());

        // States: a duplicate name is refused; deleting the default state
        // moves the default; the last state stays.
        prompter.calls.clear();
        // "Other" is already a state of this control, so the rename is refused.
        prompter.textAnswers << qMakePair(QString("Other"), true);
        second->renameState("Words");
        QCOMPARE(asked(prompter).last(), QString("critical: Invalid name / The name must be unique and not empty"));
        // The renamed state was current and default, and both follow the new name.
        prompter.textAnswers << qMakePair(QString("Letters"), true);
        second->renameState("Words");
        QCOMPARE(second->currentState(), QString("Letters"));
        QCOMPARE(second->config().defaultState(), QString("Letters"));
        // Deleting the default and current state, once confirmed, moves both to the remaining
        // state.
        prompter.buttonAnswers << QMessageBox::Yes;
        second->deleteState("Letters");
        QCOMPARE(second->currentState(), QString("Other"));
        QCOMPARE(second->config().defaultState(), QString("Other"));
        prompter.calls.clear();
        // The last state is not deleted and no question is asked, so the queued answer is not
        // used.
        prompter.buttonAnswers << QMessageBox::Yes;
        second->deleteState("Other");
        QCOMPARE(second->config().stateCount(), 1);
        QCOMPARE(prompter.calls.size(), 0);

        // Deleting the control, once confirmed, removes it from the window and the layout and logs
        // it.
        prompter.buttonAnswers << QMessageBox::Yes;
        second->deleteSelf();
        QCOMPARE(window.displayControls().size(), 1);
        QCOMPARE(window.config().indexOfWidget("Renamed"), -1);
        QCOMPARE(log.take("Delete widget"), QStringList{"(2-3) Delete widget \"Renamed\""});
    }

    // A new control whose first state is cancelled goes with its entry: the
    // layout is as before and the name is free for another control.
    void aCancelledNewControlLeavesNoEntry()
    {
        writeLayout("ghost.ydcf");
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Flags, settingsFor(path("ghost.ydcf")));
        prompter.textAnswers << qMakePair(QString("lomb47"), true);
        window.lockAction()->trigger();
        QVERIFY(!window.isLocked());
        prompter.calls.clear();
        // Cancelling the state type dialog cancels the whole new control.
        prompter.textAnswers << qMakePair(QString("Text"), false);
        window.addControl();
        // The layout is as before and is not modified.
        QCOMPARE(window.displayControls().size(), 2);
        QCOMPARE(window.config().widgetCount(), 2);
        QCOMPARE(window.config().indexOfWidget("New widget"), -1);
        QVERIFY(!window.isModified());

        // Renaming another control to the cancelled control's name succeeds without an error.
        prompter.textAnswers << qMakePair(QString("New widget"), true);
        window.renameControl(control(window, "Second"));
        QCOMPARE(asked(prompter).filter("critical"), QStringList());
        QVERIFY(control(window, "New widget"));
    }

    void addStatesAndRestack()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Flags, settingsFor(QString()));
        // With no layout and a cancelled type, no control is made.
        prompter.textAnswers << qMakePair(QString("Text"), false);
        window.addControl();
        QCOMPARE(window.displayControls().size(), 0);
        // Lets pending events run before the next additions.
        QTest::qWait(0);
        // Answers in the order asked: two new controls, Text then Video, then the new states added
        // below to each.
        prompter.textAnswers << qMakePair(QString("Text"), true) << qMakePair(QString("Video"), true)
                             << qMakePair(QString("Text"), true) << qMakePair(QString("Video"), true);
        window.addControl();
        window.addControl();
        QCOMPARE(window.displayControls().size(), 2);
        YDisplayControl *low = window.displayControls().at(0);
        YDisplayControl *high = window.displayControls().at(1);
        // A new control's first state is its default.
        QCOMPARE(low->config().defaultState(), QString("New state"));
        QVERIFY(low->addNewState());
        QCOMPARE(low->config().stateCount(), 2);
        QCOMPARE(low->config().defaultState(), QString("New state"));
        // The added state becomes current while the default stays where it was.
        QCOMPARE(low->currentState(), QString("New state #1"));
        QVERIFY(high->addNewState());
        // Video plays here: adding a video state warns of nothing.
        QCOMPARE(asked(prompter).filter("information"), QStringList());

        window.resetModified();
        log.take();
        // The top control cannot go higher, so nothing changes.
        high->raiseOne();
        QVERIFY(!window.isModified());
        // Raising the lower control puts it last in the list, on top, and modifies the layout.
        low->raiseOne();
        QCOMPARE(window.displayControls().last(), low);
        QVERIFY(window.isModified());
        const QStringList lines = log.take("Widget Stack");
        // Restacking logs four stack lines, the third beginning the "before" listing.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.at(2).contains("_ Widget Stack before _"));
    }

    // The last kind the state type dialog offers makes a stereo VU meter
    // that shows levels as they come.
    void addVUMeter()
    {
        AppTestLog log;
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Flags, settingsFor(QString()));
        prompter.textAnswers << qMakePair(QString("VU meter"), true);
        window.addControl();
        QCOMPARE(window.displayControls().size(), 1);
        // The type question's last item is the VU meter choice this test answers with.
        QCOMPARE(prompter.calls.last().title, QString("Select state type"));
        QCOMPARE(prompter.calls.last().items.last(), QString("VU meter"));
        YDisplayControl *meter = window.displayControls().first();
        const YStateConfig &state = meter->config().state(0);
        QVERIFY(state.hasVUMeter());
        QCOMPARE(state.vuMeter().channel(), int(YVUMeterConfig::Stereo));
        QCOMPARE(state.vuMeter().type(), int(YVUMeterConfig::Logarithmic));
        // The state is a stereo logarithmic VU meter, and its widget is a YVUMeterControl.
        QVERIFY(qobject_cast<YVUMeterControl *>(meter->currentStateControl()));
    }

    // Quitting while unlocked with a modified layout asks whether to save
    // it; a locked or unmodified display, and a quit of the session, close
    // at once. Save writes the layout as locking does.
    void quitAsksToSave_data()
    {
        QTest::addColumn<bool>("unlock");
        QTest::addColumn<bool>("modify");
        QTest::addColumn<bool>("sessionQuit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("closes");
        // savedBoxes counts the controls in the layout file afterwards: 2 as written, 3 after
        // saving the added control.
        QTest::addColumn<int>("savedBoxes");
        QTest::newRow("save") << true << true << false << int(QMessageBox::Save) << true << true << 3;
        QTest::newRow("discard") << true << true << false << int(QMessageBox::Discard) << true << true << 2;
        QTest::newRow("cancel") << true << true << false << int(QMessageBox::Cancel) << true << false << 2;
        // NoButton is the answer given when the box is closed without a choice; it keeps the
        // window open like Cancel.
        QTest::newRow("box closed") << true << true << false << int(QMessageBox::NoButton) << true << false << 2;
        QTest::newRow("unmodified") << true << false << false << int(QMessageBox::NoButton) << false << true << 2;
        QTest::newRow("locked") << false << false << false << int(QMessageBox::NoButton) << false << true << 2;
        QTest::newRow("session quits") << true << true << true << int(QMessageBox::NoButton) << false << true << 2;
    }

    void quitAsksToSave()
    {
        QFETCH(bool, unlock);
        QFETCH(bool, modify);
        QFETCH(bool, sessionQuit);
        QFETCH(int, answer);
        QFETCH(bool, asks);
        QFETCH(bool, closes);
        QFETCH(int, savedBoxes);
        writeLayout("quit.ydcf");
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Flags, settingsFor(path("quit.ydcf")));
        if (unlock) {
            prompter.textAnswers << qMakePair(QString("lomb47"), true);
            window.lockAction()->trigger();
            QVERIFY(!window.isLocked());
        }
        if (modify) {
            prompter.textAnswers << qMakePair(QString("Text"), true);
            window.addControl();
            QVERIFY(window.isModified());
        }
        prompter.calls.clear();
        // Queued for each row; rows that ask nothing leave it unused.
        prompter.buttonAnswers << QMessageBox::StandardButton(answer);

        if (sessionQuit) {
            // A Quit event sent to the application, as when the session ends, closes the window
            // without asking.
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        } else {
            // close() returns whether the window closed.
            QCOMPARE(window.close(), closes);
        }
        QCOMPARE(window.isVisible(), !closes);
        if (asks) {
            QCOMPARE(asked(prompter),
                     QStringList{"question: Save changes? / The layout has been modified.\nSave changes?"});
            QCOMPARE(prompter.calls.first().buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        } else {
            QCOMPARE(asked(prompter), QStringList());
        }
        QFile saved(path("quit.ydcf"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Counts the controls in the layout file to see whether Save wrote the added one.
        QCOMPARE(saved.readAll().count("<box "), savedBoxes);
    }

    // A save that is given up (no file chosen for a new layout) keeps the display running.
    void quitStaysWhenTheSaveFails()
    {
        YScriptedPrompter prompter;
        // Every dialog is rejected, the file dialog for the new layout included.
        prompter.onExec = [](QDialog *) { return int(QDialog::Rejected); };
        YMainWindow window(nullptr, Flags, settingsFor(QString()));
        prompter.textAnswers << qMakePair(QString("Text"), true);
        window.addControl();
        prompter.calls.clear();
        // Save is chosen, but without a file the save fails and the window stays open and
        // modified.
        prompter.buttonAnswers << QMessageBox::Save;
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QVERIFY(window.isModified());
        // Three prompts: the save question, the file dialog and the no-file error.
        QCOMPARE(asked(prompter).size(), 3);
        QCOMPARE(asked(prompter).last(), QString("critical: No file / No file selected"));
    }

    // Settings that cannot be stored are reported, naming the file, and
    // still hold for this run.
    void unwritableSettings_data()
    {
        QTest::addColumn<QString>("file");
        // Rows: a path under a plain file, a folder where the file should be, and a file without
        // write rights.
        QTest::newRow("folder in the way") << "plain-file/settings.ini";
        QTest::newRow("folder of that name") << "folder.ini";
        QTest::newRow("read-only file") << "read-only.ini";
    }

    void unwritableSettings()
    {
        QFETCH(QString, file);
        // A plain file named "plain-file" keeps "plain-file/settings.ini" from being made.
        QFile(path("plain-file")).open(QIODevice::WriteOnly);
        QDir().mkpath(path("folder.ini"));
        {
            QFile readOnly(path("read-only.ini"));
            QVERIFY(readOnly.open(QIODevice::WriteOnly | QIODevice::Truncate));
            readOnly.write("[Global]\nStickSize=5\n");
        }
        QFile::setPermissions(path("read-only.ini"), QFile::ReadOwner | QFile::ReadUser);
        // When the read-only file can be opened for writing anyway, as for root, this row cannot
        // be tested.
        if (file == "read-only.ini" && QFile(path(file)).open(QIODevice::WriteOnly | QIODevice::Append))
            QSKIP("a read-only file is writable for this user");

        // Parented to the test object, these settings outlive the window.
        auto *settings = new QSettings(path(file), YIniFormat::format(), this);
        settings->setValue("Logging/Path", GLog::path());
        settings->setValue("Logging/FilteringLevel", "3333333333333333");
        AppTestLog log;
        YScriptedPrompter prompter;
        YMainWindow window(nullptr, Flags, settings);
        YSetupValues values = valuesOf(window);
        values.stickSize = 17;
        log.take();
        // The setup applies, but the write of the settings fails: the user is told, naming the
        // file, and the log says the same.
        window.applySetup(values);
        QCOMPARE(asked(prompter), QStringList{"critical: Settings not saved / The settings could not be saved to \""
                                              + path(file) + "\".\nThey apply until the program ends."});
        QCOMPARE(log.take("could not be saved"),
                 QStringList{"(5-1) Settings could not be saved to \"" + path(file) + "\": \"" + path(file)
                             + "\" or its lock file cannot be written"});
        // The new value holds for the running window all the same.
        QCOMPARE(window.values().stickSize, 17);
    }
};

QTEST_MAIN(TstEditing)
#include "tst_editing.moc"
