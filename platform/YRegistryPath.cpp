/*
 * Maps registry paths to .conf files under the configuration root and back: toFile splits on
 * either slash and drops a leading HKEY_CURRENT_USER\Software, and fromFile restores that prefix
 * for any first folder not named HKEY_.
 */
#include "YRegistryPath.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

namespace {
const QString UserSoftware = QStringLiteral("HKEY_CURRENT_USER");
const QString Software = QStringLiteral("Software");
const QString Suffix = QStringLiteral(".conf");
}

QString YRegistryPath::configRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString YRegistryPath::toFile(const QString &registryPath)
{
    QStringList segments = registryPath.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    for (const QString &segment : segments) {
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return QString();
    }
    // The prefix match ignores case. E.g. "HKEY_CURRENT_USER\Software\Org\App" gives
    // "<config>/Org/App.conf"; "HKEY_LOCAL_MACHINE\Org" keeps both segments as
    // "<config>/HKEY_LOCAL_MACHINE/Org.conf"; one lone segment is refused.
    if (segments.size() >= 2 && segments.at(0).compare(UserSoftware, Qt::CaseInsensitive) == 0
        && segments.at(1).compare(Software, Qt::CaseInsensitive) == 0)
        segments = segments.mid(2);
    else if (segments.size() < 2)
        return QString();
    // Reached when the path was only HKEY_CURRENT_USER\Software.
    if (segments.isEmpty())
        return QString();
    return configRoot() + QLatin1Char('/') + segments.join(QLatin1Char('/')) + Suffix;
}

QString YRegistryPath::fromFile(const QString &file)
{
    const QString root = QDir::cleanPath(configRoot()) + QLatin1Char('/');
    const QString clean = QDir::cleanPath(file);
    // The size check rejects a bare ".conf" directly under the root.
    if (!clean.startsWith(root) || !clean.endsWith(Suffix) || clean.size() <= root.size() + Suffix.size())
        return file;
    const QStringList segments =
        clean.mid(root.size(), clean.size() - root.size() - Suffix.size()).split(QLatin1Char('/'));
    QString path = QLatin1Char('\\') + segments.join(QLatin1Char('\\'));
    // E.g. "<config>/Org/App.conf" becomes "\HKEY_CURRENT_USER\Software\Org\App".
    if (!segments.first().startsWith(QLatin1String("HKEY_")))
        path.prepend(QLatin1Char('\\') + UserSoftware + QLatin1Char('\\') + Software);
    return path;
}
