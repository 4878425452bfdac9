/*
 * Checks local files and directories. Adding a path records its status and, for a directory, its
 * children. Polling compares fresh probes with the records, and the two change handlers rebuild a
 * record, emit the file, directory or child signals and store it back. Each handler copies the
 * record under the mutex, then probes and emits with the mutex released, and relocks to store the
 * copy only if the path is still watched. A handler that finds the other kind of object hands the
 * path to the other handler, and every store tells the shared notifier whether the path still
 * exists.
 */
#include "YFSWatcher.h"

#include "YFSNotifier.h"

#include <QDir>
#include <QMutexLocker>

namespace {

bool isDot(const QString &name)
{
    return name == QLatin1String(".") || name == QLatin1String("..");
}

// The default listing of a directory (names sorted ignoring case, hidden
// entries left out): its children without "." and "..", and how many
// entries it had with them.
QString childPath(const QString &path, const QString &name)
{
    return path + QDir::separator() + name;
}

YOrderedHash<YFSWatcherEntry> listChildren(const QString &path, const QDateTime &next, qint64 *count)
{
    YOrderedHash<YFSWatcherEntry> children;
    const QStringList list = QDir(path).entryList();
    for (const QString &name : list) {
        if (isDot(name))
            continue;
        const QString child = childPath(path, name);
        YFSWatcherEntry record;
        record.setFileStatus(child, YFileStatus::of(child), next);
        children.insert(name, record);
    }
    // The count includes any dot entries skipped above, so it can exceed the number of children by
    // two.
    if (count)
        *count = list.size();
    return children;
}

} // namespace

QDateTime YFSWatcher::nextLocalCheck(bool exists) const
{
    const QDateTime now = m_tickTime.isValid() ? m_tickTime : QDateTime::currentDateTimeUtc();
    // With local polling off (interval 0), a missing path is still rechecked a second later, since
    // only existing paths go to the notifier. Example: interval 0 with the path missing gives now
    // + 1000 ms; interval 500 gives now + 500 either way.
    if (!exists && m_localInterval == 0)
        return now.addMSecs(1000);
    return now.addMSecs(m_localInterval);
}

void YFSWatcher::addLocal(const QString &path, bool bReportContents)
{
    const YFileStatus info = YFileStatus::of(path);
    Entry e;
    e.setFileStatus(path, info, nextLocalCheck(info.exists));
    const bool directory = info.exists && info.isDir;
    if (directory) {
        // The entry count, as the directory check records it, so that the
        // first check does not take the size for a change.
        e.children = listChildren(path, e.nextCheck, &e.size);
    }
    // With the children dropped, the next directory check sees every child as new and emits
    // entryAdded for each. The entry count already matches, so the directory itself is not
    // reported changed.
    if (bReportContents && directory) {
        e.children.clear();
        m_entries.insert(path, e);
        emit fetchContents(path);
    } else {
        m_entries.insert(path, e);
    }
    // A missing path is found only by polling until it appears.
    if (info.exists)
        syncNotifier(path);
}

void YFSWatcher::pollLocal(const QString &path, QMutexLocker &lock)
{
    // The probe runs without the mutex. The record is looked up again afterwards, because it may
    // have been removed meanwhile.
    lock.unlock();
    const YFileStatus info = YFileStatus::of(path);
    lock.relock();
    const Entry *e = m_entries.find(path);
    if (!e)
        return;
    // A changed status goes to the full handler, which emits, stores the new record and sets the
    // next check itself.
    if (!e->matches(info)) {
        lock.unlock();
        if (info.isDir)
            qDirectoryChanged(path);
        else
            qFileChanged(path);
        lock.relock();
        return;
    }
    if (info.isDir) {
        // For an unchanged directory, each listed child is probed against a copy of its record.
        // The first child that is new or differs triggers the full directory check.
        const YOrderedHash<Entry> known = e->children;
        lock.unlock();
        const QStringList list = QDir(path).entryList();
        bool changed = false;
        for (const QString &name : list) {
            if (isDot(name))
                continue;
            const Entry *record = known.find(name);
            if (!record || !record->matches(YFileStatus::of(childPath(path, name)))) {
                changed = true;
                break;
            }
        }
        if (changed)
            qDirectoryChanged(path);
        lock.relock();
        if (changed)
            return;
    }
    // The record is looked up again because the lock was released. Only a path found unchanged
    // gets its next check set here.
    if (Entry *current = m_entries.find(path))
        current->nextCheck = nextLocalCheck(info.exists);
}

