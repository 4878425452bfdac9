#ifndef YPLATFORM_H
#define YPLATFORM_H

#include <QString>

// The few operating-system services the program needs, in one place.
class YPlatform
{
public:
    // The kernel id of the calling thread.
    static quint32 currentThreadId();

    // The computer's name; on failure false, with the error number and its text.
    static bool hostName(QString *name, int *errorNumber, QString *errorText);

    // The full path of the running executable (empty when it cannot be read).
    static QString executablePath();

    // A file's version as four 16-bit parts (major in the top bits), from its
    // version record; 0 when it has none.
    static quint64 fileVersion(const QString &file);

    // The calling thread's last operating-system error, kept per thread.
    static quint32 lastError();
    static void setLastError(quint32 error);

private:
    YPlatform() = delete;
};

#endif
