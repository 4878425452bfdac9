/*
 * Defines only the empty constructor and destructor of the host interface.
 */
#include "YStateHost.h"

YStateHost::YStateHost(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

YStateHost::~YStateHost() = default;
