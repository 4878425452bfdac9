/*
 * Starts the application object from chosen command lines and checks what it decides at start:
 * which settings store and file it opens, the layout path it stores, the run-once and session
 * entries it clears, layout files named as settings, instance locks, settings that are not regular
 * files, quit signals and module names. withApplication builds the argument vector and runs each
 * check while that application exists, so what happens at its destruction, such as a removed lock
 * file, is checked after the call returns. main points XDG_CONFIG_HOME and HOME into a temporary
 * folder, so the per-user files the cases write land there.
 */
#include "YApplication.h"
#include "YCommandLine.h"
#include "YDesktopAutostart.h"
#include "YInstanceLock.h"
#include "YProgramInfo.h"
#include "YIniFormat.h"
#include "YQuitSignals.h"
#include "YRestartEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace {
// Counts the quit events the application gets, and keeps them from it.
class QuitCounter : public QObject
{
public:
    // Quit events seen; the filter returns true for each, so the application never acts on them
    // and a case can count them safely within the test.
    int quits = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Quit)
            return QObject::eventFilter(watched, event);
        ++quits;
        return true;
    }
};
} // namespace

// The application object is made several times in one process, so this test
// has its own main instead of Qt Test's.
class TstApplication : public QObject
{
    Q_OBJECT

public:
    QString folder;

    // The application made from these arguments; the check runs while it exists.
    template<class Check> void withApplication(const QStringList &arguments, Check check)
    {
        // A fixed program path as argv[0]; the arguments follow it.
        std::vector<QByteArray> bytes{QByteArray("/opt/yd/yemradisplay")};
        for (const QString &argument : arguments)
            bytes.push_back(argument.toLocal8Bit());
        std::vector<char *> argv;
        // argv points into the QByteArrays, so it is built only once bytes is complete: a later
        // push_back could move them.
        for (QByteArray &b : bytes)
            argv.push_back(b.data());
        argv.push_back(nullptr);
        // Counts the program path and arguments, not the terminating null.
        int argc = int(bytes.size());
        // Destroyed when this function returns, so anything it undoes at exit shows only after
        // withApplication.
        YApplication application(argc, argv.data());
        check(application);
    }

private slots:
    void storesAndLayout()
    {
        QSettings *settings = nullptr;
        withApplication({}, [&](YApplication &app) {
            settings = app.settings();
            QCOMPARE(settings->format(), YIniFormat::format());
            // Default store: an INI file under XDG_CONFIG_HOME named after the organisation and
            // application.
            QCOMPARE(settings->fileName(), folder + "/config/Tervane/YemraDisplay.ini");
            QCOMPARE(app.organizationName(), QString("Tervane"));
            QCOMPARE(app.applicationName(), QString("YemraDisplay"));
            QVERIFY(!QGuiApplication::isFallbackSessionManagementEnabled());
        });
        // -registry chooses the native format, a .conf file in the same folder here; -newconfig
        // stores the layout path.
        withApplication({"-newconfig", folder + "/show.ydcf", "-registry"}, [&](YApplication &app) {
            QCOMPARE(app.settings()->format(), QSettings::NativeFormat);
            QCOMPARE(app.settings()->fileName(), folder + "/config/Tervane/YemraDisplay.conf");
            QCOMPARE(app.settings()->value("Global/ConfigFile").toString(), folder + "/show.ydcf");
        });
        // With this key the start falls back to the default INI file, so the ".." parts lead
        // nowhere outside the folder.
        withApplication({"-registry", "HKEY_CURRENT_USER\\Software\\..\\..\\escape"}, [&](YApplication &app) {
            QCOMPARE(app.settings()->fileName(), folder + "/config/Tervane/YemraDisplay.ini");
        });
        // A relative layout name is stored absolute, for a start from another folder.
        const QString absolute = QDir::currentPath() + "/a/b.ydcf";
        // A first argument that is no option names the settings file itself.
        withApplication({folder + "/own.ini", "-newconfig", "a/b.ydcf"}, [&](YApplication &app) {
            QCOMPARE(app.settings()->fileName(), folder + "/own.ini");
            QCOMPARE(app.settings()->value("Global/ConfigFile").toString(), absolute);
            QCOMPARE(app.applicationVersion(), YProgramInfo::version());
        });
        // Read back after the application is gone, showing the absolute path was written to the
        // file.
        QSettings written(folder + "/own.ini", QSettings::IniFormat);
        QCOMPARE(written.value("Global/ConfigFile").toString(), absolute);
        // An empty -newconfig clears the stored layout.
        withApplication({folder + "/own.ini", "-newconfig", ""}, [&](YApplication &app) {
            QCOMPARE(app.settings()->value("Global/ConfigFile").toString(), QString());
        });
    }

