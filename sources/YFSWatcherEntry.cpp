/*
 * Fills and compares the watcher's records. A local record is filled from a file status probe and
 * a remote one from an FTP listing line, or from an HTTP answer put in that form. Probe times
 * arrive as milliseconds and become UTC date-times. clear() resets a record to its defaults,
 * children included.
 */
#include "YFSWatcherEntry.h"

#include "YFtpEntry.h"

#include <QFileInfo>

namespace {

QDateTime utcTime(qint64 msecs)
{
    // A negative count yields a null date-time; zero and above are read as milliseconds since the
    // epoch in UTC.
    return msecs >= 0 ? QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC) : QDateTime();
}

} // namespace

bool YFSWatcherEntry::operator==(const YFSWatcherEntry &other) const
{
    return name == other.name && remote == other.remote && exists == other.exists && size == other.size
           && created == other.created && lastModified == other.lastModified && permissions == other.permissions
           && owner == other.owner && group == other.group && isFile == other.isFile && isDir == other.isDir
           && (remote || isSymLink == other.isSymLink);
}

void YFSWatcherEntry::clear()
{
    *this = YFSWatcherEntry();
}

void YFSWatcherEntry::setFileStatus(const QString &path, const YFileStatus &probe, const QDateTime &next)
{
    remote = false;
    // The stored name is made absolute against the current directory.
    name = QFileInfo(path).absoluteFilePath();
    exists = probe.exists;
    size = probe.size;
    created = utcTime(probe.created);
    lastModified = utcTime(probe.modified);
    nextCheck = next;
    permissions = int(probe.permissions(path));
    owner = probe.ownerName();
    group = probe.groupName();
    isFile = probe.isFile;
    isDir = probe.isDir;
    isSymLink = probe.isSymLink;
    status = probe;
}

// The same mode, owner and group give the same permissions and names.
bool YFSWatcherEntry::matches(const YFileStatus &probe) const
{
    return !remote && status == probe;
}

void YFSWatcherEntry::setUrlInfo(const YFtpEntry &info, bool urlExists, const QDateTime &next)
{
    remote = true;
    name = info.name;
    exists = urlExists;
    size = info.size;
    created = info.lastModified;
    lastModified = info.lastModified;
    nextCheck = next;
    permissions = filePermissions(info.permissions);
    owner = info.owner;
    group = info.group;
    isFile = info.isFile;
    isDir = info.isDir;
    isSymLink = false;
    // A remote record keeps an empty probe; matches() rejects remote records before looking at it.
    status = YFileStatus();
}

int YFSWatcherEntry::filePermissions(int unixMode)
{
    const int owner = (unixMode >> 6) & 7;
    const int group = (unixMode >> 3) & 7;
    const int other = unixMode & 7;
    // Example: mode 0754 (octal) gives owner 7, group 5 and other 4, so 0x7000 | 0x700 | 0x50 |
    // 0x4 = 0x7754.
    return (owner << 12) | (owner << 8) | (group << 4) | other;
}
