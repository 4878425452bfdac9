/*
 * Tests the about dialog against a scripted process. FakeProcess supplies modules, version records
 * and memory figures, and AboutBox swaps the modal loop for a callback and reads the dialog's
 * tables and labels by object name. Each case builds a process, fills the box through
 * fillApplicationInfo(), execAbout() or refreshMemoryUsage(), and then compares rows, row kinds,
 * titles and displays. The module registry behind YemraVersionHandler is shared and only grows, so
 * the cases depend on their declaration order: early ones require that no kind-3 entry exists,
 * later ones register modules that remain, and the last reads the real process.
 */
#include "CYemraAboutDlg.h"
#include "StringArrayStorage.h"
#include "YProcessInfo.h"
#include "YemraVersionHandler.h"

#include <QApplication>
#include <QDir>
#include <QLCDNumber>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// A process of chosen modules, version records and memory figures.
class FakeProcess : public YProcessInfo
{
public:
    // The scripted list is copied even when listable is false, so only the returned flag tells the
    // dialog that listing failed.
    bool loadedModules(QVector<Module> *list) const override
    {
        *list = modules;
        return listable;
    }
    // A path with no stored record gives a default-constructed YVersionRecord.
    YVersionRecord versionRecord(const QString &filePath) const override { return records.value(filePath); }
    bool memory(Memory *figures) const override
    {
        // When memory is unreadable the figures are left untouched, and memoryDigits relies on
        // this to check that the displays keep their old values.
        if (!memoryReadable)
            return false;
        *figures = memoryFigures;
        return true;
    }

    void add(const QString &baseName, const QString &filePath = QString(),
             const YVersionRecord &record = YVersionRecord())
    {
        modules.append({baseName, filePath});
        // Records are keyed by path, so modules sharing a path, empty ones included, share one
        // record. A null record is never stored.
        if (!record.isNull())
            records.insert(filePath, record);
    }

    bool listable = true;
    QVector<Module> modules;
    QHash<QString, YVersionRecord> records;
    bool memoryReadable = true;
    // Both figures are in bytes, and the displays show them in KiB: 4096 reads as 4.
    Memory memoryFigures = {0, 0};
};

// The about box without a modal loop: exec() runs the test's check instead.
class AboutBox : public CYemraAboutDlg
{
public:
    explicit AboutBox(const YProcessInfo *process = nullptr, QWidget *parent = nullptr)
        : CYemraAboutDlg(parent)
    {
        // A null process keeps the dialog's own process source, which is how runningProcess reads
        // the real process.
        if (process)
            setProcessInfo(process);
    }
    // Called by execAbout() where the modal loop would run.
    int exec() override
    {
        // The flag is cleared before forwarding, so any exec() reached again from
        // CYemraAboutDlg::exec() takes the stub path below instead of forwarding once more.
        if (callerExec) {
            callerExec = false;
            return CYemraAboutDlg::exec();
        }
        // whileShown runs where the modal loop would, so it sees the dialog while it is open, for
        // example its running refresh timer. The stub always accepts.
        if (whileShown)
            whileShown();
        return QDialog::Accepted;
    }
    // What a caller that only knows QDialog does.
    int execAsCaller()
    {
        callerExec = true;
        // Calling through the QDialog pointer uses virtual dispatch the way a generic caller
        // would, reaching the override above with the flag set.
        return static_cast<QDialog *>(this)->exec();
    }

    StringArrayStorage *table(const char *view) const
    {
        // Precondition: a view with this object name exists and its model is a StringArrayStorage.
        return qobject_cast<StringArrayStorage *>(findChild<QTableView *>(QLatin1String(view))->model());
    }
    // Precondition: a label with this object name exists.
    QString label(const char *name) const { return findChild<QLabel *>(QLatin1String(name))->text(); }
    QStringList keys(const char *view) const
    {
        StringArrayStorage *model = table(view);
        QStringList texts;
        // Returns column 0 of each row in table order, which the sorting check compares against a
        // sorted copy.
        for (int r = 0; r < model->rowCount(); ++r)
            texts.append(model->data(model->index(r, 0)).toString());
        return texts;
    }

    std::function<void()> whileShown;
    bool callerExec = false;
};

YVersionRecord fixedRecord(quint64 version, const QDateTime &date = QDateTime())
{
    YVersionRecord record;
    // A null date leaves the record without a date.
    record.setFixedInfo(version, date);
    return record;
}

