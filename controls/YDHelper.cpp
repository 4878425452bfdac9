#include "YDHelper.h"

#include "CLog.h"
#include "GLog.h"
#include "YFSWatcher.h"
#include "YTimeSource.h"
#include "YUrl.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCodec>

namespace YDHelper {

namespace {

// An invalid colour is no fill; while editing a transparent area keeps
// alpha 1 so that it still receives the mouse.
QColor fillColour(const YBackgroundConfig &background, bool locked)
{
    QColor fill = background.color().isValid() ? background.color() : QColor(Qt::transparent);
    if (!locked && fill.alpha() == 0)
        fill.setAlpha(1);
    return fill;
}

// A border is drawn when it has a width and a colour.
bool drawsBorder(const YBorderConfig &border)
{
    return border.width() > 0 && border.color().isValid();
}

// How far in from the edges render draws more than the fill: the border, or
// while editing without one, a one-pixel frame.
int frameWidth(const YBackgroundConfig &background, bool locked)
{
    if (drawsBorder(background.border()))
        return background.border().width();
    return locked ? 0 : 1;
}

} // namespace

ImageCacheEntry::~ImageCacheEntry() = default;

qint64 ImageCacheEntry::bytes() const
{
    return qint64(pixmap.width()) * pixmap.height() * qMax(pixmap.depth(), 8) / 8;
}

void ImageCacheEntry::render()
{
    const int w = rect.width();
    const int h = rect.height();
    if (w <= 0 || h <= 0) {
        pixmap = QPixmap();
        return;
    }
    pixmap = QPixmap(w, h);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);

    painter.fillRect(0, 0, w, h, fillColour(background, locked));

    const YBorderConfig &border = background.border();
    const int b = qMax(border.width(), 0);
    const bool hasBorder = drawsBorder(border);

    const YImageConfig &picture = background.image();
    if (picture.type() != YImageConfig::None && !image.isNull()) {
        const QRect whole(0, 0, w, h);
        switch (picture.layout()) {
        case YImageConfig::Centered: {
            const QRect centred = QRect(QPoint((w - image.width()) / 2, (h - image.height()) / 2), image.size());
            painter.drawImage(centred & whole, image, (centred & whole).translated(-centred.topLeft()));
            break;
        }
        case YImageConfig::Scaled: {
            const QRect inner(b, b, w - 2 * b, h - 2 * b);
            if (inner.isValid()) {
                painter.setClipRect(inner);
                painter.drawImage(inner.topLeft(), image);
                painter.setClipping(false);
            }
            break;
        }
        default:
            painter.fillRect(whole, QBrush(image));
            break;
        }
    }

