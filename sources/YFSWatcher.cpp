/*
 * Watches a set of local paths and URLs from a thread of its own. Each path is counted by a
 * normalised key, and the first addPath() starts the thread, waiting for it through a handshake on
 * m_mutex. The thread owns a precise timer: each tick polls local entries that are due and starts
 * queries for remote ones, and every entry carries its own next-check time. Removing an existing
 * local entry also syncs the shared YFSNotifier. Every specific signal is relayed, queued, to its
 * broader forms. The destructor stops the thread before releasing the watcher's paths from the
 * notifier.
 */
#include "YFSWatcher.h"

#include "GLog.h"
#include "YFSNotifier.h"
#include "YUrl.h"
#include "YemraVersionHandler.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QTimer>

#include <limits>

namespace {

// Longest wait in both directions of the thread handshake before starting or stopping is given up
// on.
const unsigned long kHandshakeMs = 15000;

[[maybe_unused]] const bool registered =
    YemraVersionHandler::registerPending(&YFSWatcher::staticMetaObject, 0, "YemraFSWatcher", __DATE__ " " __TIME__);

using Relay = void (YFSWatcher::*)(const QString &);

// For one kind of event, the twelve signals from the most specific to the broadest; kRelayEvents
// holds one row each for added, removed and changed.
struct RelayEvent
{
    Relay file, directory, entry, local;
    Relay urlFile, urlDirectory, urlEntry, url;
    Relay anyFile, anyDirectory, anyEntry, any;
};

const RelayEvent kRelayEvents[] = {
    {&YFSWatcher::fileAdded, &YFSWatcher::directoryAdded, &YFSWatcher::entryAdded, &YFSWatcher::localAdded,
     &YFSWatcher::urlFileAdded, &YFSWatcher::urlDirectoryAdded, &YFSWatcher::urlEntryAdded, &YFSWatcher::urlAdded,
     &YFSWatcher::anyFileAdded, &YFSWatcher::anyDirectoryAdded, &YFSWatcher::anyEntryAdded, &YFSWatcher::anyAdded},
    {&YFSWatcher::fileRemoved, &YFSWatcher::directoryRemoved, &YFSWatcher::entryRemoved, &YFSWatcher::localRemoved,
     &YFSWatcher::urlFileRemoved, &YFSWatcher::urlDirectoryRemoved, &YFSWatcher::urlEntryRemoved,
     &YFSWatcher::urlRemoved, &YFSWatcher::anyFileRemoved, &YFSWatcher::anyDirectoryRemoved,
     &YFSWatcher::anyEntryRemoved, &YFSWatcher::anyRemoved},
    {&YFSWatcher::fileChanged, &YFSWatcher::directoryChanged, &YFSWatcher::entryChanged, &YFSWatcher::localChanged,
     &YFSWatcher::urlFileChanged, &YFSWatcher::urlDirectoryChanged, &YFSWatcher::urlEntryChanged,
     &YFSWatcher::urlChanged, &YFSWatcher::anyFileChanged, &YFSWatcher::anyDirectoryChanged,
     &YFSWatcher::anyEntryChanged, &YFSWatcher::anyChanged},
};

} // namespace

// The parent is ignored and QThread gets none, because the object later moves to its own thread
// and a QObject with a parent cannot be moved. m_ownerThread is kept so that run() can hand the
// object back.
YFSWatcher::YFSWatcher(unsigned int localInterval, QObject *)
    : QThread(nullptr)
    , m_ownerThread(QThread::currentThread())
    , m_localInterval(localInterval)
{
    // Queued to this object, so once it lives on its own thread these slots run there, whichever
    // thread emits.
    connect(this, &YFSWatcher::sigUpdateTimer, this, &YFSWatcher::updateTimer, Qt::QueuedConnection);
    connect(this, &YFSWatcher::fetchContents, this, &YFSWatcher::qDirectoryChanged, Qt::QueuedConnection);
    connectRelays();
}

