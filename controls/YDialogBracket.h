#ifndef YDIALOGBRACKET_H
#define YDIALOGBRACKET_H

#include <QPointer>

class YStateHost;

// Held on the stack around a modal dialog, message box or input dialog: the
// main window's keyboard grab is released and pointer hiding switched off for
// its lifetime, then pointer hiding is switched on and the keyboard grabbed
// again. Without a host it does nothing.
class YDialogBracket
{
public:
    explicit YDialogBracket(YStateHost *host);
    ~YDialogBracket();

    YDialogBracket(const YDialogBracket &) = delete;
    YDialogBracket &operator=(const YDialogBracket &) = delete;

private:
    QPointer<YStateHost> m_host;
};

#endif
