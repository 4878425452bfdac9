/*
 * Opens native QSettings files at paths from YRegistryPath and names them back; a refused registry
 * path yields null.
 */
#include "YSettingsStore.h"

#include "YRegistryPath.h"

#include <QSettings>

QSettings *YSettingsStore::openRegistry(const QString &registryPath, QObject *parent)
{
    const QString file = YRegistryPath::toFile(registryPath);
    if (file.isEmpty())
        return nullptr;
    // The parent owns the returned object.
    return new QSettings(file, QSettings::NativeFormat, parent);
}

QString YSettingsStore::name(const QSettings *settings)
{
    if (settings->format() == QSettings::NativeFormat)
        return YRegistryPath::fromFile(settings->fileName());
    return settings->fileName();
}