// The caller must hold m_mutex; the lock argument stands for that. The thread is started at most
// once.
void YFSWatcher::startThread(QMutexLocker &lock)
{
    Q_UNUSED(lock)
    if (m_started)
        return;
    m_started = true;
    start(QThread::InheritPriority);
    // run() takes m_mutex first, and the caller holds it until the wait releases it, so the
    // thread's wakeup cannot come before the wait begins. The loop also ends on spurious wakeups
    // only once m_threadUp is set, or at the deadline.
    moveToThread(this);
    const QDeadlineTimer deadline(kHandshakeMs);
    while (!m_threadUp && m_handshake.wait(&m_mutex, deadline)) { }
    if (!m_threadUp)
        GLog::log(int(CLog::Library), int(CLog::Error), "YFSWatcher: Timeout starting thread");
}

YFSWatcher::~YFSWatcher()
{
    QMutexLocker lock(&m_mutex);
    // Nothing to stop if addPath() never started the thread.
    if (!m_started)
        return;
    // quit() ends exec() in run(), which clears m_threadUp and wakes this wait under m_mutex.
    quit();
    const QDeadlineTimer deadline(kHandshakeMs);
    while (m_threadUp && m_handshake.wait(&m_mutex, deadline)) { }
    const bool stuck = m_threadUp;
    lock.unlock();
    if (stuck) {
        GLog::log(int(CLog::Library), int(CLog::Error), "YFSWatcher: Timeout stopping thread");
        terminate();
    }
    // Waits until run() has fully returned, also after terminate().
    wait();
    // Once the thread is gone nothing takes paths up again: no change is
    // handed to this watcher from here on. A watcher that never gave the
    // notifier a path leaves it alone (asking for it would start it).
    if (!m_notifierUsed)
        return;
    if (YFSNotifier *notifier = YFSNotifier::instance())
        notifier->release(this);
}

// Every specific signal is re-emitted as its local or URL form and as its any-kind form, and the
// local and URL forms as the any form. Example: fileAdded gives localAdded and anyFileAdded, and
// localAdded then gives anyAdded. Each hop is queued, so one change fans out over later event-loop
// turns.
void YFSWatcher::connectRelays()
{
    for (const RelayEvent &e : kRelayEvents) {
        const auto relay = [this](Relay from, Relay to) { connect(this, from, this, to, Qt::QueuedConnection); };
        relay(e.file, e.local);
        relay(e.directory, e.local);
        relay(e.entry, e.local);
        relay(e.urlFile, e.url);
        relay(e.urlDirectory, e.url);
        relay(e.urlEntry, e.url);
        relay(e.file, e.anyFile);
        relay(e.urlFile, e.anyFile);
        relay(e.directory, e.anyDirectory);
        relay(e.urlDirectory, e.anyDirectory);
        relay(e.entry, e.anyEntry);
        relay(e.urlEntry, e.anyEntry);
        relay(e.local, e.any);
        relay(e.url, e.any);
    }
}

void YFSWatcher::run()
{
    // Held through setup, so the waiting startThread() only wakes to a finished setup.
    QMutexLocker lock(&m_mutex);
    // Everything the thread creates hangs off one root, so that it is all
    // deleted here, in the thread that owns it.
    m_threadRoot = new QObject;
    m_timer = new QTimer(m_threadRoot);
    // A coarse timer may tick before the earliest check is due, and a check
    // missed that way waits a whole local interval.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &YFSWatcher::timeOut, Qt::QueuedConnection);
    // Arms the timer for entries added before the thread was up.
    updateTimerLocked();
    m_threadUp = true;
    m_handshake.wakeAll();
    lock.unlock();

    // Runs the event loop without the lock.
    exec();

    lock.relock();
    delete m_threadRoot;
    m_threadRoot = nullptr;
    m_timer = nullptr;
    stopRemote();
    // The owner deletes this object; let it belong to the owner's thread again.
    moveToThread(m_ownerThread);
    // Cleared last and announced, so the destructor's wait ends only after teardown.
    m_threadUp = false;
    m_handshake.wakeAll();
}

