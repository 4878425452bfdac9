/*
 * Keeps the process-wide table of modules. Direct registrations are inserted at once under the
 * write lock. Class registrations wait in a singly linked list, kept with a head and a pointer to
 * the last link, until their meta-object is set up. Every reader call first runs processPending,
 * which turns ready records into entries, reading the version from class information and taking
 * the class name when no name was given. Registration may run during static initialisation, so the
 * registry is a function-local static.
 */
#include "YemraVersionHandler.h"

#include "YPlatform.h"

#include <QFileInfo>
#include <QMetaClassInfo>
#include <QMetaObject>
#include <QReadWriteLock>
#include <QStringList>
#include <QVector>

namespace {

struct PendingRecord
{
    const QMetaObject *metaObject;
    int kind;
    QString buildDate;
    QString name;
    PendingRecord *next;
};

// Built on first use, which may be a static initialiser of another file.
struct Registry
{
    QReadWriteLock lock;
    QVector<CYemraVersionEntry> entries;
    PendingRecord *pendingHead = nullptr;
    // Points at the null link that ends the list, so appending needs no walk.
    PendingRecord **pendingTail = &pendingHead;

    ~Registry()
    {
        while (pendingHead) {
            PendingRecord *next = pendingHead->next;
            delete pendingHead;
            pendingHead = next;
        }
    }
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

bool passes(int kind, int filter)
{
    switch (filter) {
    case 0:
        return true;
    case 1:
        return kind == 0 || kind == 1;
    case 2:
        return kind == 2 || kind == 3;
    case 3:
        return kind == 4 || kind == 5;
    default:
        return false;
    }
}

// Qt publishes a meta-object's superclass link when its static data is set up.
bool isReady(const QMetaObject *metaObject)
{
    return metaObject && metaObject->superClass();
}

// The core of every registration; the caller holds the registry's write lock.
bool insertLocked(Registry &r, const QString &name, int kind, quint32 versionLow, quint32 versionHigh,
                  const QString &buildDate)
{
    const QDateTime date = YemraVersionHandler::parseBuildDate(buildDate);
    if (name.isEmpty() || kind < 0 || kind > 5)
        return false;
    const CYemraVersionEntry added(name + CYemraVersionEntry::suffix(kind), kind, versionLow, versionHigh, date);
    // A linear scan keeps the table sorted ignoring case: the new entry goes before the first
    // greater name. A name already present is replaced only when its version compares lower, so
    // registering a module twice keeps the higher version.
    for (int i = 0; i < r.entries.size(); ++i) {
        const int order = r.entries.at(i).name().compare(added.name(), Qt::CaseInsensitive);
        if (order > 0) {
            r.entries.insert(i, added);
            return true;
        }
        if (order == 0) {
            if (r.entries.at(i).version() < added.version())
                r.entries[i] = added;
            return true;
        }
    }
    r.entries.append(added);
    return true;
}

} // namespace

namespace YemraVersionHandler {

bool registerPending(const QMetaObject *metaObject, int kind, const char *name, const char *buildDate)
{
    return registerPending(metaObject, kind, QString::fromLatin1(name), QString::fromLatin1(buildDate));
}

bool registerPending(const QMetaObject *metaObject, int kind, const QString &name, const QString &buildDate)
{
    Registry &r = registry();
    QWriteLocker locker(&r.lock);
    auto *record = new PendingRecord{metaObject, kind, buildDate, name, nullptr};
    *r.pendingTail = record;
    r.pendingTail = &record->next;
    return true;
}

bool registerModule(const char *name, int kind, quint16 major, quint16 minor, quint16 build, quint16 revision,
                    const char *buildDate)
{
    // Packs two 16-bit values per word: major 2, minor 1, build 0, revision 0 give high 0x00020001
    // and low 0.
    return registerModule(QString::fromLatin1(name), kind, (quint32(build) << 16) | revision,
                          (quint32(major) << 16) | minor, QString::fromLatin1(buildDate));
}

bool registerModule(const QString &name, int kind, const QString &version, const QString &buildDate)
{
    quint32 low = 0;
    quint32 high = 0;
    parseVersion(version, &low, &high);
    return registerModule(name, kind, low, high, buildDate);
}

void parseVersion(const QString &version, quint32 *low, quint32 *high)
{
    quint16 parts[4] = {0, 0, 0, 0};
    const QStringList texts = version.split(QLatin1Char('.'));
    // Only the first four parts are read; a missing, non-numeric or over-65535 part counts as 0,
    // so "3.x" gives high 0x00030000 and low 0.
    for (int i = 0; i < 4 && i < texts.size(); ++i) {
        bool ok = false;
        const quint16 value = texts.at(i).toUShort(&ok, 10);
        parts[i] = ok ? value : 0;
    }
    *high = (quint32(parts[0]) << 16) | parts[1];
    *low = (quint32(parts[2]) << 16) | parts[3];
}

QDateTime parseBuildDate(const QString &text)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QString date = text;
    for (int i = 0; i < 12; ++i)
        date.replace(QLatin1String(months[i]), QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    // Compilers pad a one-digit day with a space; after the month becomes two digits, the double
    // space turns into " 0" so the text fits the first form.
    date.replace(QLatin1String("  "), QLatin1String(" 0"));
    for (const char *format : {"MM dd yyyy hh:mm:ss", "MM d yyyy hh:mm:ss", "MM  d yyyy hh:mm:ss"}) {
        const QDateTime parsed = QDateTime::fromString(date, QLatin1String(format));
        if (parsed.isValid())
            return parsed;
    }
    return QDateTime();
}

bool registerModule(const QString &name, int kind, quint32 versionLow, quint32 versionHigh, const QString &buildDate)
{
    Registry &r = registry();
    QWriteLocker locker(&r.lock);
    return insertLocked(r, name, kind, versionLow, versionHigh, buildDate);
}

void processPending()
{
    Registry &r = registry();
    // All under the lock: a reader that finds the list empty must also find
    // the entries it turned into.
    QWriteLocker locker(&r.lock);
    // link always addresses the pointer that leads to the current record, so a ready record is
    // unlinked in place and an unready one is stepped over.
    PendingRecord **link = &r.pendingHead;
    while (PendingRecord *record = *link) {
        if (!isReady(record->metaObject)) {
            link = &record->next;
            continue;
        }
        const QMetaObject *meta = record->metaObject;
        const int index = meta->indexOfClassInfo("Version");
        const QString version = index >= 0 ? QString::fromLatin1(meta->classInfo(index).value()) : QString();
        const QString name = record->name.isEmpty() ? QString::fromLatin1(meta->className()) : record->name;
        quint32 low = 0;
        quint32 high = 0;
        parseVersion(version, &low, &high);
        insertLocked(r, name, record->kind, low, high, record->buildDate);
        *link = record->next;
        delete record;
    }
    // link now addresses the terminal null link, after the last record left waiting, so later
    // appends continue from there.
    r.pendingTail = link;
}

bool registerExecutable()
{
    // The file name without a trailing .exe, in any case, names the application.
    QString name = QFileInfo(YPlatform::executablePath()).fileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    if (!name.isEmpty()) {
        const quint64 version = YPlatform::fileVersion(YPlatform::executablePath());
        // The 64-bit file version splits into its low and high 32-bit words.
        registerModule(name, int(CYemraVersionEntry::Kind::NativeApplication), quint32(version), quint32(version >> 32),
                       QString());
    }
    return true;
}

int count(int filter)
{
    if (filter < 0 || filter > 3)
        return -1;
    processPending();
    Registry &r = registry();
    QReadLocker locker(&r.lock);
    int n = 0;
    for (const CYemraVersionEntry &e : qAsConst(r.entries))
        n += passes(e.kind(), filter) ? 1 : 0;
    return n;
}

CYemraVersionEntry entry(int index, int filter)
{
    if (filter < 0 || filter > 3)
        return CYemraVersionEntry();
    processPending();
    Registry &r = registry();
    QReadLocker locker(&r.lock);
    int n = 0;
    for (const CYemraVersionEntry &e : qAsConst(r.entries)) {
        // index counts only entries that pass the filter; an index past them gives a default
        // entry.
        if (passes(e.kind(), filter) && n++ == index)
            return e;
    }
    return CYemraVersionEntry();
}

} // namespace YemraVersionHandler

namespace {
// Registered at static initialisation as kind 0, version high 0x00020002, low 0x00010000.
[[maybe_unused]] const bool registered =
    YemraVersionHandler::registerModule("YemraVersionHandler", 0, 2, 2, 1, 0, __DATE__ " " __TIME__);
}
