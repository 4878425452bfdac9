#ifndef YPROCESSINFO_H
#define YPROCESSINFO_H

#include "YVersionRecord.h"

#include <QString>
#include <QVector>

// What the program reads about its own process: the loaded modules, their
// version records and the memory figures. The readers are virtual so that a
// test can stand in for the process.
class YProcessInfo
{
public:
    struct Module
    {
        QString baseName; // empty when the loader reports no name
        QString filePath; // empty when the loader reports no path
    };

    struct Memory
    {
        quint64 residentBytes;
        quint64 privateBytes; // data and stack
    };

    virtual ~YProcessInfo();

    // In load order, the executable first; false when they cannot be listed.
    virtual bool loadedModules(QVector<Module> *modules) const;
    virtual YVersionRecord versionRecord(const QString &filePath) const;
    // False when the figures cannot be read.
    virtual bool memory(Memory *memory) const;

    // The running process.
    static const YProcessInfo &current();
};

#endif
