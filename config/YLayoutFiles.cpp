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
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (name.isEmpty() || folder().isEmpty() || !QDir::isRelativePath(name) || scheme.match(name).hasMatch()
        || QFileInfo::exists(name))
        return name;
    const QString beside = QDir(folder()).filePath(name);
    return QFileInfo::exists(beside) ? beside : name;
}
