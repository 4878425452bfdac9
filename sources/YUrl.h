#ifndef YURL_H
#define YURL_H

#include <QString>

class QUrl;

// How the program tells URLs from local paths and names what it fetched.
// The watcher, the fetcher and the states all go through these, so a path
// configured once is recognised the same way everywhere.
class YUrl
{
public:
    // True when the text starts with "http://", "https://", "ftp://" or
    // "file://", in any case.
    static bool isUrl(const QString &text);

    // The name under which a fetch of this path or URL is answered: a local
    // path and an unknown scheme as given, a "file" URL as its local path,
    // other URLs in the URL parser's string form.
    static QString answerName(const QString &pathOrUrl);

    // The URL's string form with user name and password replaced by "***",
    // for log lines and messages.
    static QString forLog(const QUrl &url);
    static QString forLog(const QString &pathOrUrl);
    // The text (a client's error message, say) with the URL's user info
    // masked wherever it appears as "user:password@".
    static QString maskedIn(const QString &text, const QUrl &url);

private:
    YUrl() = delete;
};

#endif
