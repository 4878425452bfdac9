#include "CYemraAboutDlg.h"

#include "StringArrayStorage.h"
#include "YProcessInfo.h"
#include "YemraDialogsResources.h"
#include "YemraVersionHandler.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTimer>

#include <climits>

namespace {

// The loaded modules are read into a table of this many entries.
const int MaxModules = 512;
// Kinds passed with each row to the tables: a row is native, application or toolkit.
const int NativeRow = 1;
const int ApplicationRow = 2;
const int ToolkitRow = 3;
const QString DateFormat = QStringLiteral("yyyy/MM/dd hh:mm:ss");
// The string table every record of the maker is written in (U.S. English, Unicode).
const QString FixedTable = QStringLiteral("040904B0");

// An invalid date yields an empty cell rather than text.
QString dateText(const QDateTime &date)
{
    return date.isValid() ? date.toString(DateFormat) : QString();
}

// Falls back to the metadata change time when the file system gives no birth time.
QDateTime creationTime(const QFileInfo &file)
{
    const QDateTime birth = file.birthTime();
    return birth.isValid() ? birth : file.metadataChangeTime();
}

} // namespace

// What is gathered about one loaded module before it becomes a row.
struct CYemraAboutDlg::ModuleRow
{
    QString version;
    QDateTime date;
    // inspect can only raise kind to ToolkitRow. When the row is added, maker outranks kind and
    // the row is shown as native.
    int kind = NativeRow;
    bool maker = false;

