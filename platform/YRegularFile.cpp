/*
 * Reads a file in checked steps: stat by path refuses non-regular files and any over the limit,
 * open never blocks, fstat checks the descriptor again, and the read loop catches growth past the
 * limit.
 */
#include "YRegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

QString tr(const char *text)
{
    return QCoreApplication::translate("YRegularFile", text);
}

} // namespace

QString YRegularFile::kindOf(unsigned int mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return tr("a regular file");
    case S_IFDIR:
        return tr("a directory");
    case S_IFIFO:
        return tr("a FIFO");
    case S_IFCHR:
        return tr("a character device");
    case S_IFBLK:
        return tr("a block device");
    case S_IFSOCK:
        return tr("a socket");
    default:
        return tr("not a file");
    }
}

YRegularFile::Result YRegularFile::read(const QString &path, qint64 limit, QByteArray *data, QString *error)
{
    data->clear();
    error->clear();
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::stat(name.constData(), &status) != 0) {
        const int number = errno;
        *error = systemError(number);
        // ENOTDIR, a path through a non-directory, also counts as Missing; other errors are
        // Failed.
        return number == ENOENT || number == ENOTDIR ? Missing : Failed;
    }
    if (!S_ISREG(status.st_mode)) {
        *error = tr("Not a regular file but %1: not opened").arg(kindOf(status.st_mode));
        return NotRegular;
    }
    if (status.st_size > limit) {
        *error = tr("%1 bytes").arg(status.st_size);
        return TooLarge;
    }

    int fd = -1;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int number = errno;
        *error = systemError(number);
        return number == ENOENT ? Missing : Failed;
    }
    Result result = Read;
    // The descriptor's own type decides now, since the path may have been replaced between stat
    // and open.
    if (::fstat(fd, &status) != 0) {
        *error = systemError(errno);
        result = Failed;
    } else if (!S_ISREG(status.st_mode)) {
        *error = tr("Not a regular file but %1: not read").arg(kindOf(status.st_mode));
        result = NotRegular;
    }

    // One allocation for a file that keeps its size; one that grows meanwhile
    // is read on in steps, up to one byte past the limit.
    qint64 total = 0;
    if (result == Read) {
        const qint64 step = 1 << 20;
        // One byte beyond the expected size lets the loop see growth. E.g. limit 100, file 50
        // bytes: buffer 51, reads 50, then 0 at end of file, data 50 bytes.
        QByteArray buffer(int(qMin(qMax<qint64>(status.st_size, 0), limit) + 1), Qt::Uninitialized);
        for (;;) {
            if (total == buffer.size()) {
                // A full buffer past the limit means more than limit bytes exist. E.g. the 50-byte
                // file grown to 200: 51 bytes fill the buffer, it grows to min(51 + 1 MiB, 101) =
                // 101, fills again, and total 101 ends as TooLarge.
                if (total > limit)
                    break;
                buffer.resize(int(qMin(total + step, limit + 1)));
            }
            const ssize_t count = ::read(fd, buffer.data() + total, size_t(buffer.size() - total));
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                *error = systemError(errno);
                result = Failed;
                break;
            }
            if (count == 0)
                break;
            total += count;
        }
        if (result == Read && total > limit) {
            *error = tr("more than %1 bytes").arg(limit);
            result = TooLarge;
        } else if (result == Read) {
            buffer.truncate(int(total));
            *data = buffer;
        }
    }
    ::close(fd);
    return result;
}

void YRegularFile::releaseFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
