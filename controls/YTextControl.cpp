/*
 * Builds and drives a text state's display: one scene item shown through a borderless view, moved
 * by an item animation on a time line. The constructor builds scene, view and time line first,
 * because the font, text and layout steps that follow rebuild the item in them. A paint, or a
 * frame of an opaque view, calls refreshShown, which brings the font, the text and the fill up to
 * date; flags such as m_fontChanged and m_colonChanged build up between paints and are cleared at
 * the next rebuild. Menu actions open the font and text dialogs inside the host's bracket and
 * write the edited values back into the state.
 */
#include "YTextControl.h"

#include "YDialogBracket.h"
#include "YPerformanceSettings.h"
#include "YStateDialogs.h"
#include "YStateHost.h"
#include "YTextFormat.h"

#include <QAction>
#include <QEvent>
#include <QGraphicsItemAnimation>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QMenu>
#include <QTimeLine>

YTextControl::YTextControl(const YBackgroundConfig &defaultBackground, const YFontConfig &defaultFont,
                           const YStateConfig &state, YStateHost *parent)
    : YVirtualControl(defaultBackground, state, parent)
    , m_defaultFont(defaultFont)
    , m_textConfig(state.text())
{
    m_scene = new QGraphicsScene(this);
    // One item that moves at every frame: an index of the scene would be
    // rebuilt for each step and never searched.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    // The first item exists only so that replaceItem can copy its position when rebuildItem swaps
    // in a pixmap or text item.
    m_item = m_scene->addText(QString());
    m_item->setPos(0, 0);

    m_view = new QGraphicsView(m_scene, this);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setLineWidth(0);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setInteractive(true);
    // Context menu requests go on to the state widget.
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setCacheMode(QGraphicsView::CacheNone);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_view->setOptimizationFlag(QGraphicsView::DontSavePainterState);
    // The state's background shows through the view.
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setAttribute(Qt::WA_TranslucentBackground, false);
    m_view->setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    m_view->viewport()->installEventFilter(this);

    // sceneUpdated sets the duration, interval and loop count again from the computed timing, so
    // these hold only until the item is first placed.
    m_timeLine = new QTimeLine(1000, this);
    m_timeLine->setEasingCurve(QEasingCurve::Linear);
    m_timeLine->setLoopCount(0);
    m_timeLine->setUpdateInterval(40);
    m_animation = new QGraphicsItemAnimation(this);
    m_animation->setItem(m_item);
    m_animation->setTimeLine(m_timeLine);

    // Font before text, so that the forced rebuild draws with the right font; updateLayout then
    // sizes the view and rebuilds at its real width.
    updateFont(true);
    connectTextSource();
    setTextSources();
    updateText(true);
    updateLayout();
    connect(m_scene, &QGraphicsScene::sceneRectChanged, this, &YTextControl::sceneUpdated);
    // A new scrolling factor takes effect at once: the timing is computed again.
    connect(YPerformanceSettings::notifier(), &YPerformanceSettings::scrollingFactorChanged, this,
            &YTextControl::sceneUpdated);
}

YTextControl::~YTextControl()
{
    // Stops the frames before the time line and the animation, children of this object, are torn
    // down.
    m_timeLine->stop();
}

void YTextControl::setActive(bool show, bool reset)
{
    // A repeated call changes nothing: setActive(true, true) on a shown state does not send the
    // text back to its start.
    if (show == isActive())
        return;
    m_shown = show;
    m_textSource.setActive(show);
    if (show) {
        if (reset) {
            logState(CLog::Display, CLog::Info, QStringLiteral("reset scrolling position"));
            // sceneUpdated reads and clears this flag. The forced updateText below rebuilds the
            // item, which runs sceneUpdated, so the reset takes effect at once.
            m_fromStart = true;
        }
        updateFont(true);
        updateText(true);
        // Resumes rather than starts, so the scrolling continues from the time line's current
        // time.
        if (m_timing.animated && m_timeLine->state() != QTimeLine::Running)
            m_timeLine->resume();
        update();
    } else if (m_timeLine->state() != QTimeLine::NotRunning) {
        m_timeLine->stop();
    }
    YVirtualControl::setActive(show, reset);
}

