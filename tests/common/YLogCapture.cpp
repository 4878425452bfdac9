/*
 * Installs a tap on the log for its lifetime that stores each message under a mutex. The log path
 * and level are saved first, so the destructor can restore them after it removes the tap.
 */
#include "YLogCapture.h"

#include "GLog.h"

YLogCapture::YLogCapture()
    : m_path(GLog::path())
    , m_level(GLog::level())
{
    CLog::setTap([this](CLog::Type type, CLog::Level level, const QString &message) {
        QMutexLocker locker(&m_mutex);
        m_lines.append(Line{type, level, message});
    });
    // An empty path and all level bits set, so nothing is written to a file and no level is
    // filtered out.
    GLog::setPath(QString());
    GLog::setLevel(0xffffffffu);
}

YLogCapture::~YLogCapture()
{
    CLog::setTap(CLog::Tap());
    GLog::setLevel(m_level);
    GLog::setPath(m_path);
}

QList<YLogCapture::Line> YLogCapture::lines() const
{
    QMutexLocker locker(&m_mutex);
    // Returns a copy taken under the lock, so callers can filter it without holding the mutex.
    return m_lines;
}

QStringList YLogCapture::messages() const
{
    QStringList result;
    for (const Line &line : lines())
        result.append(line.message);
    return result;
}

QStringList YLogCapture::messages(CLog::Type type, CLog::Level level) const
{
    QStringList result;
    for (const Line &line : lines()) {
        if (line.type == type && line.level == level)
            result.append(line.message);
    }
    return result;
}

bool YLogCapture::contains(const QString &message) const
{
    return messages().contains(message);
}

QStringList YLogCapture::takeMessages()
{
    const QStringList result = messages();
    clear();
    return result;
}

void YLogCapture::clear()
{
    QMutexLocker locker(&m_mutex);
    m_lines.clear();
}
