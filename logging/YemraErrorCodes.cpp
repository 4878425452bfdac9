/*
 * Keeps a stack of error entries for each thread, keyed by the platform thread id in a registry
 * behind a read-write lock, and each record has its own lock as well. threadRecord hands back the
 * caller's record locked; the caller changes it and unlocks it. setError first turns a pending
 * platform error and errno into entries, then pushes its code or pops the newest entry. KeepErrno
 * restores errno around clock reads and lock waits, so the capture sees the caller's value.
 */
#include "YemraErrorCodes.h"

#include "YPlatform.h"
#include "YemraVersionHandler.h"

#include <QHash>

#include <cerrno>

namespace YemraErrorCodes {
namespace {

struct Registry
{
    QReadWriteLock lock;
    QHash<quint32, ThreadRecord *> records;

    ~Registry() { qDeleteAll(records); }
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

// Reading the clock (time-zone files) and waiting for a contended lock may
// set errno; that is not the caller's error.
struct KeepErrno
{
    const int saved = errno;
    ~KeepErrno() { errno = saved; }
};

void push(ThreadRecord *record, quint32 code, const QString &message)
{
    const KeepErrno keep;
    if (record->entries.size() < StackLimit)
        record->entries.append(ErrorEntry{code, QDateTime::currentDateTime(), message});
}

void unlock(ThreadRecord *record)
{
    const KeepErrno keep;
    record->lock.unlock();
}

} // namespace

bool threadRecord(ThreadRecord **record)
{
    *record = nullptr;
    const KeepErrno keep;
    const quint32 id = YPlatform::currentThreadId();
    Registry &r = registry();
    r.lock.lockForWrite();
    // The record is made on the thread's first call and locked before the registry lock is
    // released.
    ThreadRecord *&slot = r.records[id];
    if (!slot)
        slot = new ThreadRecord;
    slot->lock.lockForWrite();
    *record = slot;
    r.lock.unlock();
    return true;
}

bool captureSystemErrors()
{
    ThreadRecord *record = nullptr;
    try {
        if (!threadRecord(&record))
            return false;
        bool pushed = false;
        // A platform error is marked with SystemErrorFlag, so error 5 is stored as 0x40000005, and
        // it goes below any errno entry.
        if (const quint32 system = YPlatform::lastError()) {
            YPlatform::setLastError(0);
            push(record, system | SystemErrorFlag, QString());
            pushed = true;
        }
        if (errno != 0) {
            push(record, quint32(errno), QString());
            errno = 0;
            pushed = true;
        }
        unlock(record);
        return pushed;
    } catch (...) {
        if (record)
            unlock(record);
        return false;
    }
}

// Returns 0 on success. Captured errors count toward StackLimit: with 99 entries and errno set,
// the capture fills the stack and the code gets StackFull.
quint32 setError(quint32 code, const QString &message)
{
    ThreadRecord *record = nullptr;
    try {
        // Clearing pops the caller's newest entry; it captures nothing first.
        if (code != 0)
            captureSystemErrors();
        if (!threadRecord(&record))
            return RecordUnavailable;
        quint32 result = 0;
        if (code == 0) {
            if (!record->entries.isEmpty())
                record->entries.removeLast();
        } else if (record->entries.size() < StackLimit) {
            push(record, code, message);
        } else {
            result = StackFull;
        }
        unlock(record);
        return result;
    } catch (...) {
        if (record)
            unlock(record);
        return RecordUnavailable;
    }
}

} // namespace YemraErrorCodes

namespace {
[[maybe_unused]] const bool registered =
    YemraVersionHandler::registerModule("YemraErrorCodes", 0, 2, 1, 0, 0, __DATE__ " " __TIME__);
}
