/*
 * Replaces a file's contents in one step. write follows a symbolic link to its target and makes a
 * fresh temporary file beside it. When the target exists, it copies the old file's owner (as root)
 * and its permission bits onto the temporary file. It then writes, syncs and closes it, renames it
 * over the target and syncs the folder. Any failure after the temporary file exists removes it and
 * turns errno into a translated message naming the target. writeDevice makes no temporary file: it
 * flushes an already open file and writes straight to its handle.
 */
#include "YFileWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString reason(const QString &path, int error)
{
    return QCoreApplication::translate("YFileWriter", "Cannot write \"%1\": %2", "Error messages")
        .arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

bool fail(QString *error, const QString &path, int code)
{
    if (error)
        *error = reason(path, code);
    return false;
}

// Loops because write may store fewer bytes than asked. An interrupted call is retried, and a call
// that writes nothing is reported as ENOSPC, so errno always holds a reason.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// A new file beside the target, made with the permissions the process's
// file mode mask gives a new file.
int createTemporary(const QByteArray &target, QByteArray *name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The new name is in place already: a folder that cannot be synced loses
    // nothing that a crash would not lose anyway.
    ::fsync(fd);
    ::close(fd);
}
}

bool YFileWriter::write(const QString &path, const QByteArray &data, QString *error)
{
    const QFileInfo link(path);
    const QString target = link.isSymLink() ? link.symLinkTarget() : path;
    const QByteArray name = QFile::encodeName(target);
    struct stat old;
    const bool exists = ::stat(name.constData(), &old) == 0;
    // Anything but a regular file at the target, such as a folder, is refused before any temporary
    // file is made.
    if (exists && !S_ISREG(old.st_mode))
        return fail(error, target, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);

    QByteArray temporary;
    const int fd = createTemporary(name, &temporary);
    if (fd < 0)
        return fail(error, target, errno);
    // Every failure before the close goes through abandon, which closes and unlinks the temporary
    // file so the old file is never touched.
    const auto abandon = [&](int code) {
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(error, target, code);
    };
    if (exists) {
        // Root replacing another user's file leaves it theirs.
        if (::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0)
            return abandon(errno);
        // The new file takes the old one's permission bits; a target that did not exist keeps the
        // mode given at creation.
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return abandon(errno);
    }
    if (!writeAll(fd, data.constData(), data.size()) || ::fsync(fd) != 0)
        return abandon(errno);
    // A failing close can still report lost data, so it is checked. The descriptor is gone by
    // then, which is why abandon is not used here.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        return fail(error, target, code);
    }
    // The temporary file lies beside the target, so both are on one file system and rename can
    // replace the target in one step.
    if (::rename(temporary.constData(), name.constData()) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        return fail(error, target, code);
    }
    // The new name reaches the disk only with the folder holding it.
    syncFolder(QFile::encodeName(QFileInfo(target).absolutePath()));
    return true;
}

bool YFileWriter::writeDevice(QFileDevice &file, const QByteArray &data, QString *error)
{
    // Past the device's buffer, straight to the file: every write is checked
    // and the reason is the system's own.
    if (!file.flush() || file.handle() < 0)
        return fail(error, file.fileName(), EBADF);
    if (!writeAll(file.handle(), data.constData(), data.size()) || ::fsync(file.handle()) != 0)
        return fail(error, file.fileName(), errno);
    return true;
}