    // The border goes on top of the picture, wholly inside the pixmap, opaque.
    if (hasBorder) {
        QColor colour = border.color();
        colour.setAlpha(255);
        const int bw = qMin(b, w);
        const int bh = qMin(b, h);
        painter.fillRect(0, 0, w, bh, colour);
        painter.fillRect(0, h - bh, w, bh, colour);
        painter.fillRect(0, bh, bw, h - 2 * bh, colour);
        painter.fillRect(w - bw, bh, bw, h - 2 * bh, colour);
    } else if (!locked) {
        painter.setPen(QPen(QColor(Qt::darkRed), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, w - 1, h - 1);
    }
}

ImageCache::~ImageCache() = default;

ImageCache &ImageCache::instance()
{
    static ImageCache cache;
    return cache;
}

qint64 ImageCache::bytes() const
{
    qint64 total = 0;
    for (const ImageCacheEntry &entry : m_entries)
        total += entry.bytes();
    return total;
}

void ImageCache::setByteLimit(qint64 bytes)
{
    m_byteLimit = bytes;
    limitBytes(-1);
}

const QPixmap &ImageCache::pixmap(const YBackgroundConfig &background, const QImage &image, const QRect &rect,
                                  bool locked)
{
    const qint64 now = YTimeSource::instance()->monotonicMs();
    int found = -1;
    for (int i = 0; i < m_entries.count();) {
        ImageCacheEntry &entry = m_entries[i];
        if (entry.locked == locked && entry.rect == rect && entry.background == background && entry.image == image) {
            entry.lastUsed = now;
            found = i;
        } else if (now - entry.lastUsed >= ExpiryMs) {
            m_entries.removeAt(i);
            continue;
        }
        ++i;
    }
    if (found < 0) {
        ImageCacheEntry entry;
        entry.lastUsed = now;
        entry.locked = locked;
        entry.background = background;
        entry.image = image;
        entry.rect = rect;
        m_entries.append(entry);
        found = m_entries.count() - 1;
        m_entries[found].render();
        limitBytes(found);
        found = m_entries.count() - 1;
    }
    return m_entries[found].pixmap;
}

// Drops the least recently used entries other than the one at keep (the
// last one, just rendered) until the pixmaps fit the limit.
void ImageCache::limitBytes(int keep)
{
    qint64 total = bytes();
    while (total > m_byteLimit) {
        int oldest = -1;
        for (int i = 0; i < m_entries.count(); ++i) {
            if (i != keep && (oldest < 0 || m_entries.at(i).lastUsed < m_entries.at(oldest).lastUsed))
                oldest = i;
        }
        if (oldest < 0)
            return;
        total -= m_entries.at(oldest).bytes();
        m_entries.removeAt(oldest);
        if (keep > oldest)
            --keep;
    }
}

void drawImage(const YBackgroundConfig &background, const QImage &image, const QRect &rect, QPainter *painter,
               QPaintEvent *event, bool locked)
{
    if (!painter || rect.width() <= 0 || rect.height() <= 0)
        return;
    const QRect r = event && event->rect().isValid() ? rect & event->rect() : rect;
    painter->setClipRect(r, Qt::IntersectClip);
    // Inside the border, a background without a picture is its colour alone:
    // filled, not blended from the composed pixmap (a ticker's frames).
    const int b = frameWidth(background, locked);
    if ((background.image().type() == YImageConfig::None || image.isNull())
        && rect.adjusted(b, b, -b, -b).contains(r)) {
        painter->fillRect(r, fillColour(background, locked));
        return;
    }
    const QPixmap &pixmap = ImageCache::instance().pixmap(background, image, rect, locked);
    painter->drawPixmap(r, pixmap, r.translated(-rect.topLeft()));
}

void imageFromData(QImage &image, const QByteArray &data)
{
    image = QImage();
    if (!data.isEmpty())
        image.loadFromData(data);
}

namespace {

// With a byte-order mark as it says; else UTF-8 when the bytes are valid
// UTF-8, else Windows-1252 (files written on Windows). False when the bytes
// do not fit the encoding the mark names.
bool decode(const QByteArray &data, QString &text)
{
    QTextCodec *codec = QTextCodec::codecForUtfText(data, nullptr);
    QTextCodec::ConverterState state;
    if (codec) {
        text = codec->toUnicode(data.constData(), data.size(), &state);
        return state.invalidChars == 0 && state.remainingChars == 0;
    }
    text = QTextCodec::codecForName("UTF-8")->toUnicode(data.constData(), data.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return true;
    text = QTextCodec::codecForName("windows-1252")->toUnicode(data);
    return true;
}

} // namespace

void updateReference(QString &path, const QByteArray &data, QString &error)
{
    path.clear();
    error.clear();
    if (data.isEmpty())
        return;
    QString text;
    const bool intact = decode(data, text);
    const int end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    path = end < 0 ? text : text.left(end);
    if (!intact)
        error = QStringLiteral("updateReference() internal error: read corrupted data (non-text?)");
}

void updateText(QString &text, const QByteArray &data, QString &error)
{
    text.clear();
    error.clear();
    if (data.isEmpty())
        return;
    if (!decode(data, text))
        error = QStringLiteral("updateText() internal error: read corrupted data (non-text?)");
}

bool switchWatchedFile(YFSWatcher &watcher, QString &current, const QString &path, const QString &description,
                       const QString &prefix)
{
    if (path == current)
        return false;
    if (!current.isEmpty())
        GLog::log(CLog::IO, CLog::Info,
                  QStringLiteral("%1Stop watching %2 \"%3\"").arg(prefix, description, YUrl::forLog(current)));
    if (!path.isEmpty()) {
        GLog::log(CLog::IO, CLog::Info,
                  QStringLiteral("%1Start watching %2 \"%3\"").arg(prefix, description, YUrl::forLog(path)));
        watcher.addPath(path);
    }
    // Let go only after taking the new path: the same file named another way
    // keeps its record in the watcher.
    if (!current.isEmpty())
        watcher.removePath(current);
    current = path;
    return true;
}

QString keyText(const QKeyEvent *event)
{
    if (!event)
        return QString();
    Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    const bool groupSwitch = modifiers.testFlag(Qt::GroupSwitchModifier);
    modifiers &= ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    QString text = QKeySequence(event->key() | int(modifiers)).toString(QKeySequence::PortableText);
    // Stored texts must not depend on the UI language: the words stay untranslated.
    if (keypad) {
        const QString word = QStringLiteral("KeyPad ");
        const int plus = text.lastIndexOf(QLatin1Char('+'));
        if (plus > 0) {
            const int cut = text.at(plus - 1) == QLatin1Char('+') ? plus : plus + 1;
            text = text.left(cut) + word + text.mid(cut);
        } else {
            text = word + text;
        }
    }
    if (groupSwitch)
        text.prepend(QStringLiteral("Mode+"));
    return text;
}

bool isIgnoredKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Multi_key:
    // X11 reports Super and Hyper pressed alone as keys of their own.
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Horn;
    }
}

bool samePath(const QString &a, const QString &b)
{
    return a == b || YFSWatcher::key(a) == YFSWatcher::key(b);
}

} // namespace YDHelper
