#ifndef YSESSIONLIST_H
#define YSESSIONLIST_H

#include <QDate>
#include <QString>

class QObject;
class QSettings;

// The list of desktop sessions that ran the display: one entry per session
// identifier, a list of [date "yyyyMMdd", settings format, store name]. The
// program only reads it and removes stale entries.
class YSessionList
{
public:
    // The list's own native store, group "YemraDisplay" opened.
    static QSettings *open(QObject *parent);

    // Removes entries with fewer than three values, an invalid date, or a date
    // more than 30 days before today.
    static void purge(QSettings &sessions, const QDate &today);

    // The settings store of a restored session; null when the entry is
    // missing or unusable (the format must be 0 native or 1 INI, a registry
    // path must stay inside the configuration folder).
    static QSettings *restoredStore(QSettings &sessions, const QString &sessionId, QObject *parent);

private:
    YSessionList() = delete;
};

#endif
