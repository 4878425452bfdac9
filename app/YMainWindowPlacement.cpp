/*
 * Adds, removes and renames controls and shows where they go while dragged or resized. During a
 * drag or resize an info label shows the control's name and geometry. snapMove asks YSnapping for
 * a snapped position and moves the pointer there after PointerDelayMs through a single-shot timer,
 * with m_pendingMoveTime marking the latest request; snapResize moves the pointer at once by the
 * offset YSnapping returns. Drops of this program's drag data move the dragged control when it is
 * a child of this window.
 */
#include "YMainWindow.h"

#include "GLog.h"
#include "YDebugCategories.h"
#include "YDialogBracket.h"
#include "YDisplayControl.h"
#include "YDragData.h"
#include "YPrompter.h"
#include "YSnapping.h"
#include "YStickyMenu.h"

#include <QCursor>
#include <QDebug>
#include <QDragMoveEvent>
#include <QLabel>
#include <QMimeData>
#include <QTimer>

namespace {
// Milliseconds the pointer waits after the latest snap request before it is moved.
const int PointerDelayMs = 100;

QList<YSnapping::Target> snapTargets(const QList<YDisplayControl *> &controls, const YDisplayControl *skipped)
{
    QList<YSnapping::Target> targets;
    for (YDisplayControl *control : controls) {
        // The skipped control (the one being resized) and hidden controls are not snap targets.
        if (control != skipped && control->isVisible())
            targets.append({control->config().name(), control->geometry()});
    }
    return targets;
}

void logDisplay(const QStringList &lines)
{
    for (const QString &line : lines)
        GLog::log(CLog::Display, CLog::Info, line);
}

bool isOurDrag(const QDropEvent *event)
{
    return event->mimeData()->hasFormat(YDragData::mimeType());
}
}

void YMainWindow::addControl()
{
    // A new control starts 160x150 with its top left at the last mouse position.
    YWidgetConfig &config = m_config.addWidget(QRect(m_mousePosition, QSize(160, 150)));
    GLog::log(CLog::Interface, CLog::Info,
              QStringLiteral("New widget \"%1\" at (%2, %3)")
                  .arg(config.name())
                  .arg(m_mousePosition.x())
                  .arg(m_mousePosition.y()));
    createControl(config, false);
}

void YMainWindow::placeControl(YDisplayControl *control, bool loaded)
{
    connect(control, &YDisplayControl::suicide, this, &YMainWindow::deleteControl);
    connect(control, &YDisplayControl::rename, this, &YMainWindow::renameControl);
    connect(control, &YDisplayControl::resizing, this, &YMainWindow::showSize);
    // A loaded control without states only warns; a new one keeps asking for a state until one is
    // added.
    if (loaded && control->config().stateCount() == 0) {
        GLog::log(CLog::Document, CLog::Warn,
                  QStringLiteral("Widget \"%1\" has no state: it shows empty until states are added")
                      .arg(control->config().name()));
    } else if (control->config().stateCount() == 0) {
        while (control->config().stateCount() == 0) {
            if (!control->addNewState()) {
                // A cancelled state dialog removes the new control from the layout by name and
                // deletes the widget.
                m_config.removeWidget(m_config.indexOfWidget(control->config().name()));
                control->hide();
                control->setParent(nullptr);
                control->deleteLater();
                return;
            }
        }
        // The layout's entry is replaced by the control's config, which now holds its states.
        m_config.setWidget(control->config());
    }
    control->setEditMode(true);
    control->setCursor(Qt::OpenHandCursor);
    control->show();
}

void YMainWindow::deleteControl(YDisplayControl *pControl)
{
    if (!pControl)
        return;
    // Taken out of the window at once by hiding and reparenting, then deleted once the event loop
    // runs, since the call may come from the control's own signal.
    m_configModified = true;
    const QString name = pControl->config().name();
    pControl->hide();
    pControl->setParent(nullptr);
    pControl->deleteLater();
    m_config.removeWidget(m_config.indexOfWidget(name));
    GLog::log(CLog::Interface, CLog::Info, QStringLiteral("Delete widget \"%1\"").arg(name));
    // The sticky menu is rebuilt at its old place; buildStickyMenu leaves no sticky window when
    // locked or sticky menus are off, hence the second check.
    if (m_stickyMenuWindow) {
        const QPoint position = m_stickyMenuWindow->pos();
        buildStickyMenu();
        if (m_stickyMenuWindow)
            m_stickyMenuWindow->showAt(position);
    }
}