quint64 packed(quint16 a, quint16 b, quint16 c, quint16 d)
{
    // Packs four 16-bit parts in a.b.c.d order, so packed(5, 15, 8, 0) displays as 5.15.8.0.
    return YVersionRecord::packVersion({a, b, c, d});
}

} // namespace

// Lets YVersionRecord travel through QTest data columns.
Q_DECLARE_METATYPE(YVersionRecord)

// The module registry is process-wide and only grows: the cases run in
// declaration order, those that need no application entry first.
class TstAboutDlg : public QObject
{
    Q_OBJECT

private slots:
    void executableRecordNamesTheBox_data()
    {
        QTest::addColumn<YVersionRecord>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("version");

        const QString table = QStringLiteral("040904B0");
        YVersionRecord full = fixedRecord(packed(9, 9, 9, 9));
        full.addTranslation(0x0409, 0x04B0);
        full.setString(table, QStringLiteral("FileVersion"), QStringLiteral("2, 4, 1, 0"));
        full.setString(table, QStringLiteral("ProductName"), QStringLiteral("Sample"));
        QTest::newRow("named") << full << "About Sample Application"
                               << "Sample (2.4.1.0)"
                               << "2.4.1.0";

        YVersionRecord noFileVersion = fixedRecord(packed(1, 2, 0, 0));
        noFileVersion.addTranslation(0x0409, 0x04B0);
        noFileVersion.setString(table, QStringLiteral("ProductName"), QStringLiteral("Sample"));
        QTest::newRow("no FileVersion") << noFileVersion << "About <unknown> Application"
                                        << "Application and version"
                                        << "1.2.0.0";

        YVersionRecord noName = fixedRecord(packed(1, 2, 0, 0));
        noName.addTranslation(0x0409, 0x04B0);
        noName.setString(table, QStringLiteral("FileVersion"), QString());
        QTest::newRow("no name, empty FileVersion") << noName << "About <unknown> Application"
                                                    << "<unknown> (Unknown version)"
                                                    << "no version info";
    }

    void executableRecordNamesTheBox()
    {
        QFETCH(YVersionRecord, record);
        QFETCH(QString, title);
        QFETCH(QString, application);
        QFETCH(QString, version);
        // Requires that there is no kind-3 registry entry yet; this stops holding once
        // execAboutFillsSortsAndRefreshes registers the executable.
        QCOMPARE(YemraVersionHandler::count(3), 0);
        // Only the first module names the application.
        YVersionRecord other = record;
        other.setString(QStringLiteral("040904B0"), QStringLiteral("ProductName"), QStringLiteral("Other"));
        other.setString(QStringLiteral("040904B0"), QStringLiteral("LegalCopyright"), QStringLiteral("(c) Tervane"));
        FakeProcess process;
        process.add(QStringLiteral("sample"), QStringLiteral("/opt/yd/sample"), record);
        process.add(QStringLiteral("libother.so"), QStringLiteral("/opt/yd/libother.so"), other);
        AboutBox box(&process);
        QVERIFY(box.fillApplicationInfo());
        QCOMPARE(box.windowTitle(), title);
        QCOMPARE(box.label("labelApplication"), application);
        // The executable's record has no LegalCopyright, so the other module's is used, rewritten
        // into a full sentence.
        QCOMPARE(box.label("labelCopyright"), QStringLiteral("Copyright Tervane. All rights reserved."));
        QCOMPARE(box.table("tableAllDeps")->findRow(QStringLiteral("sample")),
                 QStringList({"sample", version, "/opt/yd/sample"}));
        // The copyright names the maker: that module is listed as the maker's.
        QCOMPARE(box.keys("tableYemraDll"), QStringList({"libother.so"}));
    }

    void copyrightOfTheExecutable()
    {
        YVersionRecord own;
        own.setString(QStringLiteral("040904B0"), QStringLiteral("LegalCopyright"), QStringLiteral("(c) Tervane"));
        FakeProcess process;
        process.add(QStringLiteral("sample"), QStringLiteral("/opt/yd/sample"), own);
        AboutBox box(&process);
        QVERIFY(box.fillApplicationInfo());
        QCOMPARE(box.label("labelCopyright"), QStringLiteral("(c) Tervane"));
        QCOMPARE(box.table("tableYemraDll")->rowKind(QStringLiteral("sample")), 1);
        QCOMPARE(box.windowTitle(), QStringLiteral("About <unknown> Application"));
    }

