#ifndef YREGULARFILE_H
#define YREGULARFILE_H

#include <QByteArray>
#include <QString>

// Reads a local file whole, when it is a regular file (links followed) and
// holds at most a given number of bytes. Anything else is never opened: a
// FIFO would wait for a writer, a device or a socket never end. The file is
// opened without waiting and checked again once open, so that one replaced
// by a FIFO in between is not read either.
class YRegularFile
{
public:
    enum Result { Read, Missing, NotRegular, TooLarge, Failed };

    // On Read, data holds the contents; otherwise error says why (for
    // TooLarge only the size, "123 bytes" or "more than 100 bytes").
    static Result read(const QString &path, qint64 limit, QByteArray *data, QString *error);

    // "a FIFO", "a directory", "a character device"... for a file mode.
    static QString kindOf(unsigned int mode);

    // Gives the heap's free pages back to the system: a large read leaves
    // blocks the allocator would otherwise keep for the life of the process.
    static void releaseFreeMemory();

private:
    YRegularFile() = delete;
};

#endif
