/*
 * Reads the process's own state: loaded modules come from the dynamic loader's callback walk,
 * memory figures from the kB fields of /proc/self/status, version records from YVersionRecord.
 * current() hands out one shared instance built on first call.
 */
#include "YProcessInfo.h"

#include "YPlatform.h"

#include <QFile>
#include <QFileInfo>

#include <link.h>

namespace {

int addModule(struct dl_phdr_info *info, size_t, void *data)
{
    auto *modules = static_cast<QVector<YProcessInfo::Module> *>(data);
    YProcessInfo::Module module;
    const QString name = QFile::decodeName(info->dlpi_name ? info->dlpi_name : "");
    // dl_iterate_phdr reports the main program first, so the first entry is taken as the
    // executable and given the path from /proc/self/exe.
    if (modules->isEmpty()) {
        // The loader names the executable with an empty string.
        module.filePath = YPlatform::executablePath();
        module.baseName = QFileInfo(module.filePath).fileName();
    } else if (name.contains(QLatin1Char('/'))) {
        module.filePath = name;
        module.baseName = QFileInfo(name).fileName();
    } else {
        // A name without a slash gets only a base name and no path; an empty one leaves both
        // fields empty.
        module.baseName = name;
    }
    modules->append(module);
    return 0;
}

// A "Name:   1234 kB" line of /proc/self/status, in bytes.
bool statusField(const QByteArray &status, const QByteArray &name, quint64 *bytes)
{
    for (const QByteArray &line : status.split('\n')) {
        // Matching the name plus a colon keeps a longer field that shares the prefix from being
        // taken.
        if (!line.startsWith(name + ':'))
            continue;
        QByteArray value = line.mid(name.size() + 1).trimmed();
        if (!value.endsWith(" kB"))
            return false;
        value.chop(3);
        bool ok = false;
        *bytes = value.trimmed().toULongLong(&ok) * 1024;
        return ok;
    }
    return false;
}

} // namespace

YProcessInfo::~YProcessInfo() = default;

bool YProcessInfo::loadedModules(QVector<Module> *modules) const
{
    modules->clear();
    dl_iterate_phdr(addModule, modules);
    return !modules->isEmpty();
}

YVersionRecord YProcessInfo::versionRecord(const QString &filePath) const
{
    return YVersionRecord::forFile(filePath);
}

bool YProcessInfo::memory(Memory *memory) const
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray status = file.readAll();
    quint64 resident = 0;
    quint64 data = 0;
    quint64 stack = 0;
    // Any missing field fails the whole call, leaving memory unset.
    if (!statusField(status, "VmRSS", &resident) || !statusField(status, "VmData", &data)
        || !statusField(status, "VmStk", &stack))
        return false;
    memory->residentBytes = resident;
    memory->privateBytes = data + stack;
    return true;
}

const YProcessInfo &YProcessInfo::current()
{
    static const YProcessInfo process;
    return process;
}
