/*
 * Registers the dialogs' resource file once per process and, at load, records the module's version
 * and build stamp.
 */
#include "YemraDialogsResources.h"

#include "YemraVersionHandler.h"

#include <QtGlobal>

void ensureYemraDialogsResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(yemradialogs);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {
[[maybe_unused]] const bool moduleRegistered =
    YemraVersionHandler::registerModule("YemraDialogs", 0, 3, 0, 1, 0, __DATE__ " " __TIME__);
}
