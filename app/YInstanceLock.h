#ifndef YINSTANCELOCK_H
#define YINSTANCELOCK_H

#include <QLockFile>
#include <QString>

// One running display per settings file: a lock file beside the settings,
// held for the life of the display. A lock whose owner died (a kill -9, a
// power cut) is taken over; a live owner keeps it however old it is.
class YInstanceLock
{
public:
    enum Result {
        Taken,   // this process holds the lock
        Held,    // another running display holds it (ownerPid())
        Unusable // no lock could be made (a read-only folder...): nothing is held
    };

    explicit YInstanceLock(const QString &settingsFile);

    Result take();
    // The process that holds the lock, after take() gave Held.
    qint64 ownerPid() const { return m_ownerPid; }
    QString path() const { return m_path; }
    // Why take() gave Unusable.
    QString errorString() const { return m_error; }

    // The lock file of a settings file: beside it, named after it. Two names
    // of one file (a relative path, a link) give one lock.
    static QString pathFor(const QString &settingsFile);

private:
    QString m_path;
    QLockFile m_lock;
    qint64 m_ownerPid = 0;
    QString m_error;
};

#endif
