#include "YDesktopAutostart.h"
#include "YRegistryPath.h"
#include "YSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TstSettingsStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

    QString root() const { return m_config.path(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QCOMPARE(YRegistryPath::configRoot(), m_config.path());
    }

    void registryPathsToFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("file");
        QTest::newRow("user software") << "HKEY_CURRENT_USER\\Software\\Tervane\\YemraDisplay"
                                       << "/Tervane/YemraDisplay.conf";
        QTest::newRow("leading separator") << "\\HKEY_CURRENT_USER\\Software\\Tervane\\Other"
                                           << "/Tervane/Other.conf";
        QTest::newRow("doubled separators") << "HKEY_CURRENT_USER\\\\Software\\Tervane\\\\X"
                                            << "/Tervane/X.conf";
        QTest::newRow("forward slashes") << "HKEY_CURRENT_USER/Software/Tervane/X"
                                         << "/Tervane/X.conf";
        QTest::newRow("software in any case") << "HKEY_CURRENT_USER\\SOFTWARE\\A"
                                              << "/A.conf";
        QTest::newRow("other hive") << "HKEY_LOCAL_MACHINE\\Software\\X"
                                    << "/HKEY_LOCAL_MACHINE/Software/X.conf";
        QTest::newRow("user outside software") << "HKEY_CURRENT_USER\\Console"
                                               << "/HKEY_CURRENT_USER/Console.conf";
        QTest::newRow("dot-dot") << "HKEY_CURRENT_USER\\Software\\..\\..\\etc\\passwd"
                                 << "";
        QTest::newRow("dot") << "HKEY_CURRENT_USER\\Software\\Tervane\\.\\X"
                             << "";
        QTest::newRow("hive only") << "HKEY_LOCAL_MACHINE"
                                   << "";
        QTest::newRow("nothing below software") << "HKEY_CURRENT_USER\\Software\\"
                                                << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void registryPathsToFiles()
    {
        QFETCH(QString, path);
        QFETCH(QString, file);
        QCOMPARE(YRegistryPath::toFile(path), file.isEmpty() ? QString() : root() + file);
        if (!file.isEmpty())
            QCOMPARE(YRegistryPath::toFile(YRegistryPath::fromFile(root() + file)), root() + file);
    }

    void filesToRegistryPaths()
    {
        QCOMPARE(YRegistryPath::fromFile(root() + "/Tervane/YemraDisplay.conf"),
                 QString("\\HKEY_CURRENT_USER\\Software\\Tervane\\YemraDisplay"));
        QCOMPARE(YRegistryPath::fromFile(root() + "/HKEY_LOCAL_MACHINE/Software/X.conf"),
                 QString("\\HKEY_LOCAL_MACHINE\\Software\\X"));
        QCOMPARE(YRegistryPath::fromFile("/elsewhere/X.conf"), QString("/elsewhere/X.conf"));
        QCOMPARE(YRegistryPath::fromFile(root() + "/X.ini"), root() + "/X.ini");
    }

    // The native store of the organisation and application is one file,
    // whether it is opened by name or by its registry path.
    void nativeStoreIsTheFileQtUses()
    {
        {
            QSettings byName(QSettings::NativeFormat, QSettings::UserScope, "Tervane", "YemraDisplay");
            byName.setValue("Global/ConfigFile", "/a/b.ydcf");
        }
        QScopedPointer<QSettings> byPath(
            YSettingsStore::openRegistry("HKEY_CURRENT_USER\\Software\\Tervane\\YemraDisplay", nullptr));
        QVERIFY(byPath);
        QCOMPARE(byPath->value("Global/ConfigFile").toString(), QString("/a/b.ydcf"));
        QCOMPARE(byPath->format(), QSettings::NativeFormat);
        QCOMPARE(YSettingsStore::name(byPath.data()), QString("\\HKEY_CURRENT_USER\\Software\\Tervane\\YemraDisplay"));
        QVERIFY(!YSettingsStore::openRegistry("HKEY_CURRENT_USER\\Software\\..\\x", nullptr));

        QSettings ini(root() + "/plain.ini", QSettings::IniFormat);
        QCOMPARE(YSettingsStore::name(&ini), root() + "/plain.ini");
    }

    void execQuoting_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << QStringList{"/usr/bin/yd", "-registry", "HKEY_X"} << "/usr/bin/yd -registry HKEY_X";
        QTest::newRow("blank") << QStringList{"/opt/my app/yd", "/home/u/a b.ini"}
                               << "\"/opt/my app/yd\" \"/home/u/a b.ini\"";
        QTest::newRow("backslashes") << QStringList{"/yd", "-registry", "HKEY_CURRENT_USER\\Software\\T"}
                                     << "/yd -registry \"HKEY_CURRENT_USER\\\\Software\\\\T\"";
        QTest::newRow("shell characters") << QStringList{"/yd", "a$b`c\"d"} << "/yd \"a\\$b\\`c\\\"d\"";
        QTest::newRow("percent") << QStringList{"/yd", "100%.ini"} << "/yd 100%%.ini";
        QTest::newRow("empty argument") << QStringList{"/yd", ""} << "/yd \"\"";
        QTest::newRow("quote and semicolon") << QStringList{"/yd", "it's;x"} << "/yd \"it's;x\"";
    }

    void execQuoting()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, exec);
        QCOMPARE(YDesktopAutostart::execLine(arguments), exec);
    }

    void valueEscaping()
    {
        QCOMPARE(YDesktopAutostart::escapeValue("a\\b\nc\td"), QString("a\\\\b\\nc\\td"));
        QCOMPARE(YDesktopAutostart::escapeValue(" lead"), QString("\\slead"));
    }

    void desktopFiles()
    {
        YDesktopAutostart store;
        const QString name = "0HKEY_CURRENT_USERSoftwareTervaneYemraDisplay";
        QVERIFY(!store.contains(YAutostartStore::Run, name));
        QVERIFY(store.set(YAutostartStore::Run, name, {"/usr/bin/yd", "-registry", "HKEY_CURRENT_USER\\Software\\T"}));
        QVERIFY(store.contains(YAutostartStore::Run, name));
        QVERIFY(!store.contains(YAutostartStore::RunOnce, name));
        const QString file = store.fileName(YAutostartStore::Run, name);
        QVERIFY(file.startsWith(root() + "/autostart/"));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(in.readAll());
        QVERIFY(text.startsWith("[Desktop Entry]\nType=Application\n"));
        QVERIFY2(text.contains("\nExec=/usr/bin/yd -registry \"HKEY_CURRENT_USER\\\\\\\\Software\\\\\\\\T\"\n"),
                 qPrintable(text));
        QVERIFY(text.contains("\nX-YemraDisplay-Entry=" + name + "\n"));
        // The entry starts the program in the folder it was started from, where its relative names are found.
        QVERIFY2(text.contains("\nPath=" + QDir::currentPath() + "\n"), qPrintable(text));
        // Replaced atomically: no temporary file is left behind.
        QVERIFY(store.set(YAutostartStore::Run, name, {"/usr/bin/yd", "x.ini"}));
        QCOMPARE(QDir(root() + "/autostart").entryList(QDir::Files).size(), 1);
        QVERIFY(store.remove(YAutostartStore::Run, name));
        QVERIFY(!store.contains(YAutostartStore::Run, name));
        QVERIFY(store.remove(YAutostartStore::Run, name));

        // A 255-character entry name still makes a short file name.
        const QString longName = "1" + QString(254, 'x');
        QVERIFY(store.set(YAutostartStore::RunOnce, longName, {"/yd"}));
        QVERIFY(QFileInfo(store.fileName(YAutostartStore::RunOnce, longName)).fileName().size() < 80);
    }
};

QTEST_GUILESS_MAIN(TstSettingsStore)
#include "tst_settingsstore.moc"
