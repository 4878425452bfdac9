#include "YDHelper.h"
#include "YFakeTimeSource.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>

using YDHelper::ImageCache;
using YDHelper::ImageCacheEntry;

class TestImageCache : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void colourAndBorder_data();
    void colourAndBorder();
    void invalidColours();
    void pictures();
    void zeroSize();
    void sharedEntries();
    void expiry();
    void byteLimit();
    void drawClipsToEvent();
    void drawnAsRendered_data();
    void drawnAsRendered();
};

namespace {

YBackgroundConfig background(const QColor &colour, const QColor &border = QColor(), int width = 0)
{
    YBackgroundConfig config;
    config.setColor(colour);
    config.setBorder(YBorderConfig(border, width));
    return config;
}

YBackgroundConfig withPicture(YBackgroundConfig config, int layout)
{
    YImageConfig image(YImageConfig::Static, layout);
    image.setPath(QStringLiteral("p.png"));
    config.setImage(image);
    return config;
}

QImage render(const YBackgroundConfig &config, const QImage &image, const QSize &size, bool locked)
{
    ImageCacheEntry entry;
    entry.background = config;
    entry.image = image;
    entry.rect = QRect(QPoint(0, 0), size);
    entry.locked = locked;
    entry.render();
    return entry.pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Compares alpha exactly and the colour where it is opaque enough to carry one.
bool sameColour(QRgb actual, QRgb expected)
{
    if (qAlpha(actual) != qAlpha(expected))
        return false;
    if (qAlpha(expected) < 100)
        return true;
    return qAbs(qRed(actual) - qRed(expected)) <= 2 && qAbs(qGreen(actual) - qGreen(expected)) <= 2
           && qAbs(qBlue(actual) - qBlue(expected)) <= 2;
}

QString describe(QRgb c)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

// Two colours made of one picture, so that the visible part can be told.
QImage quarters(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, x < w / 2 ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
    return image;
}

} // namespace

void TestImageCache::init()
{
    ImageCache::instance().clear();
    ImageCache::instance().setByteLimit(ImageCache::DefaultByteLimit);
}

void TestImageCache::colourAndBorder_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("alpha");

    for (bool locked : {true, false})
        for (int width : {0, 1, 2})
            for (int alpha : {0, 128, 255})
                QTest::addRow("%s border %d alpha %d", locked ? "locked" : "editing", width, alpha)
                    << locked << width << alpha;
}

void TestImageCache::colourAndBorder()
{
    QFETCH(bool, locked);
    QFETCH(int, width);
    QFETCH(int, alpha);

    QColor colour(Qt::red);
    colour.setAlpha(alpha);
    const QImage image = render(background(colour, Qt::blue, width), QImage(), QSize(20, 10), locked);
    QCOMPARE(image.size(), QSize(20, 10));

    const QRgb fill = qRgba(255, 0, 0, !locked && alpha == 0 ? 1 : alpha);
    const QRgb blue = qRgba(0, 0, 255, 255);
    const QRgb frame = QColor(Qt::darkRed).rgba();
    // The outermost pixels: border, else the edit frame, else the colour.
    const QRgb edge = width >= 1 ? blue : (locked ? fill : frame);
    const QRgb second = width >= 2 ? blue : fill;
    const struct
    {
        QPoint point;
        QRgb expected;
    } probes[] = {{{0, 0}, edge}, {{19, 9}, edge},  {{19, 0}, edge},   {{10, 0}, edge},
                  {{0, 5}, edge}, {{1, 1}, second}, {{18, 8}, second}, {{10, 8}, second},
                  {{2, 2}, fill}, {{17, 7}, fill},  {{10, 5}, fill}};
    for (const auto &probe : probes) {
        const QRgb actual = image.pixel(probe.point);
        QVERIFY2(sameColour(actual, probe.expected), qPrintable(QStringLiteral("at (%1, %2): %3, expected %4")
                                                                    .arg(probe.point.x())
                                                                    .arg(probe.point.y())
                                                                    .arg(describe(actual), describe(probe.expected))));
    }
}

void TestImageCache::invalidColours()
{
    // No colour paints nothing (not black); a border without a colour draws no line.
    QImage image = render(background(QColor(), QColor(), 2), QImage(), QSize(10, 10), true);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(5, 5)), 0);
    // While editing the area keeps alpha 1 and, having no border, the frame.
    image = render(background(QColor(), QColor(), 2), QImage(), QSize(10, 10), false);
    QCOMPARE(image.pixel(0, 0), QColor(Qt::darkRed).rgba());
    QCOMPARE(qAlpha(image.pixel(5, 5)), 1);
    // A border colour's own transparency does not matter: borders are opaque.
    image = render(background(QColor(0, 0, 0, 0), QColor(0, 0, 255, 0), 1), QImage(), QSize(10, 10), true);
    QCOMPARE(image.pixel(0, 0), qRgba(0, 0, 255, 255));
}