    // A start consumes its own run-once entry and purges stale sessions.
    void startConsumesRunOnce()
    {
        QSettings own(folder + "/once.ini", QSettings::IniFormat);
        YDesktopAutostart store;
        // Two run-once entries: one named for this settings file, one for something else.
        QVERIFY(store.set(YAutostartStore::RunOnce, YRestartEntry::name(&own), {"/yd", folder + "/once.ini"}));
        QVERIFY(store.set(YAutostartStore::RunOnce, "other", {"/yd"}));
        {
            QSettings sessions(QSettings::NativeFormat, QSettings::UserScope, "Tervane", "Sessions");
            // Session entries are lists starting with a yyyyMMdd date; one is old, the other
            // today's.
            sessions.setValue("YemraDisplay/old", QStringList{"20000101", "1", "x.ini"});
            sessions.setValue("YemraDisplay/new", QStringList{QDate::currentDate().toString("yyyyMMdd"), "1", "x"});
        }
        withApplication({folder + "/once.ini"}, [&](YApplication &app) {
            QCOMPARE(app.settings()->fileName(), folder + "/once.ini");
            // Only the entry for its own settings file is removed.
            QVERIFY(!store.contains(YAutostartStore::RunOnce, YRestartEntry::name(&own)));
            QVERIFY(store.contains(YAutostartStore::RunOnce, "other"));
            // Writing the restart entry with an empty argument does not bring the run-once entry
            // back.
            app.writeRestartEntry(QString());
            QVERIFY(!store.contains(YAutostartStore::RunOnce, YRestartEntry::name(&own)));
        });
        QSettings sessions(QSettings::NativeFormat, QSettings::UserScope, "Tervane", "Sessions");
        // Only today's session survives the start.
        QCOMPARE(sessions.childGroups(), QStringList{"YemraDisplay"});
        sessions.beginGroup("YemraDisplay");
        QCOMPARE(sessions.childKeys(), QStringList{"new"});
    }

