/*
 * A scroll area whose size hints follow its content, so layouts size the window to the whole
 * content; horizontal scrolling is off. Changes in the content's layout or size reach the window
 * through the event filter.
 */
#include "YContentScrollArea.h"

#include <QEvent>
#include <QScrollBar>

YContentScrollArea::YContentScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void YContentScrollArea::setContent(QWidget *content)
{
    setWidget(content);
    // Neither viewport nor content fills its background, so the page behind shows through.
    viewport()->setAutoFillBackground(false);
    if (content)
        content->setAutoFillBackground(false);
}

QSize YContentScrollArea::sizeHint() const
{
    return widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
}

QSize YContentScrollArea::minimumSizeHint() const
{
    const QSize least = QScrollArea::minimumSizeHint();
    if (!widget())
        return least;
    // The width is the content's minimum plus a vertical scroll bar, so the content never needs
    // horizontal scrolling. The height stays the base minimum, so the area may shrink and scroll.
    return QSize(widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width(), least.height());
}

bool YContentScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // The content's wishes change with what it shows: the window hears of them.
    if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
