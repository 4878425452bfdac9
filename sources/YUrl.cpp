#include "YUrl.h"

#include <QRegularExpression>
#include <QUrl>

bool YUrl::isUrl(const QString &text)
{
    static const QRegularExpression urlStart(QStringLiteral("^(http|https|ftp|file):\\/\\/"),
                                             QRegularExpression::CaseInsensitiveOption);
    return urlStart.match(text).hasMatch();
}

QString YUrl::answerName(const QString &pathOrUrl)
{
    if (!isUrl(pathOrUrl))
        return pathOrUrl;
    const QUrl url(pathOrUrl);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file"))
        return url.toLocalFile();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("ftp"))
        return url.toString();
    return pathOrUrl;
}

QString YUrl::forLog(const QUrl &url)
{
    if (url.userName().isEmpty() && url.password().isEmpty())
        return url.toString();
    QUrl masked(url);
    masked.setUserName(QStringLiteral("***"));
    if (!url.password().isEmpty())
        masked.setPassword(QStringLiteral("***"));
    return masked.toString();
}

QString YUrl::forLog(const QString &pathOrUrl)
{
    return isUrl(pathOrUrl) ? forLog(QUrl(pathOrUrl)) : pathOrUrl;
}
