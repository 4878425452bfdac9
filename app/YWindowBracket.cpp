/*
 * Frees the keyboard and shows the pointer on construction and restores both on destruction.
 */
#include "YWindowBracket.h"

#include "YMainWindow.h"

YWindowBracket::YWindowBracket(YMainWindow *window)
    : m_window(window)
{
    // QPointer turns null if the window is deleted meanwhile, so the destructor then does nothing.
    if (m_window) {
        m_window->freeKeyboard();
        m_window->setPointerHiding(false);
    }
}

YWindowBracket::~YWindowBracket()
{
    if (m_window) {
        m_window->setPointerHiding(true);
        m_window->holdKeyboard();
    }
}
