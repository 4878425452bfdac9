/*
 * Lets a control in edit mode be moved by dragging. A press packs the control's name, grab point
 * and size into a drag, hides the control while the drag runs, and shows it again afterwards.
 */
#include "YDisplayControl.h"

#include "GLog.h"
#include "YDebugCategories.h"
#include "YDragData.h"
#include "YMainWindow.h"

#include <QDebug>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

// Moving a control: a press in edit mode starts a drag the main window
// receives and snaps.

void YDisplayControl::mouseMoveEvent(QMouseEvent *event)
{
    if (YMainWindow *window = mainWindow())
        window->showPointer();
    YStateHost::mouseMoveEvent(event);
}

void YDisplayControl::mousePressEvent(QMouseEvent *event)
{
    // Outside edit mode, and for the right button, the press is ignored so that the parent widget
    // receives it instead.
    if (!m_editMode || event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    YDragData data;
    data.name = m_config.name();
    data.hotSpot = event->pos();
    data.size = size();
    logDisplay(CLog::Info, QStringLiteral("Widget \"%1\": start moving").arg(m_config.name()));

    auto *mime = new QMimeData;
    mime->setData(YDragData::mimeType(), data.encode());
    mime->setText(m_config.name() + QStringLiteral(" data"));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setHotSpot(data.hotSpot);
    drag->setPixmap(grab());

    // The control is hidden and the parent repainted at once, so only the drag pixmap shows while
    // exec blocks until the drop.
    hide();
    qCDebug(windowLog) << "Invalidate" << geometry();
    if (QWidget *parent = parentWidget())
        parent->repaint();
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    show();
    reloadStickyMenu();
}
