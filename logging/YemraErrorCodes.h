#ifndef YEMRAERRORCODES_H
#define YEMRAERRORCODES_H

#include <QDateTime>
#include <QReadWriteLock>
#include <QString>
#include <QVector>

// Per-thread stacks of error records. Library code records an error with
// setError instead of throwing; pending system errors are captured first.
namespace YemraErrorCodes {

const quint32 SystemErrorFlag = 0x40000000;
const quint32 StackFull = 0x20000001;
const quint32 RecordUnavailable = 0x20000002;
const int StackLimit = 100;

struct ErrorEntry
{
    quint32 code = 0;
    QDateTime time;
    QString message;
};

struct ThreadRecord
{
    QVector<ErrorEntry> entries;
    QReadWriteLock lock;
};

// The calling thread's record, locked for writing; the caller unlocks it.
bool threadRecord(ThreadRecord **record);
bool captureSystemErrors();
quint32 setError(quint32 code, const QString &message);

} // namespace YemraErrorCodes

#endif
