#ifndef YFSNOTIFIER_H
#define YFSNOTIFIER_H

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

class QFileSystemWatcher;
class QThread;
class YFSWatcher;

// The operating system's change notification for the whole process: one
// QFileSystemWatcher (one inotify instance) in a thread of its own, shared by
// every YFSWatcher. Each watcher tells it which of its local paths exist;
// a change to a path is handed to every watcher that holds it, queued to its
// own thread. Thread-safe; its lock is taken after a watcher's own.
class YFSNotifier : public QObject
{
    Q_OBJECT

public:
    // The process-wide notifier, started on first use; null once the
    // application object is gone.
    static YFSNotifier *instance();

    // Whether the operating system's notification is used; without it the
    // shared QFileSystemWatcher polls on its own.
    bool isNative() const { return m_native; }

    // Whether the watcher wants the path notified (it exists locally); isDir
    // says what it was when last seen.
    void hold(YFSWatcher *watcher, const QString &path, bool wanted, bool isDir);
    // Drops every path of a watcher that is going away; no change reaches it
    // after this returns.
    void release(YFSWatcher *watcher);
    // Whether the system follows the path now: a path a watcher holds is taken
    // up a moment later, on the notifier's thread, and let go the same way.
    bool watches(const QString &path) const;

private:
    explicit YFSNotifier(QThread *thread);
    ~YFSNotifier() override;

    void start();
    static void shutdown();
    // Brings the QFileSystemWatcher in line with the holders of one path.
    void apply(const QString &path, bool isDir);
    void changed(const QString &path, bool directory);

    QThread *m_thread;
    QFileSystemWatcher *m_files = nullptr;
    bool m_native = false;
    mutable QMutex m_mutex;
    QHash<QString, QSet<YFSWatcher *>> m_holders;
    QHash<YFSWatcher *, QSet<QString>> m_paths;
    // What the QFileSystemWatcher holds, and whether as a directory: written
    // on its thread only, under the lock for watches().
    QHash<QString, bool> m_registered;
};

#endif
