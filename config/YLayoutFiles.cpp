/*
 * Keeps the layout file's folder in one static variable shared by locate and relative, so
 * setLayoutFile must run before names are resolved.
 */
#include "YLayoutFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
QString &folder()
{
    static QString layoutFolder;
    return layoutFolder;
}
}

void YLayoutFiles::setLayoutFile(const QString &path)
{
    folder() = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

QString YLayoutFiles::locate(const QString &name)
{
    // A leading scheme such as "http:" marks a URL, which is never joined to the folder.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (name.isEmpty() || folder().isEmpty() || !QDir::isRelativePath(name) || scheme.match(name).hasMatch()
        || QFileInfo::exists(name))
        return name;
    const QString beside = QDir(folder()).filePath(name);
    return QFileInfo::exists(beside) ? beside : name;
}

QString YLayoutFiles::relative(const QString &path)
{
    if (path.isEmpty() || folder().isEmpty() || !QFileInfo::exists(path))
        return path;
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString layoutFolder = QFileInfo(folder()).canonicalFilePath();
    // The trailing slash keeps a sibling folder that shares the prefix, such as "/d/show2" beside
    // "/d/show", from counting as inside.
    if (file.isEmpty() || layoutFolder.isEmpty() || !file.startsWith(layoutFolder + QLatin1Char('/')))
        return path;
    const QString name = QDir(layoutFolder).relativeFilePath(file);
    if (QFileInfo::exists(name) && QFileInfo(name).canonicalFilePath() != file)
        return path;
    return name;
}
