#include "YTextControl.h"

#include "YDebugCategories.h"
#include "YPerformanceSettings.h"

#include <QGraphicsItemAnimation>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QPainter>
#include <QScreen>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimeLine>

namespace {

const int horizontalMask = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify;

bool isHtml(const QString &text)
{
    return text.contains(QLatin1String("<html")) && text.contains(QLatin1String("</html>"));
}

bool scrollsSideways(const YTextConfig &config)
{
    return (config.scroll() == YTextConfig::ScrollLeft || config.scroll() == YTextConfig::ScrollRight)
           && config.speed() > 0;
}

} // namespace

void YTextControl::rebuildItem()
{
    m_fontChanged = false;
    m_colonChanged = false;
    const int wrapWidth = scrollsSideways(m_textConfig) ? -1 : m_view->width();
    // A text whose colons blink is a text item in both phases, so that it
    // is laid out the same way whether they show or not.
    const bool plainLeft = !m_colonBlinking && !isHtml(m_displayedText)
                           && !(m_textConfig.alignment() & (Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify));
    if (plainLeft) {
        auto *pixmapItem = qgraphicsitem_cast<QGraphicsPixmapItem *>(m_item);
        QPixmap pixmap;
        if (pixmapItem) {
            // Taken from the item, so that it is drawn again in place, unshared.
            pixmap = pixmapItem->pixmap();
            pixmapItem->setPixmap(QPixmap());
        }
        if (renderPixmap(pixmap, wrapWidth)) {
            if (!pixmapItem) {
                pixmapItem = new QGraphicsPixmapItem;
                pixmapItem->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
                // Drawn at whole pixels: a copy, and the text stays sharp
                // while it moves.
                pixmapItem->setTransformationMode(Qt::FastTransformation);
                pixmapItem->setCacheMode(QGraphicsItem::NoCache);
                replaceItem(pixmapItem);
            }
            pixmapItem->setPixmap(pixmap);
            sceneUpdated();
            return;
        }
    }
    auto *textItem = qgraphicsitem_cast<QGraphicsTextItem *>(m_item);
    if (!textItem) {
        textItem = new QGraphicsTextItem;
        replaceItem(textItem);
    }
    if (m_textConfig.color().isValid())
        textItem->setDefaultTextColor(m_textConfig.color());
    textItem->setFont(m_font);
    textItem->setTextWidth(-1);
    QTextOption option = textItem->document()->defaultTextOption();
    option.setAlignment(Qt::Alignment(m_textConfig.alignment() & horizontalMask));
    textItem->document()->setDefaultTextOption(option);
    if (isHtml(m_displayedText))
        textItem->setHtml(m_displayedText);
    else
        textItem->setPlainText(m_displayedText);
    if (m_colonHidden) {
        QTextCharFormat hidden;
        hidden.setForeground(Qt::transparent);
        QTextCursor cursor(textItem->document());
        for (cursor = textItem->document()->find(QStringLiteral(":")); !cursor.isNull();
             cursor = textItem->document()->find(QStringLiteral(":"), cursor))
            cursor.mergeCharFormat(hidden);
    }
    if (wrapWidth >= 0 && textItem->boundingRect().width() > wrapWidth)
        textItem->setTextWidth(wrapWidth);
    sceneUpdated();
}