void YTextControl::updateLayout()
{
    m_view->setGeometry(innerRect());
    // The scene rectangle matches the view at the origin, so scene coordinates are view pixels for
    // the path computed in sceneUpdated.
    m_view->setSceneRect(0, 0, m_view->width(), m_view->height());
    rebuildItem();
}

void YTextControl::resizeEvent(QResizeEvent *event)
{
    updateLayout();
    YVirtualControl::resizeEvent(event);
}

void YTextControl::paintState(QPainter *painter, QPaintEvent *event)
{
    if (!isActive())
        return;
    YVirtualControl::paintState(painter, event);
    // Runs after the base paint. A rebuild here changes the view's item, not this widget's
    // picture.
    refreshShown();
}

// An opaque view hides the state beneath it, and Qt then leaves out the
// state's paint: the view's frames bring the text up to date.
bool YTextControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == m_view->viewport() && isActive()
        && m_view->viewport()->testAttribute(Qt::WA_OpaquePaintEvent))
        refreshShown();
    return YVirtualControl::eventFilter(watched, event);
}

void YTextControl::refreshShown()
{
    updateFont(false);
    updateText(false);
    refreshFill();
}

YFontConfig YTextControl::shownFont(const YFontConfig &chosen) const
{
    // For example, a defined font with an empty name and size 0 keeps its other fields and takes
    // the name and size of the default font.
    YFontConfig font = chosen.isDefined() ? chosen : m_defaultFont;
    if (font.name().isEmpty())
        font.setName(m_defaultFont.name());
    if (font.size() <= 0)
        font.setSize(m_defaultFont.size());
    if (font.weight() <= 0)
        font.setWeight(m_defaultFont.weight());
    if (font.stretch() <= 0)
        font.setStretch(m_defaultFont.stretch());
    return font;
}

QFont YTextControl::qtFont(const YFontConfig &font)
{
    // QFont takes weights up to 99; the stored value keeps what the user chose.
    QFont qt(font.name(), -1, qBound(0, font.weight(), 99), font.italic());
    if (font.size() > 0)
        qt.setPointSize(font.size());
    if (font.stretch() > 0)
        qt.setStretch(font.stretch());
    qt.setUnderline(font.underline());
    qt.setOverline(font.overline());
    qt.setStrikeOut(font.strikeout());
    return qt;
}

void YTextControl::takeFont(const YFontConfig &chosen, bool noUpdate)
{
    const YFontConfig font = shownFont(chosen);
    // m_fontChanged starts true, so the first call always takes the font. A later call logs only
    // when the value itself differs.
    if (font == m_fontConfig && !m_fontChanged)
        return;
    if (font != m_fontConfig)
        logState(CLog::Display, CLog::Info, QStringLiteral("font changed"));
    m_fontConfig = font;
    m_font = qtFont(font);
    // The item takes the font at its next rebuild.
    m_fontChanged = true;
    if (!noUpdate)
        update();
}

void YTextControl::updateFont(bool noUpdate)
{
    takeFont(stateConfig().font(), noUpdate);
}

void YTextControl::applyTextConfig(const YTextConfig &config)
{
    m_textConfig = config;
    setTextSources();
}

bool YTextControl::updateTextConfig(bool force)
{
    // Whether the text itself changed is decided by comparing the formatted
    // text with the displayed one; a clock's text never equals its format, so
    // comparing them here would rebuild the item at every paint.
    if (stateConfig().text() == m_textConfig)
        return force;
    applyTextConfig(stateConfig().text());
    return true;
}