// Counts holds per key: only the first hold of a key starts the thread and creates the entry, and
// later holds only count. Example: two addPath() calls and one removePath() keep the entry. An
// empty key is ignored.
void YFSWatcher::addPath(const QString &path, bool bReportContents)
{
    const QString k = key(path);
    QMutexLocker lock(&m_mutex);
    if (k.isEmpty())
        return;
    int &holds = m_holds[k];
    if (holds++ > 0)
        return;
    startThread(lock);
    // URLs of any scheme but file are queried remotely, while file URLs and plain paths are
    // watched locally.
    if (isUrl(path) && QUrl(path).scheme().toLower() != QLatin1String("file"))
        addUrl(k);
    else
        addLocal(k, bReportContents);
    // The timer slot runs queued on the watcher's thread.
    emit sigUpdateTimer();
}

void YFSWatcher::addPaths(const QStringList &paths, bool bReportContents)
{
    for (const QString &path : paths)
        addPath(path, bReportContents);
}

// Undoes one hold, and the entry goes only when the count reaches zero. A key without a count is
// removed at once, which is how clear() empties everything.
void YFSWatcher::removePath(const QString &path)
{
    const QString k = key(path);
    QMutexLocker lock(&m_mutex);
    const auto holds = m_holds.find(k);
    if (holds != m_holds.end()) {
        if (--holds.value() > 0)
            return;
        m_holds.erase(holds);
    }
    // A running query for the key is cancelled even when no entry is left.
    const bool queried = cancelQuery(k);
    const Entry *e = m_entries.find(k);
    if (!e) {
        if (queried)
            emit sigUpdateTimer();
        return;
    }
    // Read before removal: only a local entry that existed needs the notifier synced.
    const bool notified = !e->remote && e->exists;
    m_entries.remove(k);
    if (notified)
        syncNotifier(k);
    emit sigUpdateTimer();
}

void YFSWatcher::removePaths(const QStringList &paths)
{
    for (const QString &path : paths)
        removePath(path);
}

void YFSWatcher::clear()
{
    // Dropping all counts first makes each removePath() below remove at once; keys of queries
    // without an entry are included. The lock is released because removePaths() takes it for each
    // path.
    QMutexLocker lock(&m_mutex);
    m_holds.clear();
    QStringList keys = m_entries.keys();
    for (const QString &k : queriedKeys()) {
        if (!keys.contains(k))
            keys.append(k);
    }
    lock.unlock();
    removePaths(keys);
}

void YFSWatcher::setPathList(const QStringList &paths, bool bReportContents)
{
    clear();
    addPaths(paths, bReportContents);
}

bool YFSWatcher::contains(const QString &path) const
{
    const QString k = key(path);
    QMutexLocker lock(&m_mutex);
    return m_entries.contains(k);
}

QStringList YFSWatcher::pathList() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.keys();
}

YFSWatcher::Entry YFSWatcher::entry(const QString &path) const
{
    const QString k = key(path);
    QMutexLocker lock(&m_mutex);
    // An unknown path gives a default-constructed Entry.
    return m_entries.value(k);
}

unsigned int YFSWatcher::localInterval() const
{
    QMutexLocker lock(&m_mutex);
    return m_localInterval;
}

void YFSWatcher::setLocalInterval(unsigned int interval)
{
    QMutexLocker lock(&m_mutex);
    if (interval == m_localInterval)
        return;
    m_localInterval = interval;
    emit sigUpdateTimer();
}

unsigned int YFSWatcher::remoteInterval() const
{
    QMutexLocker lock(&m_mutex);
    return remoteIntervalLocked();
}

void YFSWatcher::setRemoteInterval(unsigned int interval)
{
    QMutexLocker lock(&m_mutex);
    if (interval == m_remoteInterval)
        return;
    m_remoteInterval = interval;
    emit sigUpdateTimer();
}

// An explicit remote interval wins; otherwise it is ten times the local one, or 10000 ms when both
// are zero. Example: local 2000 and remote 0 give 20000.
unsigned int YFSWatcher::remoteIntervalLocked() const
{
    if (m_remoteInterval)
        return m_remoteInterval;
    if (m_localInterval)
        return 10 * m_localInterval;
    return 10000;
}

