#ifndef YWINDOWBRACKET_H
#define YWINDOWBRACKET_H

#include <QPointer>

class YMainWindow;

// Held on the stack around a modal dialog or message box of the main window:
// the keyboard grab is released and pointer hiding switched off while it
// runs, both restored afterwards.
class YWindowBracket
{
public:
    explicit YWindowBracket(YMainWindow *window);
    ~YWindowBracket();

    YWindowBracket(const YWindowBracket &) = delete;
    YWindowBracket &operator=(const YWindowBracket &) = delete;

private:
    QPointer<YMainWindow> m_window;
};

#endif
