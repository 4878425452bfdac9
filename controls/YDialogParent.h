#ifndef YDIALOGPARENT_H
#define YDIALOGPARENT_H

// What a YDialogBracket switches while a modal dialog runs over a widget: the
// main window's keyboard grab and its pointer hiding. The main window is one
// for its own dialogs, a state host (the display control) for those of its
// state widgets.
class YDialogParent
{
public:
    virtual ~YDialogParent() = default;

    virtual void releaseParentKeyboard() = 0;
    virtual void setPointerHiding(bool hide) = 0;
    virtual void grabParentKeyboard() = 0;
};

#endif
