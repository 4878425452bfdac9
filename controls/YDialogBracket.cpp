#include "YDialogBracket.h"

#include "YStateHost.h"

YDialogBracket::YDialogBracket(YStateHost *host)
    : m_host(host)
{
    if (m_host) {
        m_host->releaseParentKeyboard();
        m_host->setPointerHiding(false);
    }
}

YDialogBracket::~YDialogBracket()
{
    if (m_host) {
        m_host->setPointerHiding(true);
        m_host->grabParentKeyboard();
    }
}
