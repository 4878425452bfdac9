/*
 * A size grip that signals and logs when the user lets go after a resize.
 */
#include "YSizeGrip.h"

#include "GLog.h"

#include <QMouseEvent>

YSizeGrip::YSizeGrip(QWidget *parent)
    : QSizeGrip(parent)
{
}

void YSizeGrip::mouseReleaseEvent(QMouseEvent *event)
{
    QSizeGrip::mouseReleaseEvent(event);
    emit resizeFinished();
    GLog::log(CLog::Interface, CLog::Info, QStringLiteral("Resize finished"));
    // Ignoring the release after handling it lets it propagate to the parent control and on to the
    // main window.
    event->ignore();
}
