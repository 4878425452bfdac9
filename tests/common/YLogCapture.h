#ifndef YLOGCAPTURE_H
#define YLOGCAPTURE_H

#include "CLog.h"

#include <QList>
#include <QMutex>
#include <QStringList>

// Reads the log in tests without files: while it lives, every message of
// every category and level reaches it (from any thread) and the log writes
// no file. The log's path and level come back afterwards.
class YLogCapture
{
public:
    struct Line
    {
        CLog::Type type;
        CLog::Level level;
        QString message;
    };

    YLogCapture();
    ~YLogCapture();

    YLogCapture(const YLogCapture &) = delete;
    YLogCapture &operator=(const YLogCapture &) = delete;

    QList<Line> lines() const;
    // The messages, optionally only those of one category and level.
    QStringList messages() const;
    QStringList messages(CLog::Type type, CLog::Level level) const;
    bool contains(const QString &message) const;
    // The messages captured so far, then forgotten.
    QStringList takeMessages();
    void clear();

private:
    mutable QMutex m_mutex;
    QList<Line> m_lines;
    QString m_path;
    quint32 m_level;
};

#endif
