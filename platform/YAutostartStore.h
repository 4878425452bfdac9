#ifndef YAUTOSTARTSTORE_H
#define YAUTOSTARTSTORE_H

#include <QString>
#include <QStringList>

// Commands started at the user's next log-on: a "Run" entry at every log-on,
// a "RunOnce" entry once. Entries are named; a command is its arguments, the
// program first.
class YAutostartStore
{
public:
    enum Kind { Run, RunOnce };

    virtual ~YAutostartStore() = default;

    virtual bool contains(Kind kind, const QString &name) const = 0;
    virtual bool set(Kind kind, const QString &name, const QStringList &arguments) = 0;
    // True when no such entry is left.
    virtual bool remove(Kind kind, const QString &name) = 0;
    // Why the last set or remove that returned false failed.
    virtual QString errorString() const { return QString(); }
};

#endif
