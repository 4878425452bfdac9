#include "YWindowBracket.h"

#include "YMainWindow.h"

YWindowBracket::YWindowBracket(YMainWindow *window)
    : m_window(window)
{
    if (m_window) {
        m_window->releaseKeyboard();
        m_window->setPointerHiding(false);
    }
}

YWindowBracket::~YWindowBracket()
{
    if (m_window) {
        m_window->setPointerHiding(true);
        m_window->grabKeyboard();
    }
}
