#ifndef YFOREIGNWINDOWERRORFILTER_H
#define YFOREIGNWINDOWERRORFILTER_H

#include <QAbstractNativeEventFilter>

// Drops the X server's BadWindow answer to a coordinate translation that
// named a window of another program. Qt's X plugin, hiding a modal dialog,
// walks down from the root window to the window under the pointer, which is
// the window manager's frame around the dialog; the window manager destroys
// that frame as the dialog goes, and when it wins the race the server answers
// BadWindow. Qt then only skips an emulated enter event: nothing is wrong.
// Errors about the program's own windows, and every other error, pass.
class YForeignWindowErrorFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;
};

#endif
