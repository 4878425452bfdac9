/*
 * Takes one statx snapshot of a path and turns it into plain fields that two polls can compare.
 * of() first asks without following a link and marks a link, then asks again following it. The
 * fields therefore describe the target, while isSymLink tells that the path itself is a link.
 * Owner and group names are looked up only on request, through two process-wide caches (users and
 * groups), each guarded by its own mutex. permissions combines the stored mode bits with access
 * checks made at call time against the path it is given.
 */
#include "YFileStatus.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// The result is whole milliseconds: the nanoseconds are cut, not rounded. Example: 1 s and
// 999900000 ns give 1000 + 999 = 1999.
qint64 milliseconds(const struct statx_timestamp &time)
{
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// Reading the user and group databases costs more than the status call
// itself, so each id is looked up once per process.
class NameCache
{
public:
    explicit NameCache(bool groups)
        : m_groups(groups)
    {
    }

    // The lock also covers the database look-up, so two threads asking for the same unknown id
    // make one call. A failed look-up caches an empty name, and it is not retried.
    QString name(uint id)
    {
        QMutexLocker locker(&m_mutex);
        const auto found = m_names.constFind(id);
        if (found != m_names.constEnd())
            return found.value();
        const QString name = lookUp(id);
        m_names.insert(id, name);
        return name;
    }

private:
    QString lookUp(uint id) const
    {
        // The buffer starts at 1 KB and doubles on ERANGE up to 1 MB, so there are at most eleven
        // calls (1 KB to 1 MB). Past that, or on any other error, the name is empty.
        std::vector<char> buffer(1024);
        for (;;) {
            int result = 0;
            const char *name = nullptr;
            if (m_groups) {
                struct group entry;
                struct group *found = nullptr;
                result = ::getgrgid_r(gid_t(id), &entry, buffer.data(), buffer.size(), &found);
                name = found ? found->gr_name : nullptr;
            } else {
                struct passwd entry;
                struct passwd *found = nullptr;
                result = ::getpwuid_r(uid_t(id), &entry, buffer.data(), buffer.size(), &found);
                name = found ? found->pw_name : nullptr;
            }
            if (result == ERANGE && buffer.size() < 1024 * 1024) {
                buffer.resize(buffer.size() * 2);
                continue;
            }
            return name ? QFile::decodeName(name) : QString();
        }
    }

    const bool m_groups;
    QMutex m_mutex;
    QHash<uint, QString> m_names;
};

// Each cache is a function-local static, built on first use; C++ makes that construction
// thread-safe.
NameCache &users()
{
    static NameCache cache(false);
    return cache;
}

NameCache &groups()
{
    static NameCache cache(true);
    return cache;
}

} // namespace

YFileStatus YFileStatus::of(const QString &path)
{
    YFileStatus status;
    const QByteArray name = QFile::encodeName(path);
    const unsigned wanted = STATX_BASIC_STATS | STATX_BTIME;
    struct statx data;
    // A failed first call leaves every field at its default, so a missing path compares equal to
    // any other missing path.
    if (::statx(AT_FDCWD, name.constData(), AT_SYMLINK_NOFOLLOW, wanted, &data) != 0)
        return status;
    if (S_ISLNK(data.stx_mode)) {
        status.isSymLink = true;
        // A dangling link returns here with isSymLink true but exists false, so it differs from a
        // missing path.
        if (::statx(AT_FDCWD, name.constData(), 0, wanted, &data) != 0)
            return status;
    }
    status.exists = true;
    status.isFile = S_ISREG(data.stx_mode);
    status.isDir = S_ISDIR(data.stx_mode);
    status.size = qint64(data.stx_size);
    status.modified = milliseconds(data.stx_mtime);
    // statx sets STATX_BTIME in stx_mask only when it filled stx_btime.
    status.created = (data.stx_mask & STATX_BTIME) ? milliseconds(data.stx_btime) : milliseconds(data.stx_ctime);
    // The mask keeps the permission, set-id and sticky bits and drops the file type.
    status.mode = data.stx_mode & 07777;
    status.ownerId = data.stx_uid;
    status.groupId = data.stx_gid;
    return status;
}

QFileDevice::Permissions YFileStatus::permissions(const QString &path) const
{
    // A missing path has no permissions, and the system is not asked.
    if (!exists)
        return {};
    QFileDevice::Permissions result;
    const struct
    {
        uint bit;
        QFileDevice::Permission permission;
    } bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner}, {S_IWUSR, QFileDevice::WriteOwner}, {S_IXUSR, QFileDevice::ExeOwner},
        {S_IRGRP, QFileDevice::ReadGroup}, {S_IWGRP, QFileDevice::WriteGroup}, {S_IXGRP, QFileDevice::ExeGroup},
        {S_IROTH, QFileDevice::ReadOther}, {S_IWOTH, QFileDevice::WriteOther}, {S_IXOTH, QFileDevice::ExeOther}};
    for (const auto &bit : bits) {
        if (mode & bit.bit)
            result |= bit.permission;
    }
    // These checks are made now against the path given, with the real user and group ids that
    // access() uses. They can therefore disagree with the mode stored in the snapshot.
    const QByteArray name = QFile::encodeName(path);
    if (::access(name.constData(), R_OK) == 0)
        result |= QFileDevice::ReadUser;
    if (::access(name.constData(), W_OK) == 0)
        result |= QFileDevice::WriteUser;
    if (::access(name.constData(), X_OK) == 0)
        result |= QFileDevice::ExeUser;
    return result;
}

QString YFileStatus::ownerName() const
{
    return exists ? users().name(ownerId) : QString();
}

QString YFileStatus::groupName() const
{
    return exists ? groups().name(groupId) : QString();
}

// Owner and group names play no part: two snapshots are equal when every stored field matches.
bool YFileStatus::operator==(const YFileStatus &other) const
{
    return exists == other.exists && isFile == other.isFile && isDir == other.isDir && isSymLink == other.isSymLink
           && size == other.size && modified == other.modified && created == other.created && mode == other.mode
           && ownerId == other.ownerId && groupId == other.groupId;
}