    // A layout named where the settings file belongs is never opened as one:
    // the program says how to open it and stops, and the file stays as it was.
    void layoutFileAsSettingsFileIsLeftAlone()
    {
        const QString layout = folder + "/show.ydcf";
        // A UTF-8 byte-order mark and spaces come before the declaration, so layout detection has
        // to look past them.
        const QByteArray content = "\xEF\xBB\xBF  <?xml version=\"1.0\"?>\n<yemra application=\"YemraDisplay\"/>\n";
        QFile file(layout);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        withApplication({layout, "-newconfig", layout}, [&](YApplication &app) {
            // The same file given as settings and as -newconfig opens no settings; the message
            // names the file and the command line that opens it as a layout.
            QCOMPARE(app.settings(), nullptr);
            QCOMPARE(app.layoutArgument(), layout);
            QVERIFY(app.layoutArgumentMessage().contains("\"" + layout + "\" is a layout file"));
            QVERIFY(app.layoutArgumentMessage().contains("yemradisplay -newconfig \"" + layout + "\""));
        });
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        file.close();

        // The same case against the real executable: it ends normally with exit code 2 and
        // explains on standard error, leaving the file unchanged.
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.start(YD_EXECUTABLE, {layout});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        const QString error = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(error.contains("is a layout file") && error.contains("-newconfig"), qPrintable(error));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        file.close();

        // An existing INI file is still the settings file.
        const QString ini = folder + "/existing.ini";
        // Renamed to .ini and filled with INI text, it is no longer taken for a layout, nor is a
        // missing file.
        QVERIFY(file.rename(ini));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Global]\nStickSize=9\n");
        file.close();
        QVERIFY(!YCommandLine::isLayoutFile(ini));
        QVERIFY(!YCommandLine::isLayoutFile(folder + "/missing.ydcf"));
        withApplication({ini}, [&](YApplication &app) {
            QVERIFY(app.settings());
            QCOMPARE(app.settings()->value("Global/StickSize").toInt(), 9);
        });
    }

    // A live owner keeps its lock however old; a dead one's is taken over;
    // every name of one settings file gives the same lock.
    void instanceLocks()
    {
        const QString settings = folder + "/locked.ini";
        QFile created(settings);
        QVERIFY(created.open(QIODevice::WriteOnly));
        created.close();
        QVERIFY(QFile::link(settings, folder + "/alias.ini"));
        // A symbolic link and a path through ".." both give the lock of the resolved file,
        // although "sub" does not exist.
        QCOMPARE(YInstanceLock::pathFor(folder + "/alias.ini"), YInstanceLock::pathFor(settings));
        QCOMPARE(YInstanceLock::pathFor(folder + "/sub/../locked.ini"), YInstanceLock::pathFor(settings));
        QCOMPARE(YInstanceLock::pathFor(settings), settings + ".running");

        YInstanceLock owner(settings);
        QCOMPARE(owner.take(), YInstanceLock::Taken);
        QFile lockFile(owner.path());
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        // The lock file is made 60 days old while this process still owns it, so age alone does
        // not free it.
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-60), QFileDevice::FileModificationTime));
        lockFile.close();
        YInstanceLock second(folder + "/alias.ini");
        QCOMPARE(second.take(), YInstanceLock::Held);
        // The second lock reports the process holding it, this one.
        QCOMPARE(second.ownerPid(), QCoreApplication::applicationPid());

        // A lock left by a process that has ended.
        QProcess ended;
        // Runs true and waits for it to end, so the recorded process id is of a process that has
        // ended.
        ended.start("true", QStringList());
        QVERIFY(ended.waitForStarted());
        const qint64 deadPid = ended.processId();
        QVERIFY(ended.waitForFinished());
        const QString other = folder + "/other.ini";
        QFile left(YInstanceLock::pathFor(other));
        QVERIFY(left.open(QIODevice::WriteOnly));
        // Lock file contents as three lines: process id, program path and host name.
        left.write(QString("%1\n%2\n%3\n")
                       .arg(deadPid)
                       .arg(QCoreApplication::applicationFilePath(), QSysInfo::machineHostName())
                       .toUtf8());
        left.close();
        YInstanceLock next(other);
        QCOMPARE(next.take(), YInstanceLock::Taken);

        // A folder under /proc that cannot be created, so the lock file cannot be written.
        YInstanceLock unusable("/proc/self/nowhere/x.ini");
        QCOMPARE(unusable.take(), YInstanceLock::Unusable);
        QVERIFY(!unusable.errorString().isEmpty());
    }

    // A second start with settings a display runs with opens nothing and
    // writes nothing; other settings start beside it.
    void secondStartTouchesNothing()
    {
        const QString settings = folder + "/running.ini";
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray content = "[Global]\nStickSize=7\n";
        file.write(content);
        file.close();
        YInstanceLock running(settings);
        // The test holds the lock itself, so the start sees a running display.
        QCOMPARE(running.take(), YInstanceLock::Taken);
        withApplication({settings, "-newconfig", folder + "/new.ydcf"}, [&](YApplication &app) {
            QVERIFY(app.alreadyRunning());
            // No settings are opened, and the file reads as before although -newconfig named a new
            // layout.
            QCOMPARE(app.settings(), nullptr);
        });
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        file.close();
        withApplication({folder + "/beside.ini"}, [&](YApplication &app) {
            QVERIFY(!app.alreadyRunning());
            QVERIFY(app.settings());
            // The lock file, the settings path plus ".running", exists while the application does
            // and is gone once it is destroyed.
            QVERIFY(QFileInfo::exists(folder + "/beside.ini.running"));
        });
        QVERIFY(!QFileInfo::exists(folder + "/beside.ini.running"));
    }

    // Reading a FIFO or a device as settings would hold the start for ever.
    void settingsThatAreNoRegularFileAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        const QString fifo = folder + "/fifo.ini";
        // Three kinds of path: a FIFO, a symbolic link to /dev/zero and the folder itself.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QString zero = folder + "/zero.ini";
        QVERIFY(QFile::link("/dev/zero", zero));
        QTest::newRow("FIFO") << fifo;
        QTest::newRow("link to the zero device") << zero;
        QTest::newRow("directory") << folder;
    }
    void settingsThatAreNoRegularFileAreRefused()
    {
        QFETCH(QString, path);
        withApplication({path}, [&](YApplication &app) {
            QCOMPARE(app.settings(), nullptr);
            // No settings object is made, and refusal() names the path in quotes.
            QCOMPARE(app.refusal(),
                     "\"" + path + "\" is not a regular file; settings are read only from a regular file.");
        });
    }

    // Each of the signals becomes the quit event the session manager sends.
    void signalsBecomeAQuit_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void signalsBecomeAQuit()
    {
        QFETCH(int, number);
        withApplication({folder + "/own.ini"}, [&](YApplication &app) {
            QuitCounter counter;
            app.installEventFilter(&counter);
            YQuitSignals catcher;
            QVERIFY(catcher.isActive());
            QSignalSpy received(&catcher, &YQuitSignals::received);
            // raise() delivers the signal to this process; QTRY_COMPARE processes events until the
            // catcher reports it or its timeout passes.
            QVERIFY(::raise(number) == 0);
            QTRY_COMPARE(received.size(), 1);
            QCOMPARE(received.first().first().toInt(), number);
            // The catcher also posted exactly one quit event, which the counter kept from the
            // application.
            QCOMPARE(counter.quits, 1);
            // One object at a time catches them.
            YQuitSignals second;
            QVERIFY(!second.isActive());
        });
    }

    void moduleNames()
    {
        // Base name with only the last suffix dropped, for both "/" and "\" separators:
        // "/a.b/c.d.e" gives "c.d", the dot in the folder name being ignored.
        QCOMPARE(YApplication::moduleName("/opt/yd/yemradisplay"), QString("yemradisplay"));
        QCOMPARE(YApplication::moduleName("C:\\Program Files\\YD\\YemraDisplay.exe"), QString("YemraDisplay"));
        QCOMPARE(YApplication::moduleName("/a.b/c.d.e"), QString("c.d"));
    }
};

int main(int, char **argv)
{
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));
    // HOME too, so files placed under the home folder also stay in the temporary folder.
    qputenv("HOME", QFile::encodeName(dir.path()));
    TstApplication test;
    test.folder = dir.path();
    // Only the program name is passed, so command-line options such as a test function name do not
    // reach Qt Test and every case runs.
    return QTest::qExec(&test, QStringList{QString::fromLocal8Bit(argv[0])});
}

#include "tst_application.moc"
