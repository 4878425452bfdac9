/*
 * Keeps one process-wide QFileSystemWatcher on a thread of its own and shares it among watchers.
 * instance() creates the notifier and its thread on first call and has shutdown() run when the
 * application object goes. start() builds the QFileSystemWatcher on the new thread. hold() and
 * release() update two mirrored maps of which watcher holds which path under m_mutex, then queue
 * apply() to the notifier's thread, which brings the QFileSystemWatcher in line. changed() runs
 * there too and passes each reported path to every watcher holding it.
 */
#include "YFSNotifier.h"

#include "GLog.h"
#include "YFSWatcher.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QMutexLocker>
#include <QThread>

namespace {

QMutex g_instanceMutex;
YFSNotifier *g_instance = nullptr;
// Set once by shutdown(), so that instance() returns null from then on instead of starting a
// second notifier.
bool g_shutDown = false;

} // namespace

YFSNotifier::YFSNotifier(QThread *thread)
    : m_thread(thread)
{
}

YFSNotifier::~YFSNotifier() = default;

YFSNotifier *YFSNotifier::instance()
{
    QMutexLocker lock(&g_instanceMutex);
    // Returns the existing notifier, or null after shutdown or before a QCoreApplication exists;
    // the lock keeps two threads from both creating one.
    if (g_instance || g_shutDown || !QCoreApplication::instance())
        return g_instance;
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("YFSNotifier"));
    g_instance = new YFSNotifier(thread);
    g_instance->start();
    // qAddPostRoutine runs shutdown() from the QCoreApplication destructor.
    qAddPostRoutine(&YFSNotifier::shutdown);
    return g_instance;
}

void YFSNotifier::start()
{
    // The object moves first, so the invoked lambda below and every later queued apply() run on
    // m_thread. The blocking call cannot deadlock because instance() never runs on the thread it
    // has just created.
    moveToThread(m_thread);
    m_thread->start();
    // The QFileSystemWatcher belongs to the thread that delivers its changes.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_files = new QFileSystemWatcher(this);
            // Without inotify QFileSystemWatcher makes no engine of its own
            // until its first path, and then polls every path once a second.
            m_native = !m_files->children().isEmpty();
            connect(m_files, &QFileSystemWatcher::fileChanged, this,
                    [this](const QString &path) { changed(path, false); });
            connect(m_files, &QFileSystemWatcher::directoryChanged, this,
                    [this](const QString &path) { changed(path, true); });
        },
        Qt::BlockingQueuedConnection);
    // Read only after the blocking call returned, so the lambda has set it.
    if (!m_native)
        GLog::log(CLog::Library, CLog::Warn,
                  QStringLiteral("YFSWatcher: no change notification from the system, local paths are polled "
                                 "once a second"));
}

void YFSNotifier::shutdown()
{
    QMutexLocker lock(&g_instanceMutex);
    YFSNotifier *notifier = g_instance;
    g_instance = nullptr;
    g_shutDown = true;
    // Unlocked before the blocking calls below, which wait on the notifier's thread.
    lock.unlock();
    if (!notifier)
        return;
    QThread *thread = notifier->m_thread;
    QMetaObject::invokeMethod(
        notifier,
        [notifier] {
            delete notifier->m_files;
            notifier->m_files = nullptr;
        },
        Qt::BlockingQueuedConnection);
    // The notifier is deleted only once its thread has stopped, so no queued call can run on a
    // deleted object.
    thread->quit();
    thread->wait();
    delete notifier;
    delete thread;
}

void YFSNotifier::hold(YFSWatcher *watcher, const QString &path, bool wanted, bool isDir)
{
    QMutexLocker lock(&m_mutex);
    if (wanted) {
        // m_holders and m_paths mirror each other, and every change updates both.
        m_holders[path].insert(watcher);
        m_paths[watcher].insert(path);
    } else {
        const auto holders = m_holders.find(path);
        // Letting go of a path the watcher did not hold changes nothing and queues nothing.
        if (holders == m_holders.end() || !holders->remove(watcher))
            return;
        const auto paths = m_paths.find(watcher);
        paths->remove(path);
        if (paths->isEmpty())
            m_paths.erase(paths);
        // The system keeps following the path while another watcher still holds it.
        if (!holders->isEmpty())
            return;
        m_holders.erase(holders);
    }
    // Also when the path is held already: the system may have dropped it
    // (a file replaced by another), and it is then taken up again.
    QMetaObject::invokeMethod(
        this, [this, path, isDir] { apply(path, isDir); }, Qt::QueuedConnection);
}

void YFSNotifier::release(YFSWatcher *watcher)
{
    QMutexLocker lock(&m_mutex);
    // Takes all of the watcher's paths at once. Only paths that no other watcher holds are queued
    // to be let go, with isDir unused because apply() then only removes.
    const QSet<QString> paths = m_paths.take(watcher);
    for (const QString &path : paths) {
        const auto holders = m_holders.find(path);
        if (holders == m_holders.end())
            continue;
        holders->remove(watcher);
        if (!holders->isEmpty())
            continue;
        m_holders.erase(holders);
        QMetaObject::invokeMethod(
            this, [this, path] { apply(path, false); }, Qt::QueuedConnection);
    }
}

bool YFSNotifier::watches(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    // Lags hold() and release() until the queued apply() has run.
    return m_registered.contains(path);
}

// Reads the holders as they are when it runs, so several queued calls for one path end in one
// state. Example: a path registered as a file but now held as a directory is removed and added
// again. A held path whose addPath fails stays out of m_registered.
void YFSNotifier::apply(const QString &path, bool isDir)
{
    // After shutdown() deleted the QFileSystemWatcher, calls that are still queued do nothing.
    if (!m_files)
        return;
    QMutexLocker lock(&m_mutex);
    const bool wanted = m_holders.contains(path);
    const auto registered = m_registered.find(path);
    if (registered != m_registered.end()) {
        if (wanted && registered.value() == isDir)
            return;
        m_files->removePath(path);
        m_registered.erase(registered);
    }
    if (wanted && m_files->addPath(path))
        m_registered.insert(path, isDir);
}

void YFSNotifier::changed(const QString &path, bool directory)
{
    // Each holder is told under m_mutex, so once release() returns, no call to that watcher is in
    // progress or can follow.
    QMutexLocker lock(&m_mutex);
    // A path the system no longer follows (removed, or replaced by another
    // file) is taken up again when a watcher finds it present.
    if (!m_files->files().contains(path) && !m_files->directories().contains(path))
        m_registered.remove(path);
    for (YFSWatcher *watcher : m_holders.value(path))
        watcher->notified(path, directory);
}
