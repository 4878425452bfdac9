#ifndef YCOMMANDLINE_H
#define YCOMMANDLINE_H

#include <QString>
#include <QStringList>

// What the command line asks for: the settings store and a layout file.
// Arguments: "-newconfig <layout>", "-registry [<registry path>]", a first
// bare argument naming an INI settings file, "-h"/"--help" and
// "-v"/"--version"; everything else is reported.
class YCommandLine
{
public:
    enum Store {
        NoStore,       // nothing chosen: the default INI store
        RegistryStore, // a native store on `path`
        NativeStore,   // the native store of the organisation and application
        IniStore       // an INI file `path`
    };

    // arguments[0] is the program.
    explicit YCommandLine(const QStringList &arguments);

    Store store() const { return m_store; }
    QString path() const { return m_path; }
    // Null when no layout file was given.
    QString newConfig() const { return m_newConfig; }
    // The lines for the debug output, in order.
    QStringList messages() const { return m_messages; }
    // Whether the usage or the version was asked for instead of a display.
    bool helpWanted() const { return m_help; }
    bool versionWanted() const { return m_version; }

    // Whether the file exists and holds a layout (it begins with "<") rather
    // than INI settings: such a file must never be opened as the store.
    static bool isLayoutFile(const QString &path);

private:
    void ignoreOption(const QString &argument);

    Store m_store = NoStore;
    QString m_path;
    QString m_newConfig;
    QStringList m_messages;
    bool m_help = false;
    bool m_version = false;
};

#endif
