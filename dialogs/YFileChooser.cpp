/*
 * Opens Qt's non-native file dialogs for a single existing file or folder, runs them through
 * YPrompter, and returns the first selected path, or an empty string.
 */
#include "YFileChooser.h"

#include "YLayoutFiles.h"
#include "YPrompter.h"

#include <QFileDialog>
#include <QFileInfo>

void YFileChooser::setUp(QFileDialog &dialog, const QString &path)
{
    // The path is resolved as the layout resolves names; its directory opens and its file name, if
    // any, is preselected.
    const QFileInfo current(YLayoutFiles::locate(path));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(current.path());
    if (!current.fileName().isEmpty())
        dialog.selectFile(current.fileName());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
}

namespace {

QString firstChosen(QFileDialog &dialog)
{
    // Anything but Accepted yields an empty string, as does an accepted dialog with no selection.
    if (YPrompter::instance()->exec(&dialog) != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

QString YFileChooser::chooseFile(QWidget *parent, const QString &title, const QString &path, const QString &filter)
{
    QFileDialog dialog(parent, title, QString(), filter);
    setUp(dialog, path);
    // The chosen file passes through YLayoutFiles::relative; the folder chooser returns its path
    // unchanged.
    return YLayoutFiles::relative(firstChosen(dialog));
}

QString YFileChooser::chooseFolder(QWidget *parent, const QString &title, const QString &folder)
{
    QFileDialog dialog(parent, title, folder);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    return firstChosen(dialog);
}
