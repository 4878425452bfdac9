#include "YVirtualControl.h"

#include "GLog.h"
#include "YDHelper.h"

#include <QPainter>

void YVirtualControl::updateBackground(bool force)
{
    Q_UNUSED(force)
    YBackgroundConfig effective = m_defaultBackground;
    if (hasBackground(m_state.background()))
        effective = m_state.background();
    if (!effective.color().isValid())
        effective.setColor(m_defaultBackground.color());

    if (effective != m_currentBackground)
        logState(CLog::Display, CLog::Info, QStringLiteral("background changed"));
    else if (!isEditMode() || m_currentBackground.color().alpha() != 0)
        return;
    applyBackground(effective);
}

void YVirtualControl::applyBackground(const YBackgroundConfig &background)
{
    m_currentBackground = background;
    m_backgroundSource.setSource(background.image());
    applyColour();
}

void YVirtualControl::editModeChanged()
{
    applyColour();
}

void YVirtualControl::applyColour()
{
    // The palette carries the colour for children; the colour itself is
    // painted once, with the rest of the background, by paintBackground.
    const QColor &chosen = m_currentBackground.color();
    QColor colour = chosen.isValid() ? chosen : QColor(Qt::transparent);
    if (isEditMode() && colour.alpha() == 0)
        colour.setAlpha(1);
    setBackgroundRole(QPalette::Window);
    QPalette pal = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Window, colour);
    setPalette(pal);
    if (isActive())
        updateOpacity();
    update();
}

bool YVirtualControl::mayBeOpaque() const
{
    return true;
}

// A state that paints an opaque background over all of its rectangle hides
// whatever lies beneath it: marked opaque, its repaints (a ticker's frames)
// leave the window and the control under it unpainted. Decided while shown,
// as the kind's answer is not known during construction.
void YVirtualControl::updateOpacity()
{
    const QColor &colour = m_currentBackground.color();
    setAttribute(Qt::WA_OpaquePaintEvent, mayBeOpaque() && colour.isValid() && colour.alpha() == 255);
}

void YVirtualControl::clearBackgroundPicture()
{
    m_loadedPicture = QImage();
    m_displayedPicture = QImage();
    update();
}

void YVirtualControl::scaleBackground()
{
    if (m_loadedPicture.isNull()) {
        if (!m_displayedPicture.isNull())
            m_displayedPicture = QImage();
        return;
    }
    if (m_currentBackground.image().layout() != YImageConfig::Scaled) {
        if (m_displayedPicture.size() != m_loadedPicture.size())
            m_displayedPicture = m_loadedPicture;
        return;
    }
    const QSize target = innerRect().size();
    if (target.width() <= 0 || target.height() <= 0) {
        m_displayedPicture = QImage();
        return;
    }
    if (m_displayedPicture.size() == target)
        return;
    GLog::log(CLog::IO, CLog::Info,
              QStringLiteral("%1Scale background image from (%2, %3) to (%4, %5)")
                  .arg(logPrefix(), QString::number(m_loadedPicture.width()), QString::number(m_loadedPicture.height()),
                       QString::number(target.width()), QString::number(target.height())));
    m_displayedPicture = m_loadedPicture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void YVirtualControl::paintBackground(QPainter *painter, QPaintEvent *event)
{
    const bool locked = !isEditMode();
    scaleBackground();
    YDHelper::drawImage(m_currentBackground, m_displayedPicture, rect(), painter, event, locked);
}