void TestImageCache::pictures()
{
    const YBackgroundConfig plain = background(Qt::white);

    // Centred and larger than the target: its middle part, left half green, right half blue.
    QImage image = render(withPicture(plain, YImageConfig::Centered), quarters(40, 20), QSize(20, 10), true);
    QCOMPARE(image.pixel(0, 0), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(9, 9), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(10, 0), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(19, 9), qRgb(0, 0, 255));

    // Centred and smaller: one copy in the middle, not repeated.
    image = render(withPicture(plain, YImageConfig::Centered), quarters(4, 2), QSize(20, 10), true);
    QCOMPARE(image.pixel(8, 4), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(11, 5), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(7, 4), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(12, 5), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));

    // Tiled: repeated from the top-left corner.
    image = render(withPicture(plain, YImageConfig::Tiled), quarters(4, 2), QSize(20, 10), true);
    QCOMPARE(image.pixel(0, 0), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(2, 0), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(4, 2), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(19, 9), qRgb(0, 0, 255));

    // Scaled (already by the caller): at (b, b), inside the border, which lies on top.
    const YBackgroundConfig bordered = background(Qt::white, Qt::red, 2);
    image = render(withPicture(bordered, YImageConfig::Scaled), quarters(16, 6), QSize(20, 10), true);
    QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(1, 5), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(2, 2), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(17, 7), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(18, 5), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(10, 8), qRgb(255, 0, 0));

    // A scaled picture larger than the inner rectangle stays inside it.
    image = render(withPicture(bordered, YImageConfig::Scaled), quarters(40, 40), QSize(20, 10), true);
    QCOMPARE(image.pixel(19, 9), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(18, 8), qRgb(255, 0, 0));

    // A border drawn over a tiled picture, and the edit frame over a centred one.
    image = render(withPicture(bordered, YImageConfig::Tiled), quarters(4, 2), QSize(20, 10), true);
    QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
    image = render(withPicture(plain, YImageConfig::Centered), quarters(40, 20), QSize(20, 10), false);
    QCOMPARE(image.pixel(0, 0), QColor(Qt::darkRed).rgba());
    QCOMPARE(image.pixel(1, 1), qRgb(0, 255, 0));

    // No picture type: the image is ignored.
    image = render(plain, quarters(40, 20), QSize(20, 10), true);
    QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
}

void TestImageCache::zeroSize()
{
    ImageCacheEntry entry;
    entry.background = background(Qt::red, Qt::blue, 3);
    entry.rect = QRect(0, 0, 0, 10);
    entry.render();
    QVERIFY(entry.pixmap.isNull());
}

void TestImageCache::sharedEntries()
{
    ImageCache &cache = ImageCache::instance();
    const YBackgroundConfig config = background(Qt::red);
    const QImage picture = quarters(4, 4);
    cache.pixmap(config, picture, QRect(0, 0, 30, 20), true);
    cache.pixmap(config, picture.copy(), QRect(0, 0, 30, 20), true);
    QCOMPARE(cache.count(), 1);
    cache.pixmap(config, picture, QRect(0, 0, 30, 20), false);
    cache.pixmap(config, picture, QRect(0, 0, 31, 20), true);
    cache.pixmap(background(Qt::blue), picture, QRect(0, 0, 30, 20), true);
    cache.pixmap(config, quarters(4, 2), QRect(0, 0, 30, 20), true);
    QCOMPARE(cache.count(), 5);
}

void TestImageCache::expiry()
{
    YFakeTimeSource clock;
    ImageCache &cache = ImageCache::instance();
    const QRect rect(0, 0, 10, 10);
    cache.pixmap(background(Qt::red), QImage(), rect, true);
    clock.advance(1000);
    cache.pixmap(background(Qt::green), QImage(), rect, true);

    // Red is 300 s old at the next lookup of another key: it stays.
    clock.advance(299 * 1000);
    cache.pixmap(background(Qt::blue), QImage(), rect, true);
    QCOMPARE(cache.count(), 3);

    // One second later red is 301 s old and goes; green (300 s) stays.
    clock.advance(1000);
    cache.pixmap(background(Qt::blue), QImage(), rect, true);
    QCOMPARE(cache.count(), 2);

    // A lookup that matches keeps an entry alive.
    cache.pixmap(background(Qt::green), QImage(), rect, true);
    clock.advance(300 * 1000);
    cache.pixmap(background(Qt::blue), QImage(), rect, true);
    QCOMPARE(cache.count(), 2);
    clock.advance(1000);
    cache.pixmap(background(Qt::yellow), QImage(), rect, true);
    QCOMPARE(cache.count(), 2);
}

