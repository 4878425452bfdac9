/*
 * Keeps one maker for the whole program in s_maker; make() only forwards to it, and shownState()
 * looks among a preview's direct children for the active state widget.
 */
#include "YStatePreview.h"

#include "YStateHost.h"
#include "YVirtualControl.h"

namespace {

YStatePreview::Maker s_maker = nullptr;

} // namespace

void YStatePreview::setMaker(Maker maker)
{
    s_maker = maker;
}

YStateHost *YStatePreview::make(const YBackgroundConfig &defaultBackground, const YStateConfig &state, QWidget *parent)
{
    return s_maker ? s_maker(defaultBackground, state, parent) : nullptr;
}

YVirtualControl *YStatePreview::shownState(const YStateHost *preview)
{
    if (!preview)
        return nullptr;
    // Only direct children count, and the first active one wins.
    const QList<YVirtualControl *> states =
        preview->findChildren<YVirtualControl *>(QString(), Qt::FindDirectChildrenOnly);
    for (YVirtualControl *state : states) {
        if (state->isActive())
            return state;
    }
    return nullptr;
}
