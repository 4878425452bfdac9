#ifndef YREGISTRYPATH_H
#define YREGISTRYPATH_H

#include <QString>

// Registry paths as names of settings files. A path under
// "HKEY_CURRENT_USER\Software" is a file below the user's configuration
// directory, exactly where QSettings keeps the native store of that
// organisation and application ("...\Software\Tervane\YemraDisplay" is
// "<config>/Tervane/YemraDisplay.conf"); any other hive keeps its name as the
// first folder. A path with a "." or ".." segment, or with nothing below the
// hive, would leave that directory and is refused.
class YRegistryPath
{
public:
    // $XDG_CONFIG_HOME, else ~/.config.
    static QString configRoot();

    // The settings file of a registry path; empty when the path is refused.
    static QString toFile(const QString &registryPath);

    // The registry path of a settings file below the configuration root, in the
    // form "\HKEY_CURRENT_USER\Software\Tervane\YemraDisplay"; any other file
    // is returned unchanged.
    static QString fromFile(const QString &file);

private:
    YRegistryPath() = delete;
};

#endif
