/*
 * Builds version entries: a C-string name is read as Latin-1, with null giving an empty name, and
 * an empty name forces the kind to -1. The two 32-bit version halves are packed into one 64-bit
 * value.
 */
#include "CYemraVersionEntry.h"

CYemraVersionEntry::CYemraVersionEntry(const char *name, int kind, quint32 versionLow, quint32 versionHigh,
                                       const QDateTime &buildDate)
    : CYemraVersionEntry(name ? QString::fromLatin1(name) : QString(), kind, versionLow, versionHigh, buildDate)
{
}

CYemraVersionEntry::CYemraVersionEntry(const QString &name, int kind, quint32 versionLow, quint32 versionHigh,
                                       const QDateTime &buildDate)
    : m_name(name)
    , m_kind(name.isEmpty() ? -1 : kind)
    , m_version((quint64(versionHigh) << 32) | versionLow)
    , m_buildDate(buildDate)
{
}

CYemraVersionEntry::~CYemraVersionEntry() = default;

QString CYemraVersionEntry::suffix(int kind)
{
    switch (kind) {
    case 0:
    case 1:
        return QStringLiteral(".lib");
    case 2:
    case 3:
        return QStringLiteral(".dll");
    case 4:
    case 5:
        return QStringLiteral(".exe");
    default:
        return QString();
    }
}
