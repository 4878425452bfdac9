#include "YDisplayControl.h"

// The editing operations: the context menu and the changes it makes to the
// control's states. The layout cannot be edited yet, so no menu opens and
// nothing reaches these.

void YDisplayControl::renameState(const QString &)
{
}

void YDisplayControl::deleteState(const QString &)
{
}

void YDisplayControl::customContextMenu(const QPoint &)
{
}

void YDisplayControl::customMenuTriggered(QAction *)
{
}

void YDisplayControl::reloadStickyMenu()
{
}
