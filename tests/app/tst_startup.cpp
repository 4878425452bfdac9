/*
 * Tests the program's startup without any window. Covered are command-line parsing into a settings
 * store and a layout path, the --help and --version answers, the autostart entries that restart
 * the program, purging and restoring the session list, reading settings with defaults and logged
 * repairs, the password digest text, and the minimum Qt version check. initTestCase points
 * XDG_CONFIG_HOME at a temporary folder, so the native settings and autostart files the code
 * writes land there too. Tests share that folder, so each test works on files with its own names
 * or removes them first.
 */
#include "YAppSettings.h"
#include "YIniFormat.h"
#include "YLogCapture.h"
#include "YAutostartStore.h"
#include "YCommandLine.h"
#include "YDesktopAutostart.h"
#include "YProgramInfo.h"
#include "YQtVersion.h"
#include "YRestartEntry.h"
#include "YSessionList.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Autostart entries kept in memory, as "Run/<name>" and "RunOnce/<name>".
class MemoryAutostart : public YAutostartStore
{
public:
    // Maps "Run/<name>" or "RunOnce/<name>" to the argument list. restartEntries compares the
    // whole map, so an entry that is left behind makes the test fail.
    QMap<QString, QStringList> entries;

    static QString key(Kind kind, const QString &name)
    {
        // For example, key(RunOnce, "x") gives "RunOnce/x".
        return (kind == Run ? QStringLiteral("Run/") : QStringLiteral("RunOnce/")) + name;
    }
    bool contains(Kind kind, const QString &name) const override { return entries.contains(key(kind, name)); }
    // Always reports success. Setting an existing key replaces its arguments.
    bool set(Kind kind, const QString &name, const QStringList &arguments) override
    {
        entries.insert(key(kind, name), arguments);
        return true;
    }
    // Removing an absent key leaves the map unchanged and still returns true.
    bool remove(Kind kind, const QString &name) override
    {
        entries.remove(key(kind, name));
        return true;
    }
};
}

class TstStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    // The variable is set before any QSettings or QStandardPaths lookup, so native settings and
    // autostart files resolve into the temporary folder.
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    // store is an int so that enum values compare in QCOMPARE. newConfig is a null QString when no
    // layout is given. messages lists the expected warnings in order.
    void commandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("store");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("newConfig");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QString noLayout;
        QTest::newRow("no arguments") << QStringList{} << int(YCommandLine::NoStore) << "" << noLayout << none;
        QTest::newRow("ini file") << QStringList{"a.ini"} << int(YCommandLine::IniStore) << "a.ini" << noLayout << none;
        QTest::newRow("ini keeps slashes")
            << QStringList{"C:/x/a.ini"} << int(YCommandLine::IniStore) << "C:/x/a.ini" << noLayout << none;
        // The option name matches in any case. A path without a hive is placed under the program's
        // own key in HKEY_CURRENT_USER\Software.
        QTest::newRow("registry any case")
            << QStringList{"-REGISTRY", "Software\\Other"} << int(YCommandLine::RegistryStore)
            << "HKEY_CURRENT_USER\\Software\\Tervane\\Software\\Other" << noLayout << none;
        // A path that starts with a hive is used as it is, except that its slashes become
        // backslashes.
        QTest::newRow("registry with hive")
            << QStringList{"-registry", "HKEY_LOCAL_MACHINE/Software/X"} << int(YCommandLine::RegistryStore)
            << "HKEY_LOCAL_MACHINE\\Software\\X" << noLayout << none;
        QTest::newRow("registry with leading separator")
            << QStringList{"-registry", "\\HKEY_USERS\\X"} << int(YCommandLine::RegistryStore) << "\\HKEY_USERS\\X"
            << noLayout << none;
        // -registry without a value falls back to the native store and warns about the option.
        QTest::newRow("registry last") << QStringList{"-registry"} << int(YCommandLine::NativeStore) << "" << noLayout
                                       << QStringList{"Ignore unknown option: -registry"};
        QTest::newRow("registry before option")
            << QStringList{"-registry", "-x"} << int(YCommandLine::NativeStore) << "" << noLayout
            << QStringList{"Ignore unknown option: -x", "Ignore unknown option: -x"};
        // Only the first bare argument is used; each further one is reported as extra.
        QTest::newRow("two bare arguments") << QStringList{"a.ini", "b.ini"} << int(YCommandLine::IniStore) << "a.ini"
                                            << noLayout << QStringList{"Ignore extra argument: b.ini"};
        // A later -registry overrides an earlier INI file with no message. In the next row, a bare
        // argument after it counts as extra.
        QTest::newRow("bare then registry")
            << QStringList{"a.ini", "-registry", "P"} << int(YCommandLine::RegistryStore)
            << "HKEY_CURRENT_USER\\Software\\Tervane\\P" << noLayout << none;
        QTest::newRow("registry then bare")
            << QStringList{"-registry", "P", "a.ini"} << int(YCommandLine::RegistryStore)
            << "HKEY_CURRENT_USER\\Software\\Tervane\\P" << noLayout << QStringList{"Ignore extra argument: a.ini"};
        // -newconfig only sets the layout to load. It leaves the store alone, and its slashes are
        // kept.
        QTest::newRow("newconfig keeps slashes")
            << QStringList{"-newconfig", "C:/Layouts/show.ydcf"} << int(YCommandLine::NoStore) << ""
            << "C:/Layouts/show.ydcf" << none;
        QTest::newRow("newconfig any case then ini")
            << QStringList{"-NewConfig", "s.ydcf", "a.ini"} << int(YCommandLine::IniStore) << "a.ini"
            << "s.ydcf" << none;
        QTest::newRow("newconfig last") << QStringList{"-newconfig"} << int(YCommandLine::NoStore) << "" << noLayout
                                        << QStringList{"Ignore unknown option: -newconfig"};
        QTest::newRow("newconfig -x") << QStringList{"-newconfig", "-x"} << int(YCommandLine::NoStore) << "" << noLayout
                                      << QStringList{"Ignore unknown option: -x", "Ignore unknown option: -x"};
        // When -newconfig is followed by an option, it takes no value and -registry is parsed as
        // usual.
        QTest::newRow("newconfig -registry p")
            << QStringList{"-newconfig", "-registry", "p"} << int(YCommandLine::RegistryStore)
            << "HKEY_CURRENT_USER\\Software\\Tervane\\p" << noLayout << none;
        QTest::newRow("newconfig -registry last")
            << QStringList{"-newconfig", "-registry"} << int(YCommandLine::NativeStore) << "" << noLayout
            << QStringList{"Ignore unknown option: -registry", "Ignore unknown option: -registry"};
        // An unknown option is reported and skipped; the arguments after it are still parsed.
        QTest::newRow("unknown option") << QStringList{"-fullscreen", "a.ini"} << int(YCommandLine::IniStore) << "a.ini"
                                        << noLayout << QStringList{"Ignore unknown option: -fullscreen"};
    }

    void commandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, store);
        QFETCH(QString, path);
        QFETCH(QString, newConfig);
        QFETCH(QStringList, messages);
        // The first element stands in the place of the program path, as argv does; the arguments
        // to parse follow it.
        const YCommandLine line(QStringList{"/usr/bin/yemradisplay"} + arguments);
        QCOMPARE(int(line.store()), store);
        QCOMPARE(line.path(), path);
        QCOMPARE(line.newConfig(), newConfig);
        // QCOMPARE counts a null and an empty QString as equal, so this line separately checks "no
        // layout" against "empty layout".
        QCOMPARE(line.newConfig().isNull(), newConfig.isNull());
        QCOMPARE(line.messages(), messages);
    }

    // --help and --version, anywhere on the line, are answered instead of a display.
    void informationRequests_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("answer");
        // The expected answers come from YProgramInfo, so these rows check which answer is chosen
        // and not its wording.
        const QString usage = YProgramInfo::usage();
        const QString version = "yemradisplay " + YProgramInfo::version() + "\n";
        QTest::newRow("none") << QStringList{} << QString();
        // A null answer means that no information was asked for and the program starts normally.
        QTest::newRow("settings") << QStringList{"a.ini", "-newconfig", "b.ydcf"} << QString();
        QTest::newRow("--help") << QStringList{"--help"} << usage;
        QTest::newRow("-h") << QStringList{"-h"} << usage;
        QTest::newRow("after settings") << QStringList{"a.ini", "--help"} << usage;
        QTest::newRow("after -newconfig") << QStringList{"-newconfig", "--help"} << usage;
        QTest::newRow("--version") << QStringList{"--version"} << version;
        QTest::newRow("-v") << QStringList{"-v"} << version;
        // When both are asked for, the usage wins, even though -v comes first.
        QTest::newRow("both") << QStringList{"-v", "-h"} << usage;
        // Options are matched whole, so a longer word that starts with an option's name is no
        // request.
        QTest::newRow("unknown") << QStringList{"--helpme"} << QString();
    }

    void informationRequests()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, answer);
        const QString given = YProgramInfo::answer(QStringList{"/usr/bin/yemradisplay"} + arguments);
        QCOMPARE(given, answer);
        // Checks null separately, for the same reason as in commandLines.
        QCOMPARE(given.isNull(), answer.isNull());
    }

    // An autostart entry starts the program by the path it was started from.
    void programPaths_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("path");
        // findExecutable looks sh up on PATH and gives the absolute path that the found rows
        // expect.
        const QString sh = QStandardPaths::findExecutable("sh");
        QTest::newRow("absolute") << sh << "/tmp"
                                  << "/x/real" << sh;
        // above is the folder one level over sh's folder. For sh at /usr/bin/sh, the argument is
        // "../bin/sh" and the start folder is "/usr/sub", which resolves to /usr/bin/sh.
        QDir above = QFileInfo(sh).dir();
        above.cdUp();
        QTest::newRow("relative to the start folder")
            << "../" + QFileInfo(sh).dir().dirName() + "/sh" << above.absolutePath() + "/sub"
            << "/x/real" << sh;
        QTest::newRow("bare name from PATH") << "sh"
                                             << "/tmp"
                                             << "/x/real" << sh;
        // When the argument cannot be resolved, the program's own executable path is used.
        QTest::newRow("not found") << "no-such-program-here"
                                   << "/tmp"
                                   << "/x/real"
                                   << "/x/real";
        // The " (deleted)" suffix is cut from the executable path when the started path no longer
        // exists.
        QTest::newRow("gone") << "/gone/yemradisplay"
                              << "/tmp"
                              << "/usr/bin/yemradisplay (deleted)"
                              << "/usr/bin/yemradisplay";
    }

    void programPaths()
    {
        QFETCH(QString, argument);
        QFETCH(QString, folder);
        QFETCH(QString, executable);
        QFETCH(QString, path);
        QCOMPARE(YRestartEntry::programPath(argument, folder, executable), path);
    }

    void sessionPurge()
    {
        QSettings sessions(m_config.path() + "/sessions.ini", QSettings::IniFormat);
        // A fixed day is passed to purge, so the result does not depend on the clock.
        const QDate today(2026, 12, 12);
        // day(n) gives the date n days before that day as yyyyMMdd text.
        const auto day = [&](int back) { return today.addDays(-back).toString("yyyyMMdd"); };
        // Each session is a list of date, store format digit and store path.
        sessions.setValue("thirty", QStringList{day(30), "1", "a.ini"});
        sessions.setValue("thirtyone", QStringList{day(31), "1", "a.ini"});
        sessions.setValue("today", QStringList{day(0), "0", "HKEY_CURRENT_USER\\Software\\Tervane\\X"});
        sessions.setValue("two", QStringList{day(0), "1"});
        sessions.setValue("baddate", QStringList{"20261340", "1", "a.ini"});
        sessions.setValue("text", QStringLiteral("nonsense"));
        // A date 30 days back is kept and one 31 days back is removed. Entries with only two
        // fields, an invalid date or a value that is not a list are also removed.
        YSessionList::purge(sessions, today);
        QStringList keys = sessions.childKeys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"thirty", "today"}));
    }

    void restoredStores()
    {
        QSettings sessions(m_config.path() + "/restored.ini", QSettings::IniFormat);
        // Format "1" restores an INI file at the given path; format "0" restores the native store
        // for a registry path.
        sessions.setValue("ini", QStringList{"20261212", "1", m_config.path() + "/s.ini"});
        sessions.setValue("native", QStringList{"20261212", "0", "HKEY_CURRENT_USER\\Software\\Tervane\\YemraDisplay"});
        sessions.setValue("escape", QStringList{"20261212", "0", "HKEY_CURRENT_USER\\Software\\..\\..\\x"});
        sessions.setValue("format2", QStringList{"20261212", "2", "x"});
        sessions.setValue("formattext", QStringList{"20261212", "one", "x"});
        sessions.setValue("short", QStringList{"20261212", "1"});

        // The caller owns the returned QSettings, so the scoped pointer deletes it. A rejected
        // entry returns null.
        QScopedPointer<QSettings> ini(YSessionList::restoredStore(sessions, "ini", nullptr));
        QVERIFY(ini);
        // An INI file, written through the program's own INI writer.
        QCOMPARE(ini->format(), YIniFormat::format());
        QCOMPARE(ini->fileName(), m_config.path() + "/s.ini");
        QScopedPointer<QSettings> native(YSessionList::restoredStore(sessions, "native", nullptr));
        QVERIFY(native);
        // On this platform the registry path maps to a native .conf file under XDG_CONFIG_HOME,
        // which initTestCase set.
        QCOMPARE(native->fileName(), m_config.path() + "/Tervane/YemraDisplay.conf");
        // Rejected: a path with ".." segments, a format other than 0 or 1, a non-numeric format,
        // too few fields, and a key that does not exist.
        for (const char *key : {"escape", "format2", "formattext", "short", "missing"})
            QVERIFY2(!YSessionList::restoredStore(sessions, key, nullptr), key);
    }

    void entryNames()
    {
        // The name is the format digit followed by the path with every separator removed.
        QCOMPARE(YRestartEntry::name(1, "/home/u/.config/Tervane/YemraDisplay.ini"),
                 QString("1homeu.configTervaneYemraDisplay.ini"));
        QCOMPARE(YRestartEntry::name(0, "\\HKEY_CURRENT_USER\\Software\\Tervane\\YemraDisplay"),
                 QString("0HKEY_CURRENT_USERSoftwareTervaneYemraDisplay"));
        // 300 characters of path: the digit and the last 254 characters stay.
        QString longPath = "/" + QString(150, 'a') + "/" + QString(148, 'b');
        // 1 + 150 + 1 + 148 characters.
        QCOMPARE(longPath.size(), 300);
        const QString name = YRestartEntry::name(1, longPath);
        QCOMPARE(name.size(), 255);
        // Without its two slashes the path has 298 letters. The last 254 letters are 148 'b' and
        // 106 'a', and the digit makes 255.
        QCOMPARE(name, "1" + QString(106, 'a') + QString(148, 'b'));
        // A path of 254 characters without separators is kept whole, plus the digit.
        QCOMPARE(YRestartEntry::name(1, QString(254, 'c')).size(), 255);
    }

    // entry is the key prefix the store should end with, or empty for no entry.
    void restartEntries_data()
    {
        QTest::addColumn<int>("autoStart");
        QTest::addColumn<QString>("sessionId");
        QTest::addColumn<QString>("entry");
        // Settings 1 and 2 write a Run entry with or without a session, 0 writes a RunOnce entry
        // only when there is a session, and 3 or an unknown value writes none.
        QTest::newRow("always 1") << 1 << "s1"
                                  << "Run/";
        QTest::newRow("always 2 without session") << 2 << QString() << "Run/";
        QTest::newRow("if running") << 0 << "s1"
                                    << "RunOnce/";
        QTest::newRow("if running without session") << 0 << QString() << "";
        QTest::newRow("never") << 3 << "s1"
                               << "";
        QTest::newRow("unknown value") << 7 << "s1"
                                       << "";
    }

    // Whatever was there before, only the entry the setting asks for is left.
    void restartEntries()
    {
        QFETCH(int, autoStart);
        QFETCH(QString, sessionId);
        QFETCH(QString, entry);
        QSettings ini(m_config.path() + "/e.ini", QSettings::IniFormat);
        const QString name = YRestartEntry::name(&ini);
        MemoryAutostart store;
        // Old entries under both kinds for this store have to be removed or replaced by write.
        store.set(YAutostartStore::Run, name, {"old"});
        store.set(YAutostartStore::RunOnce, name, {"old"});
        // An entry with another name must survive untouched.
        store.set(YAutostartStore::Run, "other", {"kept"});
        YRestartEntry::write(store, &ini, autoStart, sessionId, "/opt/yd/yemradisplay");
        QMap<QString, QStringList> expected{{"Run/other", {"kept"}}};
        if (!entry.isEmpty())
            expected.insert(entry + name, {"/opt/yd/yemradisplay", m_config.path() + "/e.ini"});
        QCOMPARE(store.entries, expected);
    }

    void nativeStoreCommandRestartsTheSameStore()
    {
        QSettings native(QSettings::NativeFormat, QSettings::UserScope, "Tervane", "YemraDisplay");
        // Even where the native store is a file, the restart command names it by its registry
        // path.
        const QStringList command = YRestartEntry::arguments("/yd", &native);
        QCOMPARE(command, (QStringList{"/yd", "-registry", "HKEY_CURRENT_USER\\Software\\Tervane\\YemraDisplay"}));
        // Parsing the command again yields the same store, so a restart reopens the settings it
        // was written from.
        const YCommandLine again(command);
        QCOMPARE(again.store(), YCommandLine::RegistryStore);
        QCOMPARE(again.path(), command.last());
        QCOMPARE(YRestartEntry::name(&native), QString("0HKEY_CURRENT_USERSoftwareTervaneYemraDisplay"));
    }

    void restartEntryFiles()
    {
        // The blank in the file name checks that the Exec line quotes the path.
        QSettings ini(m_config.path() + "/with blank.ini", QSettings::IniFormat);
        // The desktop store writes files under XDG_CONFIG_HOME/autostart, the folder checked at
        // the end.
        YDesktopAutostart store;
        const QString name = YRestartEntry::name(&ini);
        YRestartEntry::write(store, &ini, 1, QString(), "/opt/yd/yemradisplay");
        QVERIFY(store.contains(YAutostartStore::Run, name));
        QFile file(store.fileName(YAutostartStore::Run, name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll())
                    .contains("\nExec=/opt/yd/yemradisplay \"" + m_config.path() + "/with blank.ini\"\n"));
        // Switching to setting 0 with a session removes the Run file and writes a RunOnce file.
        YRestartEntry::write(store, &ini, 0, "session-1", "/opt/yd/yemradisplay");
        QVERIFY(!store.contains(YAutostartStore::Run, name));
        QVERIFY(store.contains(YAutostartStore::RunOnce, name));
        // Setting 3 removes every entry for this store, leaving the autostart folder without
        // files.
        YRestartEntry::write(store, &ini, 3, "session-1", "/opt/yd/yemradisplay");
        QCOMPARE(QDir(m_config.path() + "/autostart").entryList(QDir::Files), QStringList());
    }

    void settingsDefaultsAndRepairs()
    {
        const QString file = m_config.path() + "/defaults.ini";
        // Starting with no file makes every value read a default.
        QFile::remove(file);
        QSettings settings(file, QSettings::IniFormat);
        YAppSettings values;
        values.read(&settings);
        QCOMPARE(values.autoStart, 0);
        QCOMPARE(values.configFile, QString());
        QCOMPARE(values.stickyMenus, false);
        QCOMPARE(values.stickSize, 5);
        QCOMPARE(values.stayOnTop, true);
        QCOMPARE(values.desktop, 0);
        QCOMPARE(values.listen, false);
        QCOMPARE(values.listenPort, quint16(23420));
        QCOMPARE(values.connectRemote, false);
        QCOMPARE(values.remoteAddresses, QStringList());
        QCOMPARE(values.scrolling, 1.0);
        QCOMPARE(values.passwordDigest, YAppSettings::digestText("lomb47"));
        // read writes the defaults back; after sync the file holds the default password digest and
        // scrolling value.
        settings.sync();
        QCOMPARE(settings.value("Global/Password").toString(), YAppSettings::digestText("lomb47"));
        QCOMPARE(settings.value("Performance/Scrolling").toDouble(), 1.0);
    }

    void settingsRepairs_data()
    {
        QTest::addColumn<QString>("scrolling");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("warnings");
        // Text that is not a number, zero, a negative value and NaN are replaced by 1 and written
        // back, without a warning.
        QTest::newRow("not a number") << "fast" << 1.0 << "1" << QStringList();
        QTest::newRow("zero") << "0" << 1.0 << "1" << QStringList();
        QTest::newRow("kept") << "2.5" << 2.5 << "2.5" << QStringList();
        QTest::newRow("negative") << "-0.5" << 1.0 << "1" << QStringList();
        QTest::newRow("NaN") << "nan" << 1.0 << "1" << QStringList();
        // A positive value outside 0.1 to 10 is clamped with a warning, and the stored text is
        // left unchanged.
        QTest::newRow("tiny") << "1e-300" << 0.1 << "1e-300"
                              << QStringList{"Settings: Performance/Scrolling=1e-300 is out of 0.1 to 10, 0.1 is used"};
        QTest::newRow("small") << "1e-10" << 0.1 << "1e-10"
                               << QStringList{"Settings: Performance/Scrolling=1e-10 is out of 0.1 to 10, 0.1 is used"};
        // The warning prints the parsed double, so "1e300" appears as "1e+300".
        QTest::newRow("huge") << "1e300" << 10.0 << "1e300"
                              << QStringList{"Settings: Performance/Scrolling=1e+300 is out of 0.1 to 10, 10 is used"};
    }

    void settingsRepairs()
    {
        QFETCH(QString, scrolling);
        QFETCH(double, expected);
        QFETCH(QString, stored);
        QFETCH(QStringList, warnings);
        YLogCapture log;
        const QString file = m_config.path() + "/repairs.ini";
        QFile::remove(file);
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue("Performance/Scrolling", scrolling);
        // A stored password digest is read as it is.
        settings.setValue("Global/Password", "stored");
        // Remote addresses are collected by index in order. RemotePort_1 has no address and is
        // ignored; ports 0 and 70000 become the default with a warning each.
        settings.setValue("YDM/RemoteAddress_2", "10.0.0.2");
        settings.setValue("YDM/RemotePort_2", 0);
        settings.setValue("YDM/RemotePort_1", 1000);
        settings.setValue("YDM/RemoteAddress_3", "host3");
        settings.setValue("YDM/RemotePort_3", 70000);
        YAppSettings values;
        values.read(&settings);
        QCOMPARE(values.scrolling, expected);
        QCOMPARE(settings.value("Performance/Scrolling").toString(), stored);
        QCOMPARE(values.passwordDigest, QString("stored"));
        QCOMPARE(values.remoteAddresses, (QStringList{"10.0.0.2", "host3"}));
        QCOMPARE(values.remotePorts, (QList<quint16>{23420, 23420}));
        QStringList lines;
        for (const YLogCapture::Line &line : log.lines())
            lines << line.message;
        // filter keeps the lines that contain the word, so the scrolling and port warnings are
        // checked apart.
        QCOMPARE(lines.filter("Scrolling"), warnings);
        QCOMPARE(lines.filter("RemotePort"),
                 (QStringList{"Settings: YDM/RemotePort_2=0 is no port number, 23420 is used",
                              "Settings: YDM/RemotePort_3=70000 is no port number, 23420 is used"}));
    }

    // A listening port out of range is the default port, said at Warn.
    void listenPorts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("warned");
        QTest::newRow("default") << QString() << 23420 << false;
        // 0 is accepted, as is the top value 65535; only values outside 0 to 65535 or text that is
        // not a number is replaced.
        QTest::newRow("any free port") << "0" << 0 << false;
        QTest::newRow("highest") << "65535" << 65535 << false;
        QTest::newRow("too high") << "99999" << 23420 << true;
        QTest::newRow("negative") << "-1" << 23420 << true;
        QTest::newRow("not a number") << "port" << 23420 << true;
    }

    void listenPorts()
    {
        QFETCH(QString, value);
        QFETCH(int, port);
        QFETCH(bool, warned);
        YLogCapture log;
        const QString file = m_config.path() + "/ports.ini";
        QFile::remove(file);
        QSettings settings(file, QSettings::IniFormat);
        // A null value leaves the key absent, so the default is read.
        if (!value.isNull())
            settings.setValue("YDM/ListenPort", value);
        YAppSettings values;
        values.read(&settings);
        QCOMPARE(int(values.listenPort), port);
        QStringList lines;
        for (const YLogCapture::Line &line : log.lines())
            lines << QStringLiteral("(%1-%2) %3").arg(int(line.type)).arg(int(line.level)).arg(line.message);
        QCOMPARE(lines.filter("ListenPort"),
                 warned ? QStringList{"(0-2) Settings: YDM/ListenPort=" + value + " is no port number, 23420 is used"}
                        : QStringList());
    }

    // The digest text survives a round trip through the store, also when
    // the digest holds bytes above 127 or a zero byte.
    void digestTexts()
    {
        // The reference is the MD5 digest, cut at its first zero byte, or all 16 bytes when there
        // is none.
        const QByteArray lomb = QCryptographicHash::hash("lomb47", QCryptographicHash::Md5);
        QCOMPARE(YAppSettings::digestText("lomb47"),
                 QString::fromLatin1(lomb.left(lomb.indexOf('\0') < 0 ? 16 : lomb.indexOf('\0'))));
        // Search a password whose digest has a zero byte in the middle.
        QString withZero;
        // Searches 0 to 99999 for a number whose digest has a zero byte at index 1 to 14, so the
        // text is cut short but is not empty.
        for (int n = 0; withZero.isEmpty() && n < 100000; ++n) {
            const QByteArray digest = QCryptographicHash::hash(QByteArray::number(n), QCryptographicHash::Md5);
            const int zero = digest.indexOf('\0');
            if (zero > 0 && zero < 15)
                withZero = QString::number(n);
        }
        QVERIFY(!withZero.isEmpty());
        const QByteArray digest = QCryptographicHash::hash(withZero.toLatin1(), QCryptographicHash::Md5);
        const QString text = YAppSettings::digestText(withZero);
        // The text ends just before the zero byte, so its length is the position of that byte.
        QCOMPARE(text.size(), digest.indexOf('\0'));
        QCOMPARE(text.toLatin1(), digest.left(digest.indexOf('\0')));
        for (const QString &password : {QString("lomb47"), withZero}) {
            const QString file = m_config.path() + "/digest.ini";
            {
                QSettings out(file, QSettings::IniFormat);
                out.setValue("Global/Password", YAppSettings::digestText(password));
            }
            QSettings in(file, QSettings::IniFormat);
            YAppSettings values;
            values.read(&in);
            QCOMPARE(values.passwordDigest, YAppSettings::digestText(password));
        }
        QVERIFY(YAppSettings::digestText("lomb47") != YAppSettings::digestText("lomb48"));
    }

    void qtVersions()
    {
        QVERIFY(YQtVersion::sufficient("5.15.8", "5.15.0"));
        QVERIFY(YQtVersion::sufficient("5.15.0", "5.15.0"));
        QVERIFY(!YQtVersion::sufficient("5.14.2", "5.15.0"));
        QVERIFY(!YQtVersion::sufficient("4.8.7", "5.15.0"));
        QVERIFY(YQtVersion::sufficient("6.0.0", "5.15.0"));
        // Major, minor and patch are packed as bytes: 4.8.0 gives 4*65536 + 8*256 = 264192.
        QCOMPARE(YQtVersion::number("4.8.0"), 4 * 65536 + 8 * 256);
        // The Qt in use meets the program's own minimum version.
        QVERIFY(YQtVersion::sufficient(qVersion(), YQtVersion::required()));
    }
};

// Runs with a QCoreApplication, since no test here needs widgets.
QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