QString YFSWatcher::key(const QString &path)
{
    const QString name = YUrl::answerName(path);
    if (!isUrl(name))
        return name;
    QUrl url(name);
    if (url.scheme().toLower() == QLatin1String("ftp")) {
        QString p = url.path();
        while (p.endsWith(QLatin1Char('/')))
            p.chop(1);
        url.setPath(p);
    } else if (url.path().isEmpty()) {
        url.setPath(QStringLiteral("/"));
    }
    return url.toString();
}

// Returns the milliseconds to the earliest due check, or 0 when none is pending. Overdue entries
// count as 1 ms, except local ones while local polling is off. Example: a remote entry due in 300
// ms and an overdue local one with interval 500 give 1.
qint64 YFSWatcher::msecsToNextCheck(const YOrderedHash<Entry> &entries, const QDateTime &now,
                                    unsigned int localInterval)
{
    qint64 best = 0;
    for (const QString &k : entries.keys()) {
        const Entry *e = entries.find(k);
        qint64 msecs;
        if (e->nextCheck > now)
            msecs = now.msecsTo(e->nextCheck);
        else if (!e->remote && localInterval == 0)
            continue;
        else
            msecs = 1;
        if (best == 0 || msecs < best)
            best = msecs;
    }
    return best;
}

// 0 stops the timer; otherwise the earlier of the due time and the local interval is used, capped
// to int. Example: due in 50 with local 1000 gives 1000, and due in 3000 with local 0 gives 3000.
int YFSWatcher::timerInterval(qint64 msecsToNext, unsigned int localInterval)
{
    const qint64 maxInterval = std::numeric_limits<int>::max();
    if (msecsToNext <= 0)
        return 0;
    // A check due within 100 ms waits for a whole local interval.
    if (msecsToNext < 100)
        return localInterval ? int(qMin<qint64>(localInterval, maxInterval)) : 100;
    if (localInterval)
        return int(qMin<qint64>(qMin<qint64>(msecsToNext, localInterval), maxInterval));
    return int(qMin(msecsToNext, maxInterval));
}

void YFSWatcher::updateTimer()
{
    QMutexLocker lock(&m_mutex);
    updateTimerLocked();
}

void YFSWatcher::updateTimerLocked()
{
    // The timer exists only while run() is between setup and teardown.
    if (!m_timer)
        return;
    const qint64 msecs = msecsToNextCheck(m_entries, QDateTime::currentDateTimeUtc(), m_localInterval);
    const int interval = timerInterval(msecs, m_localInterval);
    if (interval == 0) {
        m_timer->stop();
        return;
    }
    // A check due within 100 ms waits for a running timer that ticks within
    // the interval: restarting it would postpone the tick, and frequent
    // updates would postpone it for ever. Any other time the timer starts
    // afresh, to tick just when the earliest check falls due: a tick before
    // that finds nothing due and leaves it for a whole local interval.
    const int remaining = m_timer->isActive() ? m_timer->remainingTime() : -1;
    if (msecs >= 100 || remaining < 0 || remaining > interval)
        m_timer->start(interval);
}

void YFSWatcher::timeOut()
{
    QMutexLocker lock(&m_mutex);
    // Marks the tick in progress for the checks below and is reset to null after them.
    m_tickTime = QDateTime::currentDateTimeUtc();
    // Keys are copied because pollLocal() receives the lock and the entries may change meanwhile,
    // so each entry is looked up again and skipped if gone.
    const QStringList keys = m_entries.keys();
    for (const QString &k : keys) {
        Entry *e = m_entries.find(k);
        if (!e)
            continue;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (e->nextCheck > now)
            continue;
        if (!e->remote) {
            // Local entries are polled only while a local interval is set.
            if (m_localInterval)
                pollLocal(k, lock);
            continue;
        }
        // The next check is pushed forward before the query starts, so the ticks that follow do
        // not start it again before the remote interval has passed.
        e->nextCheck = now.addMSecs(remoteIntervalLocked());
        startQuery(k);
    }
    m_tickTime = QDateTime();
    // The checks of this tick count from its start, so the next tick counts
    // from now, not from when this one was due.
    m_timer->stop();
    updateTimerLocked();
}

bool YFSWatcher::isUrl(const QString &text)
{
    return YUrl::isUrl(text);
}
