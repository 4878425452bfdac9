#ifndef MODULEENTRY_H
#define MODULEENTRY_H

#include "YemraVersionHandler.h"

// The registry's entry of a module, named without its kind's suffix; an entry
// without a name when the module is not registered.
inline CYemraVersionEntry moduleEntry(const QString &name)
{
    for (int i = 0; i < YemraVersionHandler::count(0); ++i) {
        const CYemraVersionEntry entry = YemraVersionHandler::entry(i, 0);
        if (entry.name().section(QLatin1Char('.'), 0, 0) == name)
            return entry;
    }
    return CYemraVersionEntry();
}

#endif
