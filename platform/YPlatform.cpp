/*
 * Thin wrappers over Linux calls: the kernel thread id, the host name with its errno and text, the
 * executable path from /proc/self/exe, a file's packed version from YVersionRecord, and a
 * per-thread error slot.
 */
#include "YPlatform.h"

#include "YVersionRecord.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// thread_local: each thread reads back only what it set itself, 0 until then.
thread_local quint32 t_lastError = 0;
}

quint32 YPlatform::currentThreadId()
{
    // The kernel thread id from the gettid system call, not the pthread handle.
    return static_cast<quint32>(::syscall(SYS_gettid));
}

bool YPlatform::hostName(QString *name, int *errorNumber, QString *errorText)
{
    char buffer[1024];
    if (::gethostname(buffer, sizeof buffer) != 0) {
        const int code = errno;
        if (errorNumber)
            *errorNumber = code;
        if (errorText) {
            char text[256] = {0};
            // The GNU strerror_r may return a static string instead of filling the buffer.
            const char *message = strerror_r(code, text, sizeof text - 1);
            *errorText = message ? QString::fromLocal8Bit(message) : QString();
        }
        return false;
    }
    // gethostname need not terminate a truncated name, so the last byte is forced to NUL.
    buffer[sizeof buffer - 1] = '\0';
    if (name)
        *name = QString::fromLocal8Bit(buffer);
    return true;
}

QString YPlatform::executablePath()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

quint64 YPlatform::fileVersion(const QString &file)
{
    return YVersionRecord::forFile(file).fileVersion();
}

quint32 YPlatform::lastError()
{
    return t_lastError;
}

void YPlatform::setLastError(quint32 error)
{
    t_lastError = error;
}
