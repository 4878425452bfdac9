#ifndef ERRORSTACK_H
#define ERRORSTACK_H

#include "YemraErrorCodes.h"

#include <QPair>

// The calling thread's error-code stack as the tests read it.
namespace ErrorStack {

inline QVector<YemraErrorCodes::ErrorEntry> entries()
{
    YemraErrorCodes::ThreadRecord *record = nullptr;
    YemraErrorCodes::threadRecord(&record);
    const QVector<YemraErrorCodes::ErrorEntry> copy = record->entries;
    record->lock.unlock();
    return copy;
}

inline void clear()
{
    while (!entries().isEmpty())
        YemraErrorCodes::setError(0, QString());
}

// The newest entry as (code, message); (0, "") when the stack is empty.
inline QPair<quint32, QString> last()
{
    const QVector<YemraErrorCodes::ErrorEntry> all = entries();
    if (all.isEmpty())
        return qMakePair(quint32(0), QString());
    return qMakePair(all.last().code, all.last().message);
}

} // namespace ErrorStack

#endif
