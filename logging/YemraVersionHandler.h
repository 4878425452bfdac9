#ifndef YEMRAVERSIONHANDLER_H
#define YEMRAVERSIONHANDLER_H

#include "CYemraVersionEntry.h"

struct QMetaObject;

// The process-wide table of the program's modules, sorted by name ignoring
// case. Filters: 0 all, 1 static libraries, 2 dynamic libraries, 3 applications.
namespace YemraVersionHandler {

// Queues a class whose version is its class information "Version"; the
// version is read on the first reader call.
bool registerPending(const QMetaObject *metaObject, int kind, const char *name, const char *buildDate);
bool registerPending(const QMetaObject *metaObject, int kind, const QString &name, const QString &buildDate);

bool registerModule(const char *name, int kind, quint16 major, quint16 minor, quint16 build, quint16 revision,
                    const char *buildDate);
bool registerModule(const QString &name, int kind, const QString &version, const QString &buildDate);
bool registerModule(const QString &name, int kind, quint32 versionLow, quint32 versionHigh, const QString &buildDate);

void processPending();
bool registerExecutable();

int count(int filter);
CYemraVersionEntry entry(int index, int filter);

// A compiler date such as "Aug 24 2012 09:01:15"; invalid when it fits no form.
QDateTime parseBuildDate(const QString &text);
// "2.4.1" gives the low (build, revision) and high (major, minor) words.
void parseVersion(const QString &version, quint32 *low, quint32 *high);

} // namespace YemraVersionHandler

#endif
