/*
 * Saves, creates and opens layout files for the main window. saveConfig is the hub: it does
 * nothing unless the layout is modified, settles which file to write (asking through askConfigFile
 * when the current name is a folder, unusable or empty), gathers each display control's config
 * into m_config and writes it with YConfigHandler. Its callers closeEvent, newConfig and
 * openConfig then read m_configModified: if it is still set, the save failed or was given up, and
 * they stop. A file picked in the dialog is also remembered in the settings under
 * Global/ConfigFile.
 */
#include "YMainWindow.h"

#include "GLog.h"
#include "YConfigHandler.h"
#include "YDialogBracket.h"
#include "YDisplayControl.h"
#include "YPrompter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString Extension = QStringLiteral(".ydcf");

// Two filters joined by ";;": the layout type (*.ydcf) comes first, so it is the one preselected,
// then any file.
QString fileFilter()
{
    return QCoreApplication::translate("SetupDialog", "YemraDisplay configuration file", "Select dialog file type")
           + QStringLiteral(" (*.ydcf);;")
           + QCoreApplication::translate("SetupDialog", "Any file", "Select dialog file type") + QStringLiteral(" (*)");
}
}

// Returns the chosen path, or an empty text when the dialog is not accepted or names no file. With
// save set the dialog may name a new file and starts at name; otherwise only an existing file can
// be chosen.
QString YMainWindow::askConfigFile(const QString &folder, const QString &name, bool save)
{
    QFileDialog dialog(this,
                       QCoreApplication::translate("SetupDialog", "Select configuration file", "Select dialog title"),
                       folder, fileFilter());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!name.isEmpty())
            dialog.selectFile(name);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    if (YPrompter::instance()->exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void YMainWindow::saveConfig()
{
    if (!isModified())
        return;

    QString folder;
    QString name;
    // For a file, folder and name are split here, e.g. "/home/u/a.ydcf" gives "/home/u" and
    // "a.ydcf"; both also seed the dialog when one is shown.
    const QFileInfo current(m_configFile);
    if (!m_configFile.isEmpty() && current.isDir()) {
        // A folder is no layout name: the file dialog opens in it.
        folder = m_configFile;
        m_configFile.clear();
    } else {
        folder = current.path();
        name = current.fileName();
    }

    // The checks run only for a name still in use; clearing m_configFile turns the save into a
    // question for a new file, starting in the same folder.
    if (!m_configFile.isEmpty()) {
        const QFileInfo folderInfo(folder);
        if (!folderInfo.isDir() || !folderInfo.isWritable()) {
            YDialogBracket bracket(this);
            GLog::log(CLog::IO, CLog::Error,
                      QStringLiteral("Cannot save config: folder \"%1\" does not exist or is read only").arg(folder));
            YPrompter::instance()->critical(
                this, tr("Invalid folder", "Missing folder error dialog"),
                tr("The folder \"%1\" does not exist or is not writable", "Missing folder error dialog").arg(folder),
                QMessageBox::Close, QMessageBox::Close);
            m_configFile.clear();
        } else if (!name.isEmpty() && current.exists() && !current.isWritable()) {
            YDialogBracket bracket(this);
            GLog::log(CLog::IO, CLog::Error, QStringLiteral("Cannot save config: file \"%1\" is read only").arg(name));
            YPrompter::instance()->critical(this, tr("Change file", "Read only error dialog"),
                                            tr("The file \"%1\" is not writable", "Read only error dialog").arg(name),
                                            QMessageBox::Close, QMessageBox::Close);
            m_configFile.clear();
        }
    }

    bool chosen = false;
    if (m_configFile.isEmpty()) {
        YDialogBracket bracket(this);
        QString file = askConfigFile(folder, name, true);
        // An empty answer leaves the layout modified, which the callers read as a save that did
        // not happen.
        if (file.isEmpty()) {
            YPrompter::instance()->critical(this, tr("No file", "Empty configuration error dialog"),
                                            tr("No file selected", "Empty configuration error dialog"),
                                            QMessageBox::Close, QMessageBox::Close);
            return;
        }
        // A name such as "hall" is written as "hall.ydcf"; a name already ending in .ydcf is kept
        // as it is.
        if (!QFileInfo(file).fileName().endsWith(Extension)) {
            file += Extension;
            // The dialog asked about the name it was given, not about this one.
            if (QFileInfo::exists(file)
                && YPrompter::instance()->question(
                       this, tr("Replace file", "Replace configuration dialog"),
                       tr("The file \"%1\" already exists. Do you want to replace it?", "Replace configuration dialog")
                           .arg(file),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                       != QMessageBox::Yes)
                return;
        }
        m_configFile = file;
        chosen = true;
    }

    // m_config is rebuilt from the controls as they are now, so widgets removed since the last
    // save are not written again.
    m_config.clearWidgets();
    for (YDisplayControl *control : displayControls()) {
        control->resetModified();
        m_config.appendWidget(control->config());
    }

    YConfigHandler handler(m_config);
    // On failure the layout stays modified, so a quit, a new layout or an open waits.
    if (!handler.save(m_configFile, true)) {
        YDialogBracket bracket(this);
        GLog::log(CLog::IO, CLog::Error, QStringLiteral("Error saving configuration: %1").arg(handler.errorString()));
        YPrompter::instance()->critical(
            this, tr("Error", "Configuration writing error dialog"),
            tr("Error saving configuration:\n%1", "Configuration writing error dialog").arg(handler.errorString()),
            QMessageBox::Close, QMessageBox::Close);
        return;
    }
    GLog::log(CLog::IO, CLog::Info, QStringLiteral("Configuration file \"%1\" written.").arg(m_configFile));
    // The layout is marked unmodified only after the file is written; closeEvent, newConfig and
    // openConfig rely on this.
    resetModified();
    // Only a file picked in the dialog is stored as the one to load next time; a name already in
    // use is left as the settings hold it.
    if (chosen) {
        m_settings->beginGroup(QStringLiteral("Global"));
        m_settings->setValue(QStringLiteral("ConfigFile"), m_configFile);
        m_settings->endGroup();
        m_settings->sync();
    }
}

void YMainWindow::closeEvent(QCloseEvent *event)
{
    // Locked or not, changes that were not saved are asked about (a save at
    // lock may have been given up); a session that ends never waits on a question.
    if (m_sessionQuit || qApp->isSavingSession() || !isModified()) {
        QMainWindow::closeEvent(event);
        return;
    }
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    {
        // The bracket ends with the inner block, before any saving or closing goes on.
        YDialogBracket bracket(this);
        answer = YPrompter::instance()->question(
            this, tr("Save changes?", "Quit with unsaved changes dialog"),
            tr("The layout has been modified.\nSave changes?", "Quit with unsaved changes dialog"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    }
    // Any answer other than Save or Discard, such as Cancel, falls to the default branch and keeps
    // the window open.
    switch (answer) {
    case QMessageBox::Save:
        saveConfig();
        // A save that failed or was given up keeps the display running.
        if (m_configModified) {
            GLog::log(CLog::Interface, CLog::Warn, QStringLiteral("Quit cancelled: the layout was not saved"));
            event->ignore();
            return;
        }
        break;
    case QMessageBox::Discard:
        GLog::log(CLog::Interface, CLog::Info, QStringLiteral("Quit: layout changes discarded"));
        break;
    default:
        GLog::log(CLog::Interface, CLog::Info, QStringLiteral("Quit cancelled"));
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void YMainWindow::newConfig()
{
    // Saving first means a modified layout is either written or the new one is not started; the
    // check below reads what saveConfig left.
    saveConfig();
    if (m_configModified)
        return;
    loadConfig(QString(), false);
    // A new layout starts unlocked, with the pointer shown and drops accepted.
    m_lockAction->setChecked(false);
    setPointerHiding(false);
    setAcceptDrops(true);
    GLog::log(CLog::Display, CLog::Info, QStringLiteral("New config created"));
}

void YMainWindow::openConfig()
{
    YDialogBracket bracket(this);
    // The file is asked for before the current layout is saved, so a cancelled choice changes
    // nothing; the dialog starts in the current file's folder.
    const QString file = askConfigFile(QFileInfo(m_configFile).path(), QString(), false);
    if (file.isEmpty())
        return;
    saveConfig();
    // The new file is loaded only when nothing unsaved remains.
    if (!m_configModified)
        loadConfig(file, false);
}
