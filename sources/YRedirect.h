#ifndef YREDIRECT_H
#define YREDIRECT_H

#include <QString>
#include <QUrl>

// Where a 301 answer of an HTTP request leads. Shared by the fetcher and the
// watcher's HTTP polling so that both follow redirects by the same rules.
class YRedirect
{
public:
    // A chain of redirects ends with an error after this many hops.
    static constexpr int MaxHops = 10;

    // The next URL for a "Location" value received in answer to `request`,
    // which was reached after `hops` earlier redirects. A relative location is
    // resolved against the request. The request's user name and password go
    // along only while scheme, host and port stay the same. On failure
    // (too many hops, a location that is no http or https URL) returns an
    // invalid URL and sets `error`.
    static QUrl follow(const QUrl &request, const QByteArray &location, int hops, QString *error);

    // Same scheme, host and port (default ports filled in).
    static bool sameOrigin(const QUrl &a, const QUrl &b);

private:
    YRedirect() = delete;
};

#endif
