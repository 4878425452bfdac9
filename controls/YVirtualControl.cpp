/*
 * Builds the base state widget and moves it between hidden and shown. The constructor copies the
 * state, wires the widget to its host and its background source, and leaves it hidden with the
 * background applied. setActive shows the widget at the parent's size or hides it. The trigger
 * slots compare incoming keys and YDM pairs with the state's trigger and emit triggered with the
 * state name. Painting goes from paintEvent into the virtual paintState.
 */
#include "YVirtualControl.h"

#include "GLog.h"
#include "YDHelper.h"
#include "YDialogBracket.h"
#include "YStateDialogs.h"
#include "YStateHost.h"
#include "YWidgetConfig.h"

#include <QAction>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>

YVirtualControl::YVirtualControl(const YBackgroundConfig &defaultBackground, const YStateConfig &state,
                                 YStateHost *parent)
    : QWidget(parent, Qt::SubWindow)
    , m_state(state)
    , m_defaultBackground(state.background().color().isValid() ? state.background() : defaultBackground)
    , m_host(parent)
    , m_watcher(3000)
    , m_backgroundSource(m_watcher, m_fetcher, YWatchedSource::Contents, QStringLiteral("background file"),
                         QStringLiteral("background reference file"),
                         QStringLiteral("Error fetching background reference: %1"), [this] { return logPrefix(); })
{
    setContextMenuPolicy(Qt::CustomContextMenu);

    // Without a host the widget connects nothing and works alone.
    if (parent) {
        connect(this, &QWidget::customContextMenuRequested, parent, &YStateHost::customContextMenu,
                Qt::UniqueConnection);
        connect(this, &YVirtualControl::menuModified, parent, &YStateHost::reloadStickyMenu, Qt::UniqueConnection);
        connect(parent, &YStateHost::keyTrigger, this, &YVirtualControl::keyTrigger, Qt::UniqueConnection);
        connect(parent, &YStateHost::ydmTrigger, this, &YVirtualControl::ydmTrigger, Qt::UniqueConnection);
        connect(this, &YVirtualControl::triggered, parent, &YStateHost::triggered, Qt::UniqueConnection);
        connect(this, &YVirtualControl::triggerChanged, parent, &YStateHost::setEditTooltip, Qt::UniqueConnection);
    }
    // A loaded picture is decoded into m_loadedPicture and the displayed copy is dropped, so the
    // next paint scales or copies it afresh through scaleBackground.
    connect(&m_backgroundSource, &YWatchedSource::loaded, this, [this](const QString &, const QByteArray &data) {
        YDHelper::imageFromData(m_loadedPicture, data);
        m_displayedPicture = QImage();
        update();
    });
    connect(&m_backgroundSource, &YWatchedSource::cleared, this, &YVirtualControl::clearBackgroundPicture);

    // Hidden: the picture is fetched once now, its changes when the state shows.
    m_backgroundSource.setActive(false);
    hide();
    // Composes the effective background once, so that a hidden state already has its current
    // background and picture source.
    updateBackground(true);
}

YVirtualControl::~YVirtualControl() = default;

YStateHost *YVirtualControl::host() const
{
    return m_host.data();
}

QString YVirtualControl::controlName() const
{
    // m_host is a QPointer, so a deleted host reads as null here and yields "<unknown>".
    return m_host ? m_host->config().name() : QStringLiteral("<unknown>");
}

QString YVirtualControl::logPrefix() const
{
    return QStringLiteral("Widget \"%1\", state \"%2\": ").arg(controlName(), stateName());
}

bool YVirtualControl::isEditMode() const
{
    return m_host && m_host->isEditMode();
}

bool YVirtualControl::hasBackground(const YBackgroundConfig &background)
{
    // A border counts only with both a valid colour and a non-zero width; a valid but fully
    // transparent colour still counts as a background.
    return background.color().isValid() || background.image().type() != YImageConfig::None
           || (background.border().color().isValid() && background.border().width() != 0);
}

bool YVirtualControl::isModified() const
{
    return m_modified;
}

void YVirtualControl::clearModified()
{
    m_modified = false;
}

bool YVirtualControl::isActive() const
{
    return m_active;
}

void YVirtualControl::setActive(bool show, bool reset)
{
    Q_UNUSED(reset)
    if (m_active == show)
        return;
    // Set first, so that the repaint below already paints the shown state.
    m_active = show;
    m_backgroundSource.setActive(show);
    if (show) {
        GLog::log(CLog::IO, CLog::Info,
                  QStringLiteral("Widget \"%1\": show state\"%2\"").arg(controlName(), stateName()));
        // Every state fills its control, so a parent resized while this state was hidden is caught
        // up here.
        if (parentWidget())
            resize(parentWidget()->size());
        updateOpacity();
        QWidget::show();
        // Runs again after showing: in edit mode a transparent background is re-applied even when
        // unchanged, so that it gets its alpha 1 colour.
        updateBackground(true);
        update();
    } else {
        GLog::log(CLog::IO, CLog::Info,
                  QStringLiteral("Widget \"%1\": hide state\"%2\"").arg(controlName(), stateName()));
        hide();
    }
}

QRect YVirtualControl::innerRect() const
{
    // Negative border widths are clamped to 0. The size comes from the parent when there is one,
    // since this widget may not have been resized yet. Example: a 200x100 control with a 5 px
    // border gives QRect(5, 5, 190, 90).
    const int b = qMax(m_currentBackground.border().width(), 0);
    const QSize whole = parentWidget() ? parentWidget()->size() : size();
    return QRect(b, b, whole.width() - 2 * b, whole.height() - 2 * b);
}

void YVirtualControl::updateLayout() { }

void YVirtualControl::logState(CLog::Type type, CLog::Level level, const QString &message) const
{
    GLog::log(type, level, logPrefix() + message);
}

bool YVirtualControl::checkHost() const
{
    if (m_host)
        return true;
    GLog::log(CLog::Interface, CLog::Warn, QStringLiteral("No parent widget for state \"%1\"").arg(stateName()));
    return false;
}

void YVirtualControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // These painter settings hold for every kind, since each paints through paintState on this one
    // painter.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    paintState(&painter, event);
}

void YVirtualControl::paintState(QPainter *painter, QPaintEvent *event)
{
    // An inactive state paints nothing, not even its background.
    if (m_active)
        paintBackground(painter, event);
}

void YVirtualControl::keyTrigger(const QString &strKey)
{
    // An empty text is no key: neither an empty key nor an unset trigger matches.
    if (strKey.isEmpty() || strKey != m_state.trigger().key())
        return;
    logState(CLog::IO, CLog::Info, QStringLiteral("got trigger key '%1' to show").arg(strKey));
    emit triggered(stateName());
}

void YVirtualControl::ydmTrigger(short nInput, short nValue)
{
    const YTriggerConfig &trigger = m_state.trigger();
    // Both values are widened to int and both must match; for example input 3 with value 1 fires
    // only a trigger set to (3, 1).
    if (int(nInput) != trigger.ydmInput() || int(nValue) != trigger.ydmValue())
        return;
    logState(CLog::IO, CLog::Info,
             QStringLiteral("got YDM trigger (%1, %2) to show").arg(int(nInput)).arg(int(nValue)));
    emit triggered(stateName());
}