    void loadedModuleRows()
    {
        // A real empty file gives one module a path on disk, so its date column comes from the
        // file instead of a record.
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("libonfile.so"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        YVersionRecord nokia;
        nokia.setString(QStringLiteral("040904B0"), QStringLiteral("CompanyName"), QStringLiteral("Nokia Corporation"));
        YVersionRecord vendor = fixedRecord(packed(9, 0, 0, 0));
        vendor.addTranslation(0x0407, 0x04E4);
        vendor.setString(QStringLiteral("040704E4"), QStringLiteral("FileVersion"), QStringLiteral("1, 2, 3, 4"));
        vendor.setString(QStringLiteral("040704E4"), QStringLiteral("CompanyName"), QStringLiteral("TERVANE GmbH"));

        FakeProcess process;
        // The modules cover these cases: no path, no base name, a fixed version only, a
        // case-variant duplicate, a foreign CompanyName, strings under another translation, a
        // fixed date, and an existing file.
        process.add(QStringLiteral("app"), QStringLiteral("/opt/yd/app"));
        process.add(QStringLiteral("linux-vdso.so.1"));
        process.add(QString(), QStringLiteral("/opt/yd/nameless.so"));
        process.add(QStringLiteral("libQt5Core.so.5"), QStringLiteral("/usr/lib/libQt5Core.so.5"),
                    fixedRecord(packed(5, 15, 8, 0)));
        process.add(QStringLiteral("LIBQT5CORE.SO.5"), QStringLiteral("/other/LIBQT5CORE.SO.5"));
        process.add(QStringLiteral("libnokia.so"), QStringLiteral("/opt/yd/libnokia.so"), nokia);
        process.add(QStringLiteral("libvendor.so"), QStringLiteral("/opt/yd/libvendor.so"), vendor);
        process.add(QStringLiteral("libdated.so"), QStringLiteral("/opt/yd/libdated.so"),
                    fixedRecord(packed(3, 0, 0, 0), QDateTime(QDate(2012, 9, 15), QTime(18, 56, 47))));
        process.add(QStringLiteral("libonfile.so"), existing);
        AboutBox box(&process);
        QVERIFY(box.fillApplicationInfo());

        StringArrayStorage *all = box.table("tableAllDeps");
        QCOMPARE(all->findRow(QStringLiteral("app")), QStringList({"app", "no version info", "/opt/yd/app"}));
        QCOMPARE(all->findRow(QStringLiteral("linux-vdso.so.1")),
                 QStringList({"linux-vdso.so.1", "no version info", "Module path not found"}));
        // findRow matches case-insensitively. The lower-case key finds the row that keeps the
        // first-added module's spelling and path.
        QCOMPARE(all->findRow(QStringLiteral("libqt5core.so.5")),
                 QStringList({"libQt5Core.so.5", "5.15.8.0", "/usr/lib/libQt5Core.so.5"}));
        // The platform library and the module with a foreign CompanyName get kind 3. The vendor
        // module, whose CompanyName under its own translation gives kind 1, also lands in
        // tableYemraDll.
        QCOMPARE(all->rowKind(QStringLiteral("libQt5Core.so.5")), 3);
        QCOMPARE(all->rowKind(QStringLiteral("libnokia.so")), 3);
        QCOMPARE(all->findRow(QStringLiteral("libvendor.so")).value(1), QStringLiteral("1.2.3.4"));
        QCOMPARE(all->rowKind(QStringLiteral("libvendor.so")), 1);
        QCOMPARE(all->findRow(QStringLiteral("libdated.so")).value(3), QStringLiteral("2012/09/15 18:56:47"));
        // The file's date depends on when it was created, so only its format is checked.
        const QString fileDate = all->findRow(QStringLiteral("libonfile.so")).value(3);
        QVERIFY(QDateTime::fromString(fileDate, QStringLiteral("yyyy/MM/dd hh:mm:ss")).isValid());
        // Nine modules were added but seven rows are expected, so two of them produce no row of
        // their own.
        QCOMPARE(box.keys("tableAllDeps").size(), 7);

        QCOMPARE(box.keys("tableYemraDll"), QStringList({"libvendor.so"}));
        QCOMPARE(box.table("tableYemraDll")->rowKind(QStringLiteral("libvendor.so")), 1);
    }

    void listsAtMost512Modules()
    {
        FakeProcess process;
        // 513 modules, m000 to m512. The zero padding keeps name order equal to insertion order,
        // so m512 is the one left out by the cap of 512.
        for (int i = 0; i < 513; ++i)
            process.add(QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0')));
        AboutBox box(&process);
        QVERIFY(box.fillApplicationInfo());
        QCOMPARE(box.table("tableAllDeps")->rowCount(), 512);
        QVERIFY(!box.table("tableAllDeps")->findRow(QStringLiteral("m511")).isEmpty());
        QVERIFY(box.table("tableAllDeps")->findRow(QStringLiteral("m512")).isEmpty());
    }

    void unlistableModulesLeaveTablesEmpty()
    {
        FakeProcess process;
        process.listable = false;
        AboutBox box(&process);
        // An unreadable module list makes fillApplicationInfo fail and leaves both tables empty
        // and the title unknown.
        QVERIFY(!box.fillApplicationInfo());
        QCOMPARE(box.table("tableAllDeps")->rowCount(), 0);
        QCOMPARE(box.table("tableYemraLib")->rowCount(), 0);
        QCOMPARE(box.windowTitle(), QStringLiteral("About <unknown> Application"));
    }

    void execAboutFillsSortsAndRefreshes()
    {
        FakeProcess process;
        process.add(QStringLiteral("zeta"));
        process.add(QStringLiteral("Alpha"));
        process.add(QStringLiteral("beta"));
        // The bytes equal 1000 and 2000 KiB, so the VM display reads 2000.
        process.memoryFigures = {1000 << 10, 2000 << 10};
        AboutBox box(&process);
        auto *tabs = box.findChild<QTabWidget *>(QStringLiteral("tabDependancies"));
        QTimer *timer = nullptr;
        // Checked while the box is shown: the refresh timer runs at one-second intervals, and it
        // must be stopped once execAbout returns.
        box.whileShown = [&] {
            timer = box.findChild<QTimer *>();
            QVERIFY(timer && timer->isActive());
            QCOMPARE(timer->interval(), 1000);
        };
        QCOMPARE(box.execAbout(), int(QDialog::Accepted));
        QVERIFY(timer && !timer->isActive());

        // No application was registered, so the running executable was.
        QCOMPARE(YemraVersionHandler::count(3), 1);
        // From here on the registry keeps this kind-3 entry, and every later case sees it.
        const QString executable = YemraVersionHandler::entry(0, 3).name();
        QCOMPARE(box.windowTitle(), QStringLiteral("About %1 Application").arg(executable));
        QVERIFY(box.keys("tableAllDeps").contains(executable));
        QStringList sorted = box.keys("tableAllDeps");
        // The comparison uses lower-cased keys, so Alpha sorts ahead of beta and zeta despite its
        // capital letter.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return a.toLower() < b.toLower(); });
        QCOMPARE(box.keys("tableAllDeps"), sorted);
        QCOMPARE(box.keys("tableAllDeps").first(), QStringLiteral("Alpha"));

        QCOMPARE(box.table("tableAllDeps")->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Library Path"));
        QCOMPARE(box.table("tableYemraLib")->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Build date"));
        // A YemraDialogs.lib row is expected even though this process listed no such module.
        QVERIFY(box.keys("tableYemraLib").contains(QStringLiteral("YemraDialogs.lib")));
        QCOMPARE(box.table("tableYemraLib")->findRow(QStringLiteral("YemraDialogs.lib")).value(1),
                 QStringLiteral("3.0.1.0"));

        // No module of the maker: the "Yemra DLL" tab is gone, "Yemra LIB" stays.
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("All DLL"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Yemra LIB"));
        QCOMPARE(box.findChild<QLCDNumber *>(QStringLiteral("vmUsage"))->intValue(), 2000);
        // The cancel button must be hidden in the about box.
        QVERIFY(!box.findChild<QWidget *>(QStringLiteral("cancelButton"))->isVisibleTo(&box));
    }

    void memoryDigits_data()
    {
        QTest::addColumn<quint64>("kib");
        QTest::addColumn<int>("digits");
        // The RAM display uses at least five digits, grows to six and eight with the KiB value,
        // and stays at eight above that.
        QTest::newRow("small") << quint64(1000) << 5;
        QTest::newRow("five digits") << quint64(99999) << 5;
        QTest::newRow("six digits") << quint64(123456) << 6;
        QTest::newRow("eight digits") << quint64(12345678) << 8;
        QTest::newRow("more stays at eight") << quint64(200000000) << 8;
    }

    void memoryDigits()
    {
        QFETCH(quint64, kib);
        QFETCH(int, digits);
        FakeProcess process;
        process.memoryFigures = {kib << 10, 4096};
        AboutBox box(&process);
        QVERIFY(box.refreshMemoryUsage());
        auto *ram = box.findChild<QLCDNumber *>(QStringLiteral("ramUsage"));
        auto *vm = box.findChild<QLCDNumber *>(QStringLiteral("vmUsage"));
        QCOMPARE(ram->digitCount(), digits);
        // Values are compared only below eight digits; the eight-digit rows check just the digit
        // count.
        if (digits < 8)
            QCOMPARE(quint64(ram->intValue()), kib);
        QCOMPARE(vm->digitCount(), 5);
        // The VM figure, 4096 bytes, is 4 KiB, shown with the minimum of five digits.
        QCOMPARE(vm->intValue(), 4);

        // Figures that cannot be read leave the displays as they were.
        process.memoryReadable = false;
        // slotRefresh reads the figures again. With memory unreadable, the digit count and the
        // value 4 stay as they were.
        box.slotRefresh();
        QCOMPARE(ram->digitCount(), digits);
        QCOMPARE(vm->intValue(), 4);
    }

    void registeredModulesJoinLoadedRows()
    {
        // These registrations remain for the later cases. The lookups below show that kind 3 and 2
        // entries appear with a .dll name and the kind 1 entry with a .lib name.
        QVERIFY(YemraVersionHandler::registerModule(QStringLiteral("YemraMerged"), 3, QStringLiteral("1.0"),
                                                    QStringLiteral("Sep 15 2012 18:56:47")));
        QVERIFY(YemraVersionHandler::registerModule(QStringLiteral("YemraNoDate"), 2, QStringLiteral("0.0.0.0"),
                                                    QString()));
        QVERIFY(YemraVersionHandler::registerModule(QStringLiteral("YemraLoose"), 3, QStringLiteral("2.0"),
                                                    QStringLiteral("Jan  1 2013 10:00:00")));
        QVERIFY(YemraVersionHandler::registerModule(QStringLiteral("YemraStatic"), 1, QStringLiteral("0.0.0.0"),
                                                    QString()));
        FakeProcess process;
        process.add(QStringLiteral("app"));
        process.add(QStringLiteral("yemramerged.dll"), QStringLiteral("/opt/yd/yemramerged.dll"),
                    fixedRecord(packed(7, 1, 0, 0), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))));
        process.add(QStringLiteral("YEMRANODATE.DLL"), QStringLiteral("/opt/yd/YEMRANODATE.DLL"),
                    fixedRecord(packed(0, 5, 0, 0)));
        AboutBox box(&process);
        QVERIFY(box.fillApplicationInfo());

        StringArrayStorage *all = box.table("tableAllDeps");
        // The loaded module is matched to its registration case-insensitively and keeps its loaded
        // spelling, version, path and record date.
        QCOMPARE(all->findRow(QStringLiteral("YemraMerged.dll")),
                 QStringList({"yemramerged.dll", "7.1.0.0", "/opt/yd/yemramerged.dll", "2020/01/02 03:04:05"}));
        QCOMPARE(all->rowKind(QStringLiteral("YemraMerged.dll")), 1);
        QCOMPARE(all->findRow(QStringLiteral("YemraNoDate.dll")),
                 QStringList({"YEMRANODATE.DLL", "0.5.0.0", "/opt/yd/YEMRANODATE.DLL", ""}));
        // A registered module that is not loaded gets no row here, only a DLL-table row with an
        // unknown path, its registered date, and its version padded to four parts.
        QVERIFY(all->findRow(QStringLiteral("YemraLoose.dll")).isEmpty());
        // A merged row without a date keeps the date column of every row.
        QCOMPARE(all->columnCount(), 4);

        StringArrayStorage *dll = box.table("tableYemraDll");
        QCOMPARE(dll->findRow(QStringLiteral("YemraMerged.dll")), all->findRow(QStringLiteral("YemraMerged.dll")));
        QCOMPARE(dll->rowKind(QStringLiteral("YemraMerged.dll")), 1);
        QCOMPARE(dll->rowKind(QStringLiteral("YemraNoDate.dll")), 3);
        QCOMPARE(dll->findRow(QStringLiteral("YemraLoose.dll")),
                 QStringList({"YemraLoose.dll", "2.0.0.0", "unknown path", "2013/01/01 10:00:00"}));

        StringArrayStorage *lib = box.table("tableYemraLib");
        QCOMPARE(lib->findRow(QStringLiteral("YemraStatic.lib")),
                 QStringList({"YemraStatic.lib", "no version info", ""}));
        QCOMPARE(lib->rowKind(QStringLiteral("YemraStatic.lib")), 1);
        QCOMPARE(lib->rowKind(QStringLiteral("YemraDialogs.lib")), 3);
    }

    void applicationEntryNamesTheBox()
    {
        // A kind-4 entry whose name matches the loaded executable case-insensitively names the box
        // and the label, with .exe appended.
        QVERIFY(YemraVersionHandler::registerModule(QStringLiteral("zzYemraDisplay"), 4, QStringLiteral("2.4.1"),
                                                    QString()));
        YVersionRecord own = fixedRecord(packed(2, 4, 1, 0));
        own.addTranslation(0x0409, 0x04B0);
        own.setString(QStringLiteral("040904B0"), QStringLiteral("FileVersion"), QStringLiteral("2.4.1.0"));
        own.setString(QStringLiteral("040904B0"), QStringLiteral("ProductName"), QStringLiteral("Product"));
        FakeProcess process;
        process.add(QStringLiteral("zzyemradisplay"), QStringLiteral("/opt/yd/zzyemradisplay"), own);
        AboutBox box(&process);
        QVERIFY(box.fillApplicationInfo());
        QCOMPARE(box.windowTitle(), QStringLiteral("About zzYemraDisplay.exe Application"));
        QCOMPARE(box.label("labelApplication"), QStringLiteral("zzYemraDisplay.exe (2.4.1.0)"));

        // The executable's row and the application entry are one row.
        StringArrayStorage *all = box.table("tableAllDeps");
        // No separate .exe row exists. The merged row keeps the loaded name, shows the application
        // directory as its path, and has kind 2.
        QVERIFY(all->findRow(QStringLiteral("zzYemraDisplay.exe")).isEmpty());
        QCOMPARE(all->findRow(QStringLiteral("zzyemradisplay")),
                 QStringList({"zzyemradisplay", "2.4.1.0",
                              QDir::toNativeSeparators(QCoreApplication::applicationDirPath()), ""}));
        QCOMPARE(all->rowKind(QStringLiteral("zzyemradisplay")), 2);
    }

    void runningProcess()
    {
        // Without an application or active window icon the parent's icon is shown.
        QPixmap red(16, 16);
        red.fill(Qt::red);
        QWidget parent;
        parent.setWindowIcon(QIcon(red));
        // With no process given, the dialog reads the real running process, together with the
        // registrations left by earlier cases.
        AboutBox box(nullptr, &parent);
        QCOMPARE(box.findChild<QLabel *>(QStringLiteral("icon"))->pixmap(Qt::ReturnByValue).toImage().pixelColor(8, 8),
                 QColor(Qt::red));

        // Goes once through the real exec path; the exec nested inside it reaches the stub, which
        // accepts.
        QCOMPARE(box.execAsCaller(), int(QDialog::Accepted));
        StringArrayStorage *all = box.table("tableAllDeps");
        const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // Exactly one row names the executable in any letter case, so its registered and loaded
        // rows were merged.
        QCOMPARE(box.keys("tableAllDeps").filter(executable, Qt::CaseInsensitive).size(), 1);
        QCOMPARE(all->rowKind(executable), 2);
        QCOMPARE(all->findRow(executable).value(1), QStringLiteral("2.4.1.0"));
        QVERIFY(box.keys("tableYemraDll").contains(executable));

        // The loaded Qt core library must appear once, with kind 3 and a version starting with 5.
        const QStringList core = box.keys("tableAllDeps").filter(QStringLiteral("libQt5Core.so."));
        QCOMPARE(core.size(), 1);
        QCOMPARE(all->rowKind(core.first()), 3);
        QVERIFY(all->findRow(core.first()).value(1).startsWith(QStringLiteral("5.")));
        // The real process reports nonzero RAM and VM figures.
        QVERIFY(box.findChild<QLCDNumber *>(QStringLiteral("ramUsage"))->intValue() > 0);
        QVERIFY(box.findChild<QLCDNumber *>(QStringLiteral("vmUsage"))->intValue() > 0);
    }
};

// Creates the application object the widgets need and runs the slots in declaration order, which
// the shared registry depends on.
QTEST_MAIN(TstAboutDlg)
#include "tst_aboutdlg.moc"
