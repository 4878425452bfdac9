#ifndef YQTVERSION_H
#define YQTVERSION_H

#include <QString>

// The check of the Qt runtime against the version the program needs.
class YQtVersion
{
public:
    // The version the program was built for.
    static const char *required() { return "5.15.0"; }

    // major * 65536 + minor * 256 + patch of a "major.minor.patch" text.
    static int number(const QString &version);
    static bool sufficient(const QString &runtime, const QString &needed);

private:
    YQtVersion() = delete;
};

#endif
