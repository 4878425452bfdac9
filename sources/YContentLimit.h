#ifndef YCONTENTLIMIT_H
#define YCONTENTLIMIT_H

#include <QCoreApplication>
#include <QString>

// The most bytes taken from one fetched or watched content: a text, data,
// reference or picture file, an HTTP or FTP answer, an FTP listing. A display
// shows a screenful: 64 MiB holds an uncompressed 4K picture (33 MB) twice
// over and texts far beyond any screen, while a fetch past it (with the text
// or picture made of it, two to three times as much) stays well within the
// memory of a display computer. Past it a fetch stops and fails.
class YContentLimit
{
public:
    static constexpr qint64 Bytes = qint64(64) * 1024 * 1024;

    // "64 MiB", as the messages name the bound.
    static QString text() { return QCoreApplication::translate("YContentLimit", "%1 MiB").arg(Bytes >> 20); }

private:
    YContentLimit() = delete;
};

#endif