void YFSWatcher::qFileChanged(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    const Entry *found = m_entries.find(path);
    // Removed while the report was on its way: nothing to tell.
    if (!found)
        return;
    Entry copy = *found;
    lock.unlock();

    const YFileStatus info = YFileStatus::of(path);
    // A path that has become a directory is handled as one.
    if (info.exists && info.isDir) {
        qDirectoryChanged(path);
        return;
    }
    // A former directory that is now a file or gone is first reported as a removed directory.
    if (copy.exists && copy.isDir)
        emit directoryRemoved(path);

    lock.relock();
    // The next check is computed under the mutex, since it reads the tick time and the interval.
    const QDateTime next = nextLocalCheck(info.exists);
    lock.unlock();

    if (copy.matches(info)) {
        copy.nextCheck = next;
    } else {
        // A path going missing reports fileRemoved only when the old record was a file. A
        // directory's removal was already reported above.
        if (!info.exists) {
            if (copy.exists && !copy.isDir)
                emit fileRemoved(path);
        } else if (!copy.exists) {
            emit fileAdded(path);
        } else {
            emit fileChanged(path);
        }
        copy.setFileStatus(path, info, next);
    }
    // Any children left from a directory record are reported removed, since a file has none.
    for (const QString &name : copy.children.keys())
        emit entryRemoved(childPath(path, name));
    copy.children.clear();

    lock.relock();
    storeChecked(path, copy);
    emit sigUpdateTimer();
}

void YFSWatcher::qDirectoryChanged(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    const Entry *found = m_entries.find(path);
    // Removed while the report was on its way: nothing to tell.
    if (!found)
        return;
    Entry copy = *found;
    lock.unlock();

    const YFileStatus info = YFileStatus::of(path);
    // A path that is now a file is handled by qFileChanged.
    if (info.exists && !info.isDir) {
        qFileChanged(path);
        return;
    }
    lock.relock();
    const QDateTime next = nextLocalCheck(info.exists);
    lock.unlock();

    Entry record;
    record.setFileStatus(path, info, next);
    qint64 count = 0;
    const YOrderedHash<Entry> children = info.exists ? listChildren(path, next, &count) : YOrderedHash<Entry>();
    // A directory's size is its entry count, as in addLocal, so an untouched directory compares
    // equal.
    record.size = count;

    if (copy.exists && !copy.isDir)
        emit fileRemoved(path);

    const YOrderedHash<Entry> known = copy.children;
    // Equality ignores children and next check, so a directory with the same status and entry
    // count only gets its next check moved. The child comparison below runs in either case.
    if (copy == record) {
        copy.nextCheck = next;
    } else {
        if (!info.exists) {
            if (copy.exists)
                emit directoryRemoved(path);
        } else if (copy.exists) {
            emit directoryChanged(path);
        } else {
            emit directoryAdded(path);
        }
        copy = record;
    }
    // Children are matched by name. Example: known {a, b} and found {b, c}, with b the same, give
    // entryAdded for c and entryRemoved for a.
    for (const QString &name : children.keys()) {
        const Entry *old = known.find(name);
        if (!old)
            emit entryAdded(childPath(path, name));
        else if (*old != *children.find(name))
            emit entryChanged(childPath(path, name));
    }
    for (const QString &name : known.keys()) {
        if (!children.contains(name))
            emit entryRemoved(childPath(path, name));
    }
    // The fresh listing replaces the old children in both branches.
    copy.children = children;

    lock.relock();
    storeChecked(path, copy);
    updateTimerLocked();
}

void YFSWatcher::storeChecked(const QString &path, const Entry &checked)
{
    // A path removed while it was being checked stays removed.
    Entry *e = m_entries.find(path);
    if (!e)
        return;
    *e = checked;
    // The notifier is told again, because the path may have appeared or vanished.
    syncNotifier(path);
}

void YFSWatcher::syncNotifier(const QString &path)
{
    const Entry *e = m_entries.find(path);
    const bool wanted = e && !e->remote && e->exists;
    // Nothing to let go of: the notifier is not started for it.
    if (!wanted && !m_notifierUsed)
        return;
    YFSNotifier *notifier = YFSNotifier::instance();
    if (!notifier)
        return;
    // Once this flag is set, later releases of this watcher's paths always reach the notifier.
    m_notifierUsed = true;
    notifier->hold(this, path, wanted, wanted && e->isDir);
}

void YFSWatcher::notified(const QString &path, bool directory)
{
    // The change is queued to the thread this object belongs to, so the handler runs later from
    // that event loop and not inside the notifier's call.
    QMetaObject::invokeMethod(
        this,
        [this, path, directory] {
            if (directory)
                qDirectoryChanged(path);
            else
                qFileChanged(path);
        },
        Qt::QueuedConnection);
}
