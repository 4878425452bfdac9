#ifndef YDESKTOPAUTOSTART_H
#define YDESKTOPAUTOSTART_H

#include "YAutostartStore.h"

// Autostart entries as XDG ".desktop" files in "<config>/autostart". The file
// name is made from the kind and a digest of the entry name (entry names may
// be longer than a file name can be); the name itself is kept in the file.
// Files are replaced whole or not at all (YFileWriter). Desktops know no "run once": the program
// removes its own RunOnce entry when it starts.
class YDesktopAutostart : public YAutostartStore
{
public:
    // The folder defaults to "<config>/autostart".
    explicit YDesktopAutostart(const QString &folder = QString());

    bool contains(Kind kind, const QString &name) const override;
    bool set(Kind kind, const QString &name, const QStringList &arguments) override;
    bool remove(Kind kind, const QString &name) override;
    QString errorString() const override { return m_errorString; }

    QString fileName(Kind kind, const QString &name) const;

    // The value of an "Exec" key that runs exactly these arguments.
    static QString execLine(const QStringList &arguments);
    // A text as the value of a string key.
    static QString escapeValue(const QString &text);

private:
    QString m_folder;
    QString m_errorString;
};

#endif
