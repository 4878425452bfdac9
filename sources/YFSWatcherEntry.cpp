#include "YFSWatcherEntry.h"

#include "YFtpEntry.h"

#include <QFile>
#include <QFileInfo>

namespace {

QDateTime creationTime(const QFileInfo &info)
{
    const QDateTime birth = info.birthTime();
    return birth.isValid() ? birth : info.metadataChangeTime();
}

} // namespace

bool YFSWatcherEntry::operator==(const YFSWatcherEntry &other) const
{
    return name == other.name && remote == other.remote && exists == other.exists
        && size == other.size && created == other.created
        && lastModified == other.lastModified && permissions == other.permissions
        && owner == other.owner && group == other.group && isFile == other.isFile
        && isDir == other.isDir && (remote || isSymLink == other.isSymLink);
}

void YFSWatcherEntry::clear()
{
    *this = YFSWatcherEntry();
}

void YFSWatcherEntry::setFileInfo(const QFileInfo &info, const QDateTime &next)
{
    remote = false;
    name = info.absoluteFilePath();
    exists = info.exists();
    size = info.size();
    created = creationTime(info);
    lastModified = info.lastModified();
    nextCheck = next;
    permissions = int(info.permissions());
    owner = info.owner();
    group = info.group();
    isFile = info.isFile();
    isDir = info.isDir();
    isSymLink = info.isSymLink();
}

bool YFSWatcherEntry::matches(const QFileInfo &info) const
{
    if (remote || name != info.absoluteFilePath())
        return false;
    return exists == info.exists() && size == info.size() && created == creationTime(info)
        && lastModified == info.lastModified() && permissions == int(info.permissions())
        && owner == info.owner() && group == info.group() && isFile == info.isFile()
        && isDir == info.isDir() && isSymLink == info.isSymLink();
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
}

int YFSWatcherEntry::filePermissions(int unixMode)
{
    const int owner = (unixMode >> 6) & 7;
    const int group = (unixMode >> 3) & 7;
    const int other = unixMode & 7;
    return (owner << 12) | (owner << 8) | (group << 4) | other;
}
