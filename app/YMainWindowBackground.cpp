/*
 * Keeps the window's background picture and paints it behind the controls. takeBackgroundImage
 * stores a new picture and bumps a serial number; paintEvent calls scaleBackground, which remakes
 * the scaled copy only when that serial or, for a Scaled layout, the window size has changed, and
 * then draws with the holes from backgroundRegion clipped out. changeBackground edits the layout's
 * background in a dialog and marks the layout modified only when the result differs.
 */
#include "YMainWindow.h"

#include "GLog.h"
#include "YDHelper.h"
#include "YDialogBracket.h"
#include "YDisplayControl.h"
#include "YStateDialogs.h"
#include "YVirtualControl.h"

#include <QAction>
#include <QPainter>
#include <QPaintEvent>

// Hands the picture to the watched source, which follows it or its reference file; update
// schedules a repaint so the window shows the change.
void YMainWindow::applyBackground(const YImageConfig &picture)
{
    // A static picture no longer follows the reference it may have come from.
    m_backgroundSource.setSource(picture);
    update();
}

void YMainWindow::takeBackgroundImage(const QImage &image)
{
    m_backgroundImage = image;
    // The serial is what scaleBackground compares with m_scaledSerial, so each new picture, even
    // an equal one, is scaled again on the next paint.
    ++m_backgroundSerial;
    update();
}

void YMainWindow::scaleBackground()
{
    // With no picture the scaled copy is cleared and the serial is marked as handled, so later
    // paints skip scaling until a picture arrives.
    if (m_backgroundImage.isNull()) {
        m_scaledBackground = QImage();
        m_scaledSerial = m_backgroundSerial;
        return;
    }
    const bool scaled = m_config.background().image().layout() == YImageConfig::Scaled;
    // Example: serial 3 was scaled at 1920x1080 and the window is now 1280x720, so a Scaled layout
    // scales again; other layouts ignore the size and reuse the picture unchanged.
    if (m_scaledSerial == m_backgroundSerial && (!scaled || m_scaledSize == size()))
        return;
    m_scaledBackground =
        scaled ? m_backgroundImage.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : m_backgroundImage;
    m_scaledSerial = m_backgroundSerial;
    m_scaledSize = size();
}

QRegion YMainWindow::backgroundRegion() const
{
    QRegion region(rect());
    // Only a visible current state with a hole counts; the hole has the state's inner size,
    // centred in the control: a 200x100 control at (100, 50) with an 160x80 inner rect leaves out
    // (120, 60, 160, 80).
    for (YDisplayControl *control : displayControls()) {
        YVirtualControl *state = control->currentStateControl();
        if (!state || !state->isVisible() || !state->stateConfig().hasHole())
            continue;
        QRect hole = state->innerRect();
        hole.moveTo(control->x() + (control->width() - hole.width()) / 2,
                    control->y() + (control->height() - hole.height()) / 2);
        region -= hole;
    }
    return region;
}

void YMainWindow::paintEvent(QPaintEvent *event)
{
    scaleBackground();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setClipRegion(backgroundRegion(), Qt::ReplaceClip);
    YDHelper::drawImage(m_config.background(), m_scaledBackground, rect(), &painter, event, isLocked());
}

void YMainWindow::changeBackground()
{
    YDialogBracket bracket(this);
    YBackgroundConfig background = m_config.background();
    if (!YStateDialogs::instance()->editBackground(background, this, true, true, false))
        return;
    // Compared before setBackground overwrites it; the edited background is stored and applied
    // even when unchanged.
    if (!(background == m_config.background())) {
        GLog::log(CLog::Interface, CLog::Info, QStringLiteral("Application background changed"));
        m_configModified = true;
    }
    m_config.setBackground(background);
    applyBackground(background.image());
}