    // The tests every company and copyright text goes through.
    void inspect(const QString &text)
    {
        // Static, so the pattern is built once. Both tests may fire for the same text.
        static const QRegularExpression toolkit(QStringLiteral("(trolltech|nokia)"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (toolkit.match(text).hasMatch())
            kind = ToolkitRow;
        if (text.contains(QLatin1String("Tervane"), Qt::CaseInsensitive))
            maker = true;
    }
};

bool CYemraAboutDlg::showAbout(QWidget *parent)
{
    // The dialog lives on the stack for the call. execAbout fills it, so a bare exec on a new
    // dialog is rerouted the same way.
    CYemraAboutDlg dialog(parent);
    return dialog.execAbout() == QDialog::Accepted;
}

CYemraAboutDlg::CYemraAboutDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_processInfo(&YProcessInfo::current())
{
    ensureYemraDialogsResources();
    setupUi(this);
    cancelButton->hide();

    // The icon comes from the first non-null of the application, the active window and the parent.
    QIcon appIcon = QApplication::windowIcon();
    if (appIcon.isNull() && QApplication::activeWindow())
        appIcon = QApplication::activeWindow()->windowIcon();
    if (appIcon.isNull() && parent)
        appIcon = parent->windowIcon();
    if (!appIcon.isNull()) {
        // actualSize never exceeds the label's size, so the picture fits the label as laid out.
        const QPixmap picture = appIcon.pixmap(appIcon.actualSize(icon->size()));
        if (!picture.isNull())
            icon->setPixmap(picture);
    }

    m_allDll = new StringArrayStorage(this);
    m_yemraDll = new StringArrayStorage(this);
    m_yemraLib = new StringArrayStorage(this);
    tableAllDeps->setModel(m_allDll);
    tableYemraDll->setModel(m_yemraDll);
    tableYemraLib->setModel(m_yemraLib);
}

void CYemraAboutDlg::setProcessInfo(const YProcessInfo *processInfo)
{
    // A null pointer restores the running process.
    m_processInfo = processInfo ? processInfo : &YProcessInfo::current();
}

int CYemraAboutDlg::execAbout()
{
    const QStringList withPath = {tr("Name"), tr("Version"), tr("Library Path"), tr("Build date")};
    m_allDll->setHeader(withPath);
    m_yemraDll->setHeader(withPath);
    m_yemraLib->setHeader({tr("Name"), tr("Version"), tr("Build date")});

    // The executable registers itself only when count(3) reports nothing, so running the box again
    // does not register it twice.
    if (YemraVersionHandler::count(3) == 0)
        YemraVersionHandler::registerExecutable();
    fillApplicationInfo();

    // Sorting by the first column happens after all rows are in, so the display is ordered by name
    // whatever order the modules were found in.
    for (QTableView *view : {tableAllDeps, tableYemraDll, tableYemraLib}) {
        view->resizeColumnsToContents();
        view->resizeRowsToContents();
        view->horizontalHeader()->setSectionsMovable(true);
        view->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        view->sortByColumn(0, Qt::AscendingOrder);
    }
    // The in-house tab is dropped when it has no rows. indexOf guards a second run, where the tab
    // is already gone.
    if (m_yemraDll->rowCount() == 0 && tabDependancies->indexOf(tabYemraDll) >= 0)
        tabDependancies->removeTab(tabDependancies->indexOf(tabYemraDll));

    // The first reading is taken before exec so the displays are not blank for the first second.
    refreshMemoryUsage();
    // The timer is created once and reused. The connection is made per run and undone after exec,
    // so repeated runs do not stack connections.
    if (!m_timer)
        m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CYemraAboutDlg::slotRefresh);
    m_timer->start(1000);

    // While m_running is set, the exec override runs the real dialog loop instead of coming back
    // here.
    m_running = true;
    const int result = exec();
    m_running = false;
    disconnect(m_timer, &QTimer::timeout, this, &CYemraAboutDlg::slotRefresh);
    m_timer->stop();
    return result;
}

int CYemraAboutDlg::exec()
{
    // Outside execAbout, exec() restarts through execAbout, which calls this again with m_running
    // set, ending the recursion.
    return m_running ? QDialog::exec() : execAbout();
}

bool CYemraAboutDlg::fillApplicationInfo()
{
    QVector<YProcessInfo::Module> modules;
    // If the module list cannot be had, nothing is filled, the registered entries included.
    if (!m_processInfo->loadedModules(&modules))
        return false;
    const int n = qMin(modules.size(), MaxModules);
    for (int i = 0; i < n; ++i)
        addLoadedModule(modules.at(i).baseName, modules.at(i).filePath, i == 0);

    const int registered = YemraVersionHandler::count(0);
    for (int i = 0; i < registered; ++i)
        addRegisteredModule(YemraVersionHandler::entry(i, 0));
    return true;
}

void CYemraAboutDlg::addLoadedModule(const QString &baseName, const QString &filePath, bool first)
{
    // Modules without a base name are skipped.
    if (baseName.isEmpty())
        return;
    ModuleRow row;
    QString path = tr("Module path not found");
    if (!filePath.isEmpty()) {
        path = filePath;
        const QFileInfo file(filePath);
        // The file's own date is the fallback; a date in the version record replaces it.
        if (file.exists())
            row.date = creationTime(file);
        const YVersionRecord record = m_processInfo->versionRecord(filePath);
        if (!record.isNull())
            readVersionRecord(record, first, &row);
    }
    // These toolkit file-name prefixes mark a row as toolkit even when no version text says so.
    if (baseName.startsWith(QLatin1String("libQt5")) || baseName.startsWith(QLatin1String("libphonon4qt5")))
        row.kind = ToolkitRow;
    if (row.version.isEmpty())
        row.version = tr("no version info");

    // A row has three cells, or four when a date is known.
    QStringList cells = {baseName, row.version, path};
    if (row.date.isValid())
        cells.append(dateText(row.date));
    // Maker rows are shown as native in the full table and copied into the in-house table.
    m_allDll->addRow(cells, row.maker ? NativeRow : row.kind);
    if (row.maker)
        m_yemraDll->addRow(cells, NativeRow);
}

void CYemraAboutDlg::readVersionRecord(const YVersionRecord &record, bool first, ModuleRow *row)
{
    if (record.hasFixedInfo()) {
        row->version = YVersionRecord::versionText(record.fileVersion());
        if (record.fileDate().isValid())
            row->date = record.fileDate();
    }
    QString text;
    if (record.string(FixedTable, QStringLiteral("LegalCopyright"), &text)) {
        row->inspect(text);
        if (first)
            labelCopyright->setText(text);
    }
    if (record.string(FixedTable, QStringLiteral("CompanyName"), &text))
        row->inspect(text);

    const QVector<YVersionRecord::Translation> translations = record.translations();
    if (translations.isEmpty())
        return;
    const QString table = YVersionRecord::tableName(translations.first());
    if (!record.string(table, QStringLiteral("FileVersion"), &text))
        return;
    row->version = text.replace(QLatin1String(", "), QLatin1String("."));
    if (record.string(table, QStringLiteral("CompanyName"), &text))
        row->inspect(text);
    if (record.string(table, QStringLiteral("LegalCopyright"), &text)) {
        row->inspect(text);
        if (first)
            labelCopyright->setText(text);
    }
    if (first) {
        QString name;
        if (!record.string(table, QStringLiteral("ProductName"), &name))
            name = tr("<unknown>", "Application name not found");
        // The application line is set only from the first module, and only when its translation
        // table has a FileVersion string.
        showApplication(name, row->version.isEmpty() ? tr("Unknown version") : row->version);
    }
}

QStringList CYemraAboutDlg::loadedRow(const CYemraVersionEntry &entry) const
{
    // A match by the registered name is returned as is. Only entries of kind 4 and above get a
    // second try with the kind's suffix removed.
    const QStringList row = m_allDll->findRow(entry.name());
    if (!row.isEmpty() || entry.kind() < 4)
        return row;
    // An executable's file name has no ".exe" here, unlike the registered name.
    const QString suffix = CYemraVersionEntry::suffix(entry.kind());
    return entry.name().endsWith(suffix, Qt::CaseInsensitive) ? m_allDll->findRow(entry.name().chopped(suffix.size()))
                                                              : QStringList();
}

void CYemraAboutDlg::addRegisteredModule(const CYemraVersionEntry &entry)
{
    const QString version = entry.version() == 0 ? tr("no version info") : YVersionRecord::versionText(entry.version());
    // Always four cells, so a row without a date keeps the date column of the others.
    QStringList row = {entry.name(), version, tr("unknown path", "Application path not found"),
                       dateText(entry.buildDate())};
    const QStringList loaded = loadedRow(entry);
    // A loaded match replaces the registry's name, version and path, keeps the registered date
    // when the loaded row has none, and rewrites the row in the full table with the kind it
    // already had.
    if (!loaded.isEmpty()) {
        row[0] = loaded.at(0);
        row[1] = loaded.value(1);
        row[2] = loaded.value(2);
        if (loaded.size() > 3)
            row[3] = loaded.at(3);
        m_allDll->setRow(row, m_allDll->rowKind(row.at(0)));
    }

    switch (entry.kind()) {
    case int(CYemraVersionEntry::Kind::QtStaticLibrary):
    case int(CYemraVersionEntry::Kind::NativeStaticLibrary): {
        // Static libraries lose the path cell, so {name, version, path, date} becomes {name,
        // version, date}, matching the library table's three headers.
        QStringList library = row;
        library.removeAt(2);
        m_yemraLib->addRow(library, entry.kind() == 0 ? ToolkitRow : NativeRow);
        break;
    }
    case int(CYemraVersionEntry::Kind::QtDynamicLibrary):
    case int(CYemraVersionEntry::Kind::NativeDynamicLibrary): {
        const int kind = entry.kind() == 2 ? ToolkitRow : NativeRow;
        // A dynamic library already in the in-house table only has its kind updated. Otherwise the
        // loaded cells are copied when present, or else the registry's.
        if (!m_yemraDll->findRow(entry.name()).isEmpty()) {
            m_yemraDll->setRowKind(entry.name(), kind);
        } else {
            const QStringList all = m_allDll->findRow(entry.name());
            m_yemraDll->addRow(all.isEmpty() ? row : all, kind);
        }
        break;
    }
    case int(CYemraVersionEntry::Kind::QtApplication):
    case int(CYemraVersionEntry::Kind::NativeApplication): {
        // Registered entries run after the loaded-module pass, so this application name and
        // version replace any set from the first module's record.
        const QString directory = QCoreApplication::applicationDirPath();
        if (!directory.isEmpty())
            row[2] = QDir::toNativeSeparators(directory);
        m_allDll->setRow(row, ApplicationRow);
        showApplication(entry.name(), version);
        break;
    }
    default:
        break;
    }
}

void CYemraAboutDlg::showApplication(const QString &name, const QString &version)
{
    setWindowTitle(tr("About %1 Application", "About box title").arg(name));
    labelApplication->setText(tr("%1 (%2)", "Application name").arg(name, version));
}

bool CYemraAboutDlg::refreshMemoryUsage()
{
    YProcessInfo::Memory memory;
    if (!m_processInfo->memory(&memory))
        return true;
    // The byte counts are turned into KiB by a shift of 10, e.g. 5242880 bytes show as 5120.
    showKiB(ramUsage, memory.residentBytes >> 10);
    showKiB(vmUsage, memory.privateBytes >> 10);
    return true;
}

void CYemraAboutDlg::showKiB(QLCDNumber *display, quint64 kib)
{
    // Clamped to INT_MAX because the display takes an int.
    const int value = int(qMin<quint64>(kib, INT_MAX));
    // Starts at five digits and widens one at a time up to eight while the value overflows, e.g.
    // 123456 needs six.
    display->setDigitCount(5);
    while (display->checkOverflow(value) && display->digitCount() <= 7)
        display->setDigitCount(display->digitCount() + 1);
    display->display(value);
}

void CYemraAboutDlg::slotRefresh()
{
    refreshMemoryUsage();
}
