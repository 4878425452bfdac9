#ifndef YFSWATCHER_H
#define YFSWATCHER_H

#include "YFSWatcherEntry.h"
#include "YFtpEntry.h"

#include <QHash>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <QVector>
#include <QWaitCondition>

class QMutexLocker;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Watches local files, directories and http, https and ftp URLs, each watcher
// in a thread of its own, started when its first path is added (from the
// thread that made the watcher). Callers use the locked public operations
// from any thread and hear about creations, changes and removals through
// queued signals; adding or removing a path reports nothing by itself. A path
// added more than once is held until it was removed as often (clear drops
// every path at once). The system's change notification is shared by all
// watchers (YFSNotifier); a watcher without local paths never starts it.
class YFSWatcher : public QThread
{
    Q_OBJECT
    friend class YFSNotifier;
    Q_CLASSINFO("Version", "3.2.1")
    Q_PROPERTY(uint localInterval READ localInterval WRITE setLocalInterval)
    Q_PROPERTY(uint remoteInterval READ remoteInterval WRITE setRemoteInterval)
    Q_PROPERTY(QStringList pathList READ pathList WRITE setPathList RESET clear)

public:
    using Entry = YFSWatcherEntry;

    explicit YFSWatcher(unsigned int localInterval, QObject *parent = nullptr);
    ~YFSWatcher() override;

    void addPath(const QString &path, bool bReportContents = false);
    void addPaths(const QStringList &paths, bool bReportContents = false);
    void removePath(const QString &path);
    void removePaths(const QStringList &paths);
    void clear();
    void setPathList(const QStringList &paths, bool bReportContents = false);
    bool contains(const QString &path) const;
    QStringList pathList() const;
    // A copy of the record kept for a path (cleared when it is not watched).
    Entry entry(const QString &path) const;

    unsigned int localInterval() const;
    void setLocalInterval(unsigned int interval);
    // The remote interval when set; else 10 x the local interval; else 10000.
    unsigned int remoteInterval() const;
    void setRemoteInterval(unsigned int interval);

    static bool isUrl(const QString &text);
    // The name under which a configured path or URL is stored and signalled:
    // a "file" URL by its local path, an http(s) URL without path with "/",
    // an ftp URL without trailing "/"; any other text unchanged.
    static QString key(const QString &path);
    // An RFC 1123 date ("Sun, 06 Nov 1994 08:49:37 GMT"); null when not one.
    static QDateTime parseHttpDate(const QString &text);

    // Milliseconds until the earliest next check, 1 for a due entry (a local
    // one only while local polling is on), 0 when no entry gives a time.
    static qint64 msecsToNextCheck(const YOrderedHash<Entry> &entries, const QDateTime &now,
                                   unsigned int localInterval);
    // The poll timer's interval for msecsToNextCheck's result; 0 stops it.
    static int timerInterval(qint64 msecsToNext, unsigned int localInterval);

signals:
    void sigUpdateTimer();
    void fetchContents(const QString &strPath);
    void fileAdded(const QString &strPath);
    void fileRemoved(const QString &strPath);
    void fileChanged(const QString &strPath);
    void directoryAdded(const QString &strPath);
    void directoryRemoved(const QString &strPath);
    void directoryChanged(const QString &strPath);
    void entryAdded(const QString &strURL);
    void entryRemoved(const QString &strURL);
    void entryChanged(const QString &strURL);
    void localAdded(const QString &strURL);
    void localRemoved(const QString &strURL);
    void localChanged(const QString &strURL);
    void urlFileAdded(const QString &strURL);
    void urlFileRemoved(const QString &strURL);
    void urlFileChanged(const QString &strURL);
    void urlDirectoryAdded(const QString &strURL);
    void urlDirectoryRemoved(const QString &strURL);
    void urlDirectoryChanged(const QString &strURL);
    void urlEntryAdded(const QString &strURL);
    void urlEntryRemoved(const QString &strURL);
    void urlEntryChanged(const QString &strURL);
    void urlAdded(const QString &strURL);
    void urlRemoved(const QString &strURL);
    void urlChanged(const QString &strURL);
    void anyFileAdded(const QString &strURL);
    void anyFileRemoved(const QString &strURL);
    void anyFileChanged(const QString &strURL);
    void anyDirectoryAdded(const QString &strURL);
    void anyDirectoryRemoved(const QString &strURL);
    void anyDirectoryChanged(const QString &strURL);
    void anyEntryAdded(const QString &strURL);
    void anyEntryRemoved(const QString &strURL);
    void anyEntryChanged(const QString &strURL);
    void anyAdded(const QString &strURL);
    void anyRemoved(const QString &strURL);
    void anyChanged(const QString &strURL);

protected:
    void run() override;

private slots:
    void updateTimer();
    void timeOut();
    void qDirectoryChanged(const QString &path);
    void qFileChanged(const QString &path);
    void ftpInfo(const YFtpEntry &entry);
    void ftpFinished(bool bError);
    void httpFinished();

private:
    // One running query: the URL as watched (its key), the URL asked now
    // (after redirects), and the record built from the answers.
    struct Query
    {
        QString key;
        QUrl url;
        int redirects = 0;
        QObject *client = nullptr;
        Entry pending;
        Entry listed;
        // FTP: the directory and name parts, whether the name was found and
        // whether its children are being listed.
        QString directory;
        QString name;
        bool found = false;
        bool listingChildren = false;
    };