void TestImageCache::byteLimit()
{
    YFakeTimeSource clock;
    ImageCache &cache = ImageCache::instance();
    const QRect rect(0, 0, 100, 100);
    const qint64 one = 100 * 100 * 4;
    cache.setByteLimit(2 * one);

    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    cache.pixmap(background(colours[0]), QImage(), rect, true);
    clock.advance(10);
    cache.pixmap(background(colours[1]), QImage(), rect, true);
    clock.advance(10);
    cache.pixmap(background(colours[0]), QImage(), rect, true);
    clock.advance(10);
    // Green is now the least recently used and makes room for blue.
    const QPixmap &blue = cache.pixmap(background(colours[2]), QImage(), rect, true);
    QCOMPARE(blue.toImage().pixel(50, 50), qRgb(0, 0, 255));
    QCOMPARE(cache.count(), 2);
    QVERIFY(cache.bytes() <= 2 * one);
    clock.advance(10);
    cache.pixmap(background(colours[0]), QImage(), rect, true);
    QCOMPARE(cache.count(), 2);

    // An entry larger than the limit is still drawn; it alone is kept.
    const QPixmap &large = cache.pixmap(background(colours[3]), QImage(), QRect(0, 0, 300, 300), true);
    QCOMPARE(large.size(), QSize(300, 300));
    QCOMPARE(cache.count(), 1);
}

void TestImageCache::drawClipsToEvent()
{
    QImage target(20, 20, QImage::Format_ARGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        QPaintEvent event(QRect(5, 5, 5, 5));
        YDHelper::drawImage(background(Qt::red), QImage(), QRect(0, 0, 20, 20), &painter, &event, true);
    }
    QCOMPARE(target.pixel(7, 7), qRgb(255, 0, 0));
    QCOMPARE(target.pixel(4, 4), qRgb(255, 255, 255));
    QCOMPARE(target.pixel(10, 10), qRgb(255, 255, 255));
}

void TestImageCache::drawnAsRendered_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("picture");

    for (bool locked : {true, false})
        for (int width : {0, 2})
            for (int alpha : {0, 128, 255})
                for (bool picture : {false, true})
                    QTest::addRow("%s border %d alpha %d%s", locked ? "locked" : "editing", width, alpha,
                                  picture ? " picture" : "")
                        << locked << width << alpha << picture;
}

// Whatever part is repainted, inside the frame (border or edit frame) or
// across it, the window gets the composed background's pixels; inside the
// frame a plain colour is filled without composing a pixmap.
void TestImageCache::drawnAsRendered()
{
    QFETCH(bool, locked);
    QFETCH(int, width);
    QFETCH(int, alpha);
    QFETCH(bool, picture);

    QColor colour(Qt::red);
    colour.setAlpha(alpha);
    YBackgroundConfig config = background(colour, Qt::blue, width);
    if (picture)
        config = withPicture(config, YImageConfig::Centered);
    const QImage image = picture ? quarters(8, 8) : QImage();
    const QRect whole(0, 0, 20, 12);
    QImage composed(whole.size(), QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::gray);
    {
        QPainter painter(&composed);
        painter.drawImage(0, 0, render(config, image, whole.size(), locked));
    }
    for (const QRect &repainted : {QRect(4, 4, 10, 4), whole}) {
        ImageCache::instance().clear();
        QImage target(whole.size(), QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::gray);
        {
            QPainter painter(&target);
            QPaintEvent event(repainted);
            YDHelper::drawImage(config, image, whole, &painter, &event, locked);
        }
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb expected = repainted.contains(x, y) ? composed.pixel(x, y) : QColor(Qt::gray).rgba();
                QVERIFY2(sameColour(target.pixel(x, y), expected),
                         qPrintable(QStringLiteral("at (%1, %2) of %3: %4, expected %5")
                                        .arg(x)
                                        .arg(y)
                                        .arg(repainted == whole ? QStringLiteral("all") : QStringLiteral("inside"))
                                        .arg(describe(target.pixel(x, y)), describe(expected))));
            }
        // Locked without a border, the frame is no wider than nothing.
        const bool filled = !picture && (repainted != whole || (locked && width == 0));
        QCOMPARE(ImageCache::instance().count(), filled ? 0 : 1);
    }
}

QTEST_MAIN(TestImageCache)
#include "tst_imagecache.moc"
