#ifndef YSTATEPREVIEW_H
#define YSTATEPREVIEW_H

class QWidget;
class YBackgroundConfig;
class YStateConfig;
class YStateHost;
class YVirtualControl;

// The preview of one state that the clock dialog shows. The dialogs cannot
// build the application's display control themselves, so the application
// installs the maker of its preview control; without one there is no preview.
namespace YStatePreview {

using Maker = YStateHost *(*)(const YBackgroundConfig &defaultBackground, const YStateConfig &state, QWidget *parent);

// Null takes the maker away again.
void setMaker(Maker maker);
// A new preview control under parent, or null without a maker.
YStateHost *make(const YBackgroundConfig &defaultBackground, const YStateConfig &state, QWidget *parent);
// The state widget a preview control shows, or null.
YVirtualControl *shownState(const YStateHost *preview);

} // namespace YStatePreview

#endif // YSTATEPREVIEW_H