void YMainWindow::renameControl(YDisplayControl *pControl)
{
    if (!pControl)
        return;
    const QString old = pControl->config().name();
    bool ok = false;
    QString name;
    {
        // The bracket lives only for the dialog, so the keyboard is taken back before the result
        // is checked.
        YDialogBracket bracket(this);
        name = YPrompter::instance()->getText(this, tr("Rename control", "Control rename dialog"),
                                              tr("Name:", "Control rename dialog"), QLineEdit::Normal, old, &ok);
    }
    if (!ok)
        return;
    const int existing = m_config.indexOfWidget(name);
    // A name must be non-empty and used by no other control; keeping the old name passes, because
    // its existing index is its own.
    if (name.isEmpty() || (existing >= 0 && name != old)) {
        {
            YDialogBracket bracket(this);
            YPrompter::instance()->critical(
                this, tr("Invalid name", "Control non-unique name error dialog"),
                tr("The name must be unique and not empty", "Control non-unique name error dialog"));
        }
        GLog::log(CLog::Interface, CLog::Warn,
                  QStringLiteral("Cannot rename widget \"%1\" to \"%2\": empty or duplicate name").arg(old, name));
        return;
    }
    // An unchanged name does not mark the layout modified, but the control and its sticky menu are
    // still updated.
    if (name != old) {
        m_configModified = true;
        const int index = m_config.indexOfWidget(old);
        if (index >= 0)
            m_config.widget(index).setName(name);
    }
    GLog::log(CLog::Interface, CLog::Info, QStringLiteral("Rename widget \"%1\" to \"%2\"").arg(old, name));
    pControl->setName(name);
    pControl->reloadStickyMenu();
}

QLabel *YMainWindow::openInfoWindow(const QString &logLine)
{
    // One label is shared by drags and resizes; it is made and logged only on first use.
    if (m_infoWindow)
        return m_infoWindow;
    m_infoWindow = new QLabel(this);
    m_infoWindow->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_infoWindow->setLineWidth(2);
    m_infoWindow->setMinimumSize(10, 10);
    m_infoWindow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_infoWindow->setPalette(QPalette());
    m_infoWindow->setAutoFillBackground(true);
    m_infoWindow->setBackgroundRole(QPalette::Window);
    m_infoWindow->show();
    GLog::log(CLog::Display, CLog::Info, logLine);
    return m_infoWindow;
}

void YMainWindow::placeInfoWindow(const QString &name, const QRect &rect)
{
    // Example: control "clock" at (100, 40), 160x150, reads "clock" above "100x40 (160x150)".
    m_infoWindow->setText(
        QStringLiteral("%1\n%2x%3 (%4x%5)").arg(name).arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()));
    m_infoWindow->adjustSize();
    // The label goes above the control; if that is above the window's top it goes just below.
    // Example: top 10 and label height 30 give -20, so y becomes top plus height.
    QPoint position = rect.topLeft() - QPoint(0, m_infoWindow->height());
    if (position.y() < 0)
        position.setY(rect.top() + rect.height());
    m_infoWindow->move(position);
    m_infoWindow->raise();
}

void YMainWindow::showDragPosition(QDragMoveEvent *event)
{
    YDragData data;
    // Drag data that does not decode shows nothing.
    if (!data.decode(event->mimeData()->data(YDragData::mimeType())))
        return;
    openInfoWindow(QStringLiteral("Show position in info window \"%1\"").arg(data.name));
    // The control's top left is the pointer minus the spot where the drag was picked up.
    const QRect rect(event->pos() - data.hotSpot, data.size);
    snapMove(rect, data.hotSpot, data.name);
    placeInfoWindow(data.name, rect);
}

void YMainWindow::showSize(const YDisplayControl *control)
{
    if (!control)
        return;
    const QString &name = control->config().name();
    openInfoWindow(QStringLiteral("Show size of \"%1\" in info window").arg(name));
    snapResize(control->geometry(), name, control);
    placeInfoWindow(name, control->geometry());
}

void YMainWindow::hideSize()
{
    if (!m_infoWindow)
        return;
    m_infoWindow->hide();
    m_infoWindow->deleteLater();
    m_infoWindow = nullptr;
    GLog::log(CLog::Display, CLog::Info, QStringLiteral("Hide info window"));
}

