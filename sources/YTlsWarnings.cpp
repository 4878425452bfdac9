/*
 * Reports the TLS certificate errors of each host and port once per process. A mutex-guarded
 * registry holds the keys already reported and an optional sink; setSink swaps the sink and
 * forgets the keys, so each host is reported again to the new sink.
 */
#include "YTlsWarnings.h"

#include "GLog.h"
#include "YUrl.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QUrl>

namespace {

struct Registry
{
    QMutex mutex;
    QSet<QString> hosts;
    YTlsWarnings::Sink sink;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

QString YTlsWarnings::message(const QUrl &url, const QList<QSslError> &errors)
{
    QStringList texts;
    for (const QSslError &error : errors)
        texts << error.errorString();
    return QCoreApplication::translate("YTlsWarnings", "Ignoring TLS certificate errors of %1: %2")
        .arg(YUrl::forLog(url), texts.join(QLatin1String("; ")));
}

bool YTlsWarnings::report(CLog::Type type, const QUrl &url, const QList<QSslError> &errors)
{
    if (errors.isEmpty())
        return false;
    const int defaultPort = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    // Lowercase host plus port, where the default is 443 for https and 80 for anything else.
    const QString key = url.host().toLower() + QLatin1Char(':') + QString::number(url.port(defaultPort));
    Sink sink;
    {
        Registry &r = registry();
        QMutexLocker locker(&r.mutex);
        if (r.hosts.contains(key))
            return false;
        r.hosts.insert(key);
        // The sink is copied under the lock and called after it is released, so a sink may call
        // setSink without blocking on the same mutex.
        sink = r.sink;
    }
    const QString line = message(url, errors);
    if (sink)
        sink(type, CLog::Warn, line);
    else
        GLog::log(type, CLog::Warn, line);
    return true;
}

void YTlsWarnings::setSink(const Sink &sink)
{
    Registry &r = registry();
    QMutexLocker locker(&r.mutex);
    r.sink = sink;
    r.hosts.clear();
}