void YTextControl::updateText(bool force)
{
    bool changed = updateTextConfig(force);
    // Fetched text is taken into use only here. takeFetchedText just asks for a paint, and that
    // paint's refreshShown gets here.
    m_textInUse = m_lastFetched;
    bool cut = false;
    // bounded cuts at YTextFormat::MaxShownLength and reports through cut. The logged warning
    // quotes that limit.
    const QString text = YTextFormat::bounded(formatText(), &cut);
    if (text != m_displayedText) {
        if (m_logTextChanges)
            logState(CLog::Display, CLog::Info, QStringLiteral("text changed"));
        if (cut)
            logState(CLog::Display, CLog::Warn,
                     QStringLiteral("text cut to its first %1 characters").arg(YTextFormat::MaxShownLength));
        m_displayedText = text;
        changed = true;
    }
    const bool scrolls = m_textConfig.scroll() != YTextConfig::ScrollNone;
    // A text that does not scroll loses any running time line even when the item is not rebuilt.
    if (!scrolls && m_timeLine->state() != QTimeLine::NotRunning)
        m_timeLine->stop();
    // A rebuild re-places the item through sceneUpdated. Without one, a paused scrolling text that
    // is shown resumes from where it stopped.
    if (changed || force || m_fontChanged || m_colonChanged)
        rebuildItem();
    else if (scrolls && m_shown && m_timing.animated && m_timeLine->state() != QTimeLine::Running)
        m_timeLine->resume();
}

void YTextControl::setColonBlinking(bool blinking)
{
    // The flag stays set across calls until rebuildItem clears it, so turning blinking on and off
    // before a rebuild still forces one.
    m_colonChanged = m_colonChanged || blinking != m_colonBlinking;
    m_colonBlinking = blinking;
    if (!blinking)
        setColonHidden(false);
}

void YTextControl::setColonHidden(bool hidden)
{
    // Colons are hidden only while blinking is on. Hiding with blinking off is taken as showing.
    hidden = hidden && m_colonBlinking;
    m_colonChanged = m_colonChanged || hidden != m_colonHidden;
    m_colonHidden = hidden;
}

QString YTextControl::formatText()
{
    return YTextFormat::fill(m_textConfig, m_textInUse);
}

void YTextControl::addMenuItems(QMenu *menu, bool canDelete)
{
    if (!menu)
        return;
    YVirtualControl::addMenuItems(menu, canDelete);
    addMenuAction(menu, tr("Change &font", "Context menu item"), ChangeFont);
    addMenuAction(menu, tr("Change &text", "Context menu item"), ChangeText);
}

bool YTextControl::customMenuTriggered(QAction *pAction)
{
    uint property = 0;
    // Without a host, or for an action that carries no property of this control, the base class
    // handles it.
    if (!host() || !menuProperty(pAction, &property))
        return YVirtualControl::customMenuTriggered(pAction);
    switch (property) {
    case ChangeFont:
        logState(CLog::Interface, CLog::Info, QStringLiteral("change font context menu triggered"));
        // The state's own font is edited in place, not the timer's started font.
        changeFont(stateConfig().font(), false);
        return true;
    case ChangeText:
        logState(CLog::Interface, CLog::Info, QStringLiteral("change text context menu triggered"));
        changeText(stateConfig().text(), false);
        return true;
    default:
        return YVirtualControl::customMenuTriggered(pAction);
    }
}

void YTextControl::changeFont(YFontConfig &font, bool timerFont)
{
    // The bracket lives until the function returns, early returns included.
    YDialogBracket bracket(host());
    const YFontConfig shown = shownFont(font);
    YFontConfig edited = shown;
    // A cancelled dialog, or one that leaves the shown font as it was, neither marks the state
    // modified nor writes back.
    if (!YStateDialogs::instance()->editFont(edited, stateConfig(), timerFont, this) || edited == shown)
        return;
    logState(CLog::Interface, CLog::Info, QStringLiteral("font configuration changed"));
    setModified();
    // The edited value starts from the shown font, so the fields filled in from the default font
    // are stored explicitly with it.
    font = edited;
    // The new font reaches the item at the next paint, through refreshShown and updateFont.
    update();
}

void YTextControl::changeText(YTextConfig &text, bool format)
{
    YDialogBracket bracket(host());
    YTextConfig edited = text;
    if (!YStateDialogs::instance()->editText(edited, format, this))
        return;
    // Only a real change marks the state modified, but the text is still written back and the item
    // rebuilt by force.
    if (edited != text) {
        logState(CLog::Interface, CLog::Info, QStringLiteral("text changed"));
        setModified();
    }
    text = edited;
    updateText(true);
}
