/*
 * Releases the parent's keyboard and shows the pointer on construction, and reverses both on
 * destruction while the object still exists.
 */
#include "YDialogBracket.h"

YDialogBracket::YDialogBracket(QObject *object, YDialogParent *parent)
    : m_object(object)
    , m_parent(parent)
{
    if (m_object) {
        m_parent->releaseParentKeyboard();
        m_parent->setPointerHiding(false);
    }
}

YDialogBracket::~YDialogBracket()
{
    if (m_object) {
        m_parent->setPointerHiding(true);
        m_parent->grabParentKeyboard();
    }
}
