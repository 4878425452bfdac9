/*
 * Computes where an HTTP redirect leads: it counts hops, resolves the Location value against the
 * request and accepts only http or https targets with a host. The request's credentials are copied
 * only when the target keeps the same origin and names none of its own.
 */
#include "YRedirect.h"

#include "YUrl.h"

#include <QCoreApplication>

namespace {

int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

} // namespace

bool YRedirect::sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

QUrl YRedirect::follow(const QUrl &request, const QByteArray &location, int hops, QString *error)
{
    if (hops >= MaxHops) {
        *error = QCoreApplication::translate("YRedirect", "more than %1 redirects").arg(MaxHops);
        return QUrl();
    }
    const QUrl relative = QUrl::fromEncoded(location.trimmed());
    QUrl target = request.resolved(relative);
    const QString scheme = target.scheme().toLower();
    // An empty location would resolve to the request URL itself, so it is rejected before the
    // other checks.
    if (location.trimmed().isEmpty() || !relative.isValid() || target.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        *error = QCoreApplication::translate("YRedirect", "invalid redirect location \"%1\"")
                     .arg(YUrl::forLog(QString::fromUtf8(location)));
        return QUrl();
    }
    // A location naming another origin brings its own authority, so the
    // request's user info stays behind without further ado.
    if (sameOrigin(request, target) && target.userName().isEmpty() && target.password().isEmpty()) {
        target.setUserName(request.userName());
        target.setPassword(request.password());
    }
    return target;
}