void YMainWindow::snapMove(const QRect &rect, const QPoint &hotSpot, const QString &name)
{
    const YSnapping::Result result =
        YSnapping::snapMove(rect, name, snapTargets(displayControls(), nullptr), size(), m_values.stickSize);
    logDisplay(result.log);
    // Already at the snapped place: when snapping matched, a pending move is kept; when nothing
    // matched, any pending move is dropped.
    if (result.point == rect.topLeft()) {
        if (!result.matched)
            m_pendingMoveTime.invalidate();
        return;
    }
    // The pointer target is the snapped top left plus the hot spot, in screen coordinates, so the
    // control lands snapped under the pointer.
    m_pendingMoveTarget = mapToGlobal(result.point + hotSpot);
    m_pendingMoveTime.start();
    // Made once on first use; later requests reuse it.
    if (!m_delayedMoveTimer) {
        m_delayedMoveTimer = new QTimer(this);
        m_delayedMoveTimer->setSingleShot(true);
        connect(m_delayedMoveTimer, &QTimer::timeout, this, &YMainWindow::doDelayedMove);
    }
    // Each request restarts both the clock and the timer, so the pointer moves once,
    // PointerDelayMs after the latest snap request.
    m_delayedMoveTimer->start(PointerDelayMs);
}

void YMainWindow::doDelayedMove()
{
    // An invalid clock means the pending move was dropped.
    if (!m_pendingMoveTime.isValid())
        return;
    const qint64 elapsed = m_pendingMoveTime.elapsed();
    // Example: after 60 ms the timer waits another 40 ms before moving the pointer.
    if (elapsed < PointerDelayMs) {
        qCDebug(windowLog) << "Wait a bit more...";
        m_delayedMoveTimer->start(int(PointerDelayMs - elapsed));
        return;
    }
    const QPoint from = QCursor::pos();
    GLog::log(CLog::Display, CLog::Info,
              QStringLiteral("Mouse position moved from (%1, %2) to (%3, %4)")
                  .arg(from.x())
                  .arg(from.y())
                  .arg(m_pendingMoveTarget.x())
                  .arg(m_pendingMoveTarget.y()));
    qCDebug(windowLog) << "Move mouse from " << from << " to " << m_pendingMoveTarget;
    QCursor::setPos(m_pendingMoveTarget);
}

void YMainWindow::snapResize(const QRect &rect, const QString &name, const YDisplayControl *resized)
{
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    const YSnapping::Result result =
        YSnapping::snapResize(rect, pointer, name, snapTargets(displayControls(), resized), size(), m_values.stickSize);
    logDisplay(result.log);
    // A null offset means no snap, and the pointer stays.
    if (result.point.isNull())
        return;
    const QPoint from = QCursor::pos();
    // The result is an offset applied to the current pointer position, which moves the resize
    // edge.
    const QPoint to = from + result.point;
    GLog::log(CLog::Display, CLog::Info,
              QStringLiteral("Mouse position moved from (%1, %2) to (%3, %4)")
                  .arg(from.x())
                  .arg(from.y())
                  .arg(to.x())
                  .arg(to.y()));
    QCursor::setPos(to);
}

void YMainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!isOurDrag(event))
        return;
    auto *source = qobject_cast<QWidget *>(event->source());
    // Drags from this window's own children are moves; others are offered as copies.
    event->setDropAction(source && source->parentWidget() == this ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void YMainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (!isOurDrag(event))
        return;
    showDragPosition(event);
    auto *source = qobject_cast<QWidget *>(event->source());
    event->setDropAction(source && source->parentWidget() == this ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void YMainWindow::dropEvent(QDropEvent *event)
{
    if (!isOurDrag(event))
        return;
    YDragData data;
    auto *source = qobject_cast<QWidget *>(event->source());
    // Only a drag whose source widget is a child of this window and whose data decodes is applied.
    if (!data.decode(event->mimeData()->data(YDragData::mimeType())) || !source || source->parentWidget() != this) {
        event->ignore();
        return;
    }
    // Placed as in showDragPosition: the pointer minus the hot spot.
    source->move(event->pos() - data.hotSpot);
    event->setDropAction(Qt::MoveAction);
    event->accept();
    hideSize();
}

void YMainWindow::dragLeaveEvent(QDragLeaveEvent *event)
{
    // Anything but a real DragLeave is refused and the info label stays.
    if (event->type() != QEvent::DragLeave) {
        event->ignore();
        return;
    }
    hideSize();
    event->accept();
}
