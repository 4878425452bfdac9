#include "YInstanceLock.h"

#include <QDir>
#include <QFileInfo>

QString YInstanceLock::pathFor(const QString &settingsFile)
{
    const QFileInfo info(settingsFile);
    const QString canonical = info.canonicalFilePath();
    const QFileInfo file(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
    // Not "<file>.lock": QSettings takes that one itself while it writes.
    return file.absoluteFilePath() + QStringLiteral(".running");
}

YInstanceLock::YInstanceLock(const QString &settingsFile)
    : m_path(pathFor(settingsFile))
    , m_lock(m_path)
{
    // A display runs for months: only a dead owner makes a lock stale.
    m_lock.setStaleLockTime(0);
}

YInstanceLock::Result YInstanceLock::take()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("cannot make the folder %1").arg(QDir::toNativeSeparators(folder));
        return Unusable;
    }
    if (m_lock.tryLock(0))
        return Taken;
    switch (m_lock.error()) {
    case QLockFile::LockFailedError: {
        QString host;
        QString application;
        // An owner still writing its details is known by no process id yet.
        if (!m_lock.getLockInfo(&m_ownerPid, &host, &application))
            m_ownerPid = 0;
        return Held;
    }
    case QLockFile::PermissionError:
        m_error = QStringLiteral("no permission to write %1").arg(QDir::toNativeSeparators(m_path));
        return Unusable;
    default:
        m_error = QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(m_path));
        return Unusable;
    }
}
