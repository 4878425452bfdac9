#ifndef YFILESTATUS_H
#define YFILESTATUS_H

#include <QFileDevice>
#include <QString>

// One look at a path as the file watcher compares it between two polls: a
// status call that follows links, and one that does not where the path is a
// link. Owner and group are ids, times are milliseconds since the epoch, and
// nothing is converted, looked up or asked of the system beyond that.
class YFileStatus
{
public:
    static YFileStatus of(const QString &path);

    // The permissions as QFileInfo gives them: the owner's, group's and
    // others' bits from the mode, the calling user's from an access check.
    QFileDevice::Permissions permissions(const QString &path) const;
    // Names of the owner and the group (empty when unknown).
    QString ownerName() const;
    QString groupName() const;

    bool exists = false;
    bool isFile = false;
    bool isDir = false;
    bool isSymLink = false;
    qint64 size = 0;
    qint64 modified = -1;
    // The birth time, or the last status change where no birth time is kept.
    qint64 created = -1;
    // The permission bits of the mode (07777).
    uint mode = 0;
    uint ownerId = 0;
    uint groupId = 0;

    bool operator==(const YFileStatus &other) const;
    bool operator!=(const YFileStatus &other) const { return !(*this == other); }
};

#endif