// Draws the text into the pixmap, sized until the text fits: wider only
// without a wrap width, and exactly as tall as the text, which the view
// centres by the pixmap's height. False when a side would exceed the bound.
bool YTextControl::renderPixmap(QPixmap &pixmap, int wrapWidth)
{
    int flags = (m_textConfig.alignment() & horizontalMask) | Qt::AlignTop;
    if (scrollsSideways(m_textConfig))
        flags = Qt::AlignLeft | Qt::AlignTop;
    if (wrapWidth >= 0)
        flags |= Qt::TextWordWrap;
    QSize size(qMax(1, wrapWidth >= 0 ? wrapWidth : pixmap.width()), qMax(1, pixmap.height()));
    m_pixmapFill = pixmapFill();
    const QColor colour = m_textConfig.color().isValid() ? m_textConfig.color() : palette().color(QPalette::Text);
    forever
    {
        if (size.width() > MaxPixmapSide || size.height() > MaxPixmapSide)
            return false;
        if (pixmap.size() != size)
            pixmap = QPixmap(size);
        pixmap.fill(m_pixmapFill);
        QRect drawn;
        {
            QPainter painter(&pixmap);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                   | QPainter::SmoothPixmapTransform);
            painter.setFont(m_font);
            painter.setPen(QPen(colour, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawText(pixmap.rect(), flags, m_displayedText, &drawn);
        }
        if (wrapWidth < 0 && drawn.width() > size.width()) {
            size.setWidth(drawn.width());
        } else if (qMax(1, drawn.height()) != size.height()) {
            size.setHeight(qMax(1, drawn.height()));
        } else {
            return true;
        }
    }
}

// Over a background of one opaque colour the pixmap carries that colour: the
// view then copies it rather than blending it (a ticker's every frame).
// Otherwise, and while editing, so that the edit frame shows beside the text,
// it is transparent.
QColor YTextControl::pixmapFill() const
{
    if (isEditMode())
        return Qt::transparent;
    const YBackgroundConfig &background = currentBackground();
    const QColor &colour = background.color();
    if (colour.isValid() && colour.alpha() == 255 && background.image().type() == YImageConfig::None)
        return colour;
    return Qt::transparent;
}

void YTextControl::editModeChanged()
{
    YVirtualControl::editModeChanged();
    refreshFill();
}

// Renders the pixmap again when the background or the edit mode asks for
// another fill.
void YTextControl::refreshFill()
{
    const QColor fill = pixmapFill();
    if (m_item && qgraphicsitem_cast<QGraphicsPixmapItem *>(m_item) && fill != m_pixmapFill)
        rebuildItem();
    updateViewOpacity(fill);
}

// A moving text over one opaque colour: the view paints that colour itself
// and is opaque, so that a frame repaints the view alone and not the state
// under it. Qt then drops the updates of a state that the view covers
// entirely; the frames that follow bring the text up to date instead, which
// is why a still text keeps a view that shows the state through.
void YTextControl::updateViewOpacity(const QColor &fill)
{
    const bool opaque = fill.alpha() == 255 && m_timing.animated && m_timeLine->state() == QTimeLine::Running;
    QWidget *viewport = m_view->viewport();
    if (viewport->testAttribute(Qt::WA_OpaquePaintEvent) == opaque
        && (!opaque || m_view->backgroundBrush().color() == fill))
        return;
    viewport->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    m_view->setBackgroundBrush(opaque ? QBrush(fill) : QBrush());
    // The state beneath is painted again with the view.
    update();
}

void YTextControl::replaceItem(QGraphicsItem *item)
{
    item->setPos(m_item->pos());
    m_scene->removeItem(m_item);
    delete m_item;
    m_item = item;
    m_scene->addItem(item);
    m_animation->setItem(item);
}

void YTextControl::sceneUpdated()
{
    const QRectF bounds = m_item->boundingRect();
    const QSize item(qRound(bounds.width()), qRound(bounds.height()));
    const QSize view = m_view->size();
    const int speed = m_textConfig.speed();
    YScrollPath path =
        YScrollPath::compute(m_textConfig.alignment(), m_textConfig.scroll(), speed, item, view, m_item->pos());
    const bool fromStart = m_fromStart;
    m_fromStart = false;
    if (fromStart)
        path.progress = 0.0;
    YScrollTiming timing = YScrollTiming::compute(path, speed, size(), YPerformanceSettings::scrollingFactor());
    // No frame faster than the screen shows them: the time line places the
    // item by the time elapsed, so the text keeps its speed in longer steps.
    const QScreen *shownOn = screen();
    timing.interval = qMax(timing.interval, YScrollTiming::refreshPeriod(shownOn ? shownOn->refreshRate() : 0.0));
    // The scene's own rectangle grows while an item first moves; a change
    // that leaves the path as it is must not restart the time line.
    if (m_placed && !fromStart && path.start == m_path.start && path.end == m_path.end
        && timing.duration == m_timing.duration && timing.interval == m_timing.interval
        && timing.animated == m_timing.animated)
        return;
    if (timing.animated && timing.interval != m_timing.interval)
        qCDebug(scrollingLog, "Update frequency: every %d ms", timing.interval);
    m_placed = true;
    m_path = path;
    m_timing = timing;

    m_timeLine->stop();
    m_animation->clear();
    m_animation->setPosAt(0.0, path.start);
    m_animation->setPosAt(1.0, path.end);
    m_timeLine->setDuration(timing.duration);
    m_timeLine->setUpdateInterval(timing.interval);
    m_timeLine->setLoopCount(timing.animated ? 0 : 1);
    m_timeLine->setCurrentTime(timing.currentTime);
    if (timing.animated) {
        // Setting the time moves the item only when the time line's value changes.
        m_animation->setStep(m_timeLine->currentValue());
        if (m_shown)
            m_timeLine->resume();
    } else {
        m_item->setPos(path.start);
    }
    updateViewOpacity(pixmapFill());
}
