#ifndef YSETTINGSSTORE_H
#define YSETTINGSSTORE_H

#include <QString>

class QObject;
class QSettings;

// Settings stores named by registry paths (see YRegistryPath).
class YSettingsStore
{
public:
    // The native store of a registry path; null when the path is refused.
    static QSettings *openRegistry(const QString &registryPath, QObject *parent);

    // The name of a store as it is passed on to a new start of the program:
    // the registry path of a native store, the file of an INI store.
    static QString name(const QSettings *settings);

private:
    YSettingsStore() = delete;
};

#endif