    void connectRelays();
    unsigned int remoteIntervalLocked() const;
    void updateTimerLocked();
    QDateTime nextLocalCheck(bool exists) const;

    void addLocal(const QString &path, bool bReportContents);
    void addUrl(const QString &key);
    void pollLocal(const QString &path, QMutexLocker &lock);
    void storeChecked(const QString &path, const Entry &checked);
    // Tells the shared notifier whether the path is to be notified, after
    // the table; with the mutex held.
    void syncNotifier(const QString &path);
    // A change reported by the shared notifier, queued to the watcher's thread.
    void notified(const QString &path, bool directory);
    void startThread(QMutexLocker &lock);

    // Remote queries, all with the mutex held; startQuery, cancelQuery and
    // queriedKeys may run in any thread, the rest only in the watcher's.
    void startQuery(const QString &key);
    bool cancelQuery(const QString &key);
    QStringList queriedKeys() const;
    void fetch(Query *query);
    void fetchHttp(Query *query);
    void fetchFtp(Query *query);
    void listFtp(Query *query, const QString &directory);
    Query *queryOf(QObject *client);
    bool readHttpAnswer(Query *query, QNetworkReply *reply);
    bool continueFtp(Query *query, bool bError, const QString &errorText);

    using Signal = void (YFSWatcher::*)(const QString &);
    using Emissions = QVector<QPair<Signal, QString>>;
    Emissions compareHttp(const Query &query, Entry *stored);
    Emissions compareFtp(const Query &query, Entry *stored);
    // The key is taken by value: callers pass the query's own, which this erases.
    Emissions endQuery(QString key, bool ftp);
    void emitAll(const Emissions &emissions);
    int queryTimeLimit() const;
    void stopRemote();

    mutable QMutex m_mutex;
    QWaitCondition m_handshake;
    bool m_threadUp = false;
    bool m_started = false;
    QThread *m_ownerThread = nullptr;
    unsigned int m_localInterval;
    unsigned int m_remoteInterval = 0;
    // While a tick runs: its start. Local next checks count from it (those of
    // the paths checked in the tick and of any added meanwhile), so that they
    // all fall due together again.
    QDateTime m_tickTime;
    YOrderedHash<Entry> m_entries;
    // How often each watched path (a URL also before its first answer) was
    // added and not yet removed.
    QHash<QString, int> m_holds;
    // Whether a path of this watcher ever went to the shared notifier.
    bool m_notifierUsed = false;

    // Live only in the watcher's thread, between the start and the end of run.
    QObject *m_threadRoot = nullptr;
    QTimer *m_timer = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    // At most one query per watched URL, by key; its client is null while its
    // start is on its way to the watcher's thread.
    QHash<QString, Query> m_queries;
    QHash<QObject *, QString> m_clients;
};

#endif
