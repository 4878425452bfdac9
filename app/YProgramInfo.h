#ifndef YPROGRAMINFO_H
#define YPROGRAMINFO_H

#include <QString>
#include <QStringList>

// What the program says about itself: its version, taken from the build, and
// its usage. --help and --version are answered from the command line alone,
// before any settings, log or window exists.
class YProgramInfo
{
public:
    // "2.4.1": the project's version as the build gives it.
    static QString version();
    // When this program was built, as the compiler writes it ("Sep 15 2012 18:56:47").
    static QString buildDate();
    // The text --help prints.
    static QString usage();
    // The text the command line asks for instead of a display (the usage or
    // "yemradisplay VERSION"), or a null text when it asks for a display.
    // arguments[0] is the program.
    static QString answer(const QStringList &arguments);
    // Prints that answer on stdout; true when there was one and the program ends.
    static bool answered(int argc, char **argv);

private:
    YProgramInfo() = delete;
};

#endif
