#ifndef YTLSWARNINGS_H
#define YTLSWARNINGS_H

#include "CLog.h"

#include <QList>
#include <QSslError>
#include <QString>

#include <functional>

class QUrl;

// Every TLS certificate is accepted (displays fetch from intranet servers with
// self-signed certificates), but what was overlooked is logged: once per host
// and port for the whole process, at level Warn. Thread-safe: the watchers
// call it from their own threads.
class YTlsWarnings
{
public:
    using Sink = std::function<void(CLog::Type, CLog::Level, const QString &)>;

    // Logs the ignored errors of this URL's host unless that host was already
    // reported; true when it logged.
    static bool report(CLog::Type type, const QUrl &url, const QList<QSslError> &errors);

    // The log line (without credentials).
    static QString message(const QUrl &url, const QList<QSslError> &errors);

    // Where the lines go (the program's log by default); an empty sink
    // restores the default. Also forgets the hosts already reported.
    static void setSink(const Sink &sink);

private:
    YTlsWarnings() = delete;
};

#endif
