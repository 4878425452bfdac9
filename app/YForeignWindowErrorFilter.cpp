#include "YForeignWindowErrorFilter.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace {
bool isOwnWindow(quint32 id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    for (const QWindow *window : windows) {
        // winId() would create a native window for one that has none.
        if (window->handle() && window->winId() == id)
            return true;
    }
    return false;
}

// BadWindow, of TranslateCoordinates, about a window that is not one of the
// program's top-level windows.
bool isForeignTranslateError(const void *xcbEvent)
{
    const auto *event = static_cast<const xcb_generic_event_t *>(xcbEvent);
    if (event->response_type != 0)
        return false;
    const auto *error = static_cast<const xcb_generic_error_t *>(xcbEvent);
    return error->error_code == XCB_WINDOW && error->major_code == XCB_TRANSLATE_COORDINATES
           && !isOwnWindow(error->resource_id);
}
}

bool YForeignWindowErrorFilter::nativeEventFilter(const QByteArray &eventType, void *message, long *)
{
    return eventType == "xcb_generic_event_t" && isForeignTranslateError(message);
}
