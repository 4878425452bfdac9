/*
 * Keeps the list of desktop sessions in its own native store and turns one session's entry back
 * into an opened settings store. open() returns the list with the group already entered, purge()
 * drops stale or malformed entries, and restoredStore() reads one entry. Each entry is a list
 * whose first value is a date, the second a format number and the third a store name. Every
 * QSettings returned here gets the parent the caller passes.
 */
#include "YSessionList.h"

#include "YDebugCategories.h"
#include "YIniFormat.h"
#include "YSettingsStore.h"

#include <QDebug>
#include <QSettings>
#include <QVariant>

namespace {
const int MaxAgeDays = 30;
}

QSettings *YSessionList::open(QObject *parent)
{
    auto *sessions = new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tervane"),
                                   QStringLiteral("Sessions"), parent);
    sessions->beginGroup(QStringLiteral("YemraDisplay"));
    return sessions;
}

void YSessionList::purge(QSettings &sessions, const QDate &today)
{
    const QStringList keys = sessions.childKeys();
    for (const QString &key : keys) {
        const QVariantList entry = sessions.value(key).toList();
        const QDate date =
            entry.isEmpty() ? QDate() : QDate::fromString(entry.at(0).toString(), QStringLiteral("yyyyMMdd"));
        // An entry with fewer than three values is removed even if its date is good; daysTo is
        // negative for a future date, so such an entry stays. Example: an entry dated 31 days back
        // gives 31 > 30 and is removed, one dated 30 days back is kept.
        if (entry.size() < 3 || !date.isValid() || date.daysTo(today) > MaxAgeDays)
            sessions.remove(key);
    }
}

QSettings *YSessionList::restoredStore(QSettings &sessions, const QString &sessionId, QObject *parent)
{
    const QVariantList entry = sessions.value(sessionId).toList();
    if (entry.size() <= 2)
        return nullptr;
    bool number = false;
    const int format = entry.at(1).toInt(&number);
    const QString name = entry.at(2).toString();
    // The format is compared with QSettings' own enum values, so 1 opens an INI file by name and 0
    // a registry store; any other number, or a value that is no number, reaches the log line and
    // null.
    if (number && format == QSettings::IniFormat)
        return new QSettings(name, YIniFormat::format(), parent);
    if (number && format == QSettings::NativeFormat) {
        if (QSettings *settings = YSettingsStore::openRegistry(name, parent))
            return settings;
        qCDebug(startupLog).noquote() << "Settings path leaves the configuration folder:" << name;
        return nullptr;
    }
    qCDebug(startupLog).noquote() << "Ignore session settings format:" << entry.at(1).toString();
    return nullptr;
}
