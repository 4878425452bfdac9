#ifndef YDIALOGBRACKET_H
#define YDIALOGBRACKET_H

#include "YDialogParent.h"

#include <QPointer>

// Held on the stack around a modal dialog, message box or input dialog: the
// parent's keyboard grab is released and pointer hiding switched off for its
// lifetime, then pointer hiding is switched on and the keyboard grabbed
// again. Without a parent, or once the parent is gone, it does nothing.
class YDialogBracket
{
public:
    // Parent: a QObject that is a YDialogParent (the main window, a state host).
    template<class Parent>
    explicit YDialogBracket(Parent *parent)
        : YDialogBracket(static_cast<QObject *>(parent), static_cast<YDialogParent *>(parent))
    {
    }
    ~YDialogBracket();

    YDialogBracket(const YDialogBracket &) = delete;
    YDialogBracket &operator=(const YDialogBracket &) = delete;

private:
    YDialogBracket(QObject *object, YDialogParent *parent);

    QPointer<QObject> m_object;
    YDialogParent *m_parent;
};

#endif
