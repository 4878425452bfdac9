#ifndef YFSWATCHERENTRY_H
#define YFSWATCHERENTRY_H

#include "YFileStatus.h"
#include "YOrderedHash.h"

#include <QDateTime>
#include <QString>

class YFtpEntry;

// What the watcher knows about one watched path or URL, or about one child
// of a watched directory. nextCheck is kept in UTC.
class YFSWatcherEntry
{
public:
    bool remote = false;
    QString name;
    bool exists = false;
    qint64 size = 0;
    QDateTime created;
    QDateTime lastModified;
    QDateTime nextCheck;
    int permissions = 0;
    QString owner;
    QString group;
    bool isFile = false;
    bool isDir = false;
    bool isSymLink = false;
    // Children in listing order, keyed by file name; they have no children.
    YOrderedHash<YFSWatcherEntry> children;
    // What the status call found when a local record was filled: polls compare
    // it with a fresh one, so names and user permissions are only worked out
    // again when something changed.
    YFileStatus status;

    // nextCheck, children and status take no part.
    bool operator==(const YFSWatcherEntry &other) const;
    bool operator!=(const YFSWatcherEntry &other) const { return !(*this == other); }

    void clear();
    // Everything but the children, from a fresh probe of a local path. Times
    // are kept in UTC.
    void setFileStatus(const QString &path, const YFileStatus &probe, const QDateTime &next);
    // Whether a local record still describes what the probe found.
    bool matches(const YFileStatus &probe) const;
    // Everything but the children, from a remote answer (an FTP listing line,
    // or what an HTTP header says put in that form).
    void setUrlInfo(const YFtpEntry &info, bool exists, const QDateTime &next);

    // QFile::Permissions for Unix mode bits: each rwx triad goes to the same
    // triad of QFile (the owner's also to the "user" bits).
    static int filePermissions(int unixMode);
};

#endif
