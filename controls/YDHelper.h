#ifndef YDHELPER_H
#define YDHELPER_H

#include "YBackgroundConfig.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

class QKeyEvent;
class QPainter;
class QPaintEvent;
class YFSWatcher;

// Display helpers shared by the main window and every state widget: the
// cache of composed backgrounds, the reading of fetched pictures, reference
// and text files, the switch of a watched path, and the key text of a key
// press (the stored form of every key trigger). GUI thread only.
namespace YDHelper {

// One composed background: colour, border or edit frame and picture rendered
// once into a pixmap of the target size.
class ImageCacheEntry
{
public:
    virtual ~ImageCacheEntry();

    // Renders pixmap from the other fields.
    void render();
    qint64 bytes() const;

    // Monotonic milliseconds (YTimeSource) of creation or of the last match.
    qint64 lastUsed = 0;
    // True when the layout is locked (display mode), false while editing.
    bool locked = true;
    YBackgroundConfig background;
    // The picture as the caller holds it (already scaled for the scaled layout).
    QImage image;
    // The target rectangle in the caller's coordinates.
    QRect rect;
    QPixmap pixmap;
};

// The process-wide cache. An entry not used for 301 seconds or more goes at
// the next lookup; besides, the least recently used entries go while the
// pixmaps together take more than the byte limit.
class ImageCache
{
public:
    static constexpr qint64 DefaultByteLimit = 256 * 1024 * 1024;
    static constexpr qint64 ExpiryMs = 301 * 1000;

    virtual ~ImageCache();

    static ImageCache &instance();

    // The pixmap for this key, rendered when no entry has it; the reference
    // is valid until the next call of the cache.
    const QPixmap &pixmap(const YBackgroundConfig &background, const QImage &image, const QRect &rect, bool locked);

    int count() const { return m_entries.count(); }
    qint64 bytes() const;
    qint64 byteLimit() const { return m_byteLimit; }
    void setByteLimit(qint64 bytes);
    void clear() { m_entries.clear(); }

private:
    void limitBytes(int keep);

    QList<ImageCacheEntry> m_entries;
    qint64 m_byteLimit = DefaultByteLimit;
};

// Paints the composed background into rect, clipped to the paint event's
// rectangle when it is valid; the clip stays on the painter.
void drawImage(const YBackgroundConfig &background, const QImage &image, const QRect &rect, QPainter *painter,
               QPaintEvent *event, bool locked);

// The picture decoded from the data; a null picture for empty or unreadable data.
void imageFromData(QImage &image, const QByteArray &data);

// The first line of a reference file (the path or URL of the real file),
// unchanged; empty data gives an empty path and no error.
void updateReference(QString &path, const QByteArray &data, QString &error);
// The whole text of a text file, line breaks kept.
void updateText(QString &text, const QByteArray &data, QString &error);

// Replaces the path watched for one purpose ("background file", ...): lets go
// of the old path and holds the new one in the watcher, with log lines that
// begin with prefix. Each purpose holds its path once, so that a file watched
// for two purposes stays watched until both let go. Returns whether the path
// changed.
bool switchWatchedFile(YFSWatcher &watcher, QString &current, const QString &path, const QString &description,
                       const QString &prefix);

// The key-trigger text of a key press: the portable text of the key with its
// modifiers, "KeyPad " before a keypad key's name and "Mode+" in front for
// the group-switch modifier. A null string without an event.
QString keyText(const QKeyEvent *event);

// The keys that never become a trigger: modifiers (Super and Hyper too),
// locks, Multi_key and the dead keys Dead_Grave to Dead_Horn.
bool isIgnoredKey(int key);

// Whether two names denote the same watched path or URL (a "file" URL and
// its local path, "http://host" and "http://host/", an ftp directory with or
// without its trailing "/").
bool samePath(const QString &a, const QString &b);

} // namespace YDHelper

#endif
