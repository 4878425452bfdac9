/*
 * Tells URLs from local paths by their scheme prefix, turns a path or URL into the name its fetch
 * is answered under, and masks user info in log text. isUrl is the gate for answerName and the
 * string forLog, so text that fails it, or fails the QUrl parser, passes through as given; the
 * string forLog only falls back to a regular expression mask when the URL cannot be parsed.
 */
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
    if (!url.isValid())
        return pathOrUrl;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file"))
        return url.toLocalFile();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp"))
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
    if (!isUrl(pathOrUrl))
        return pathOrUrl;
    const QUrl url(pathOrUrl);
    if (url.isValid())
        return forLog(url);
    // The parser gave up, so mask whatever stands between "//" and "@".
    static const QRegularExpression userInfo(QStringLiteral("^([A-Za-z]+://)[^/@]*@"));
    QString masked = pathOrUrl;
    return masked.replace(userInfo, QStringLiteral("\\1***@"));
}

QString YUrl::maskedIn(const QString &text, const QUrl &url)
{
    QString masked = text;
    const QString user = url.userName();
    if (user.isEmpty() && url.password().isEmpty())
        return masked;
    // The same user info can appear decoded or percent-encoded in a message, so each form is
    // replaced in turn; a password holding "@" is caught as "%40" too.
    for (const QUrl::ComponentFormattingOptions format :
         {QUrl::FullyDecoded, QUrl::FullyEncoded, QUrl::PrettyDecoded}) {
        const QString info = url.userInfo(format);
        if (!info.isEmpty())
            masked.replace(info + QLatin1Char('@'), QStringLiteral("***@"));
    }
    return masked;
}
