#ifndef YFILECHOOSER_H
#define YFILECHOOSER_H

#include <QString>

class QFileDialog;
class QWidget;

// The dialogs' file chooser: one existing file to open, starting in the
// directory of the current path (found as the layout's names are) with its
// file name preselected.
namespace YFileChooser {

void setUp(QFileDialog &dialog, const QString &path);

// Runs a chooser through the prompter; the first file chosen (relative to
// the layout's folder when it lies there), or an empty text when the user
// cancels or chooses none.
QString chooseFile(QWidget *parent, const QString &title, const QString &path, const QString &filter);

// The same for an existing folder, starting in the folder given.
QString chooseFolder(QWidget *parent, const QString &title, const QString &folder);

} // namespace YFileChooser

#endif // YFILECHOOSER_H
