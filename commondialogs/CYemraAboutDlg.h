#ifndef CYEMRAABOUTDLG_H
#define CYEMRAABOUTDLG_H

#include "ui_YemraAboutBox.h"

#include <QDialog>

class CYemraVersionEntry;
class QLCDNumber;
class QTimer;
class StringArrayStorage;
class YProcessInfo;
class YVersionRecord;

// The about box: the application and its version, every module loaded into
// the process, the in-house modules of the module registry, the maker's
// contact and the process's memory use, refreshed every second.
class CYemraAboutDlg : public QDialog, private Ui::YemraAboutBox
{
    Q_OBJECT

public:
    // Runs the about box modally; true when it was accepted.
    static bool showAbout(QWidget *parent);

    explicit CYemraAboutDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Where the modules and the memory figures come from (not owned); the
    // running process unless set.
    void setProcessInfo(const YProcessInfo *processInfo);

    // Fills the box, runs it modally with the memory figures refreshed every
    // second and returns the result of exec().
    int execAbout();
    // The same as execAbout(), so a plain exec() shows a filled box as well.
    int exec() override;
    // False when the loaded modules cannot be listed (no table is filled).
    bool fillApplicationInfo();
    bool refreshMemoryUsage();

public slots:
    void slotRefresh();

private:
    struct ModuleRow;

    void addLoadedModule(const QString &baseName, const QString &filePath, bool first);
    void readVersionRecord(const YVersionRecord &record, bool first, ModuleRow *row);
    void addRegisteredModule(const CYemraVersionEntry &entry);
    QStringList loadedRow(const CYemraVersionEntry &entry) const;
    void showApplication(const QString &name, const QString &version);
    static void showKiB(QLCDNumber *display, quint64 kib);

    const YProcessInfo *m_processInfo;
    StringArrayStorage *m_allDll;
    StringArrayStorage *m_yemraDll;
    StringArrayStorage *m_yemraLib;
    QTimer *m_timer = nullptr;
    bool m_running = false;
};

#endif
