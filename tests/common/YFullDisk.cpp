/*
 * Mounts a size-limited tmpfs on a folder and keeps the reason when the mount fails, then detaches
 * it on destruction; fill() and makeRoom() write and delete one filler file inside it.
 */
#include "YFullDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

YFullDisk::YFullDisk(const QString &folder, int kilobytes, bool readOnly)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    // The options read like "size=64k" for the default 64 kilobytes.
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", readOnly ? MS_RDONLY : 0, options.constData())
        == 0)
        m_mounted = true;
    else
        m_skipReason = QStringLiteral("no small file system can be mounted on %1: %2")
                           .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
}

YFullDisk::~YFullDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool YFullDisk::fill()
{
    QFile filler(m_folder + QStringLiteral("/filler"));
    // The file is unbuffered, so each write reaches the file system at once and its failure shows
    // up in the loops.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) > 0) { }
    // The last bytes of a page.
    while (filler.write("f", 1) > 0) { }
    return true;
}

bool YFullDisk::makeRoom()
{
    return QFile::remove(m_folder + QStringLiteral("/filler"));
}
