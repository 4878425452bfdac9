/*
 * Answers --help and --version before anything else starts. answered turns argv into text, answer
 * asks YCommandLine which was wanted, and the text is printed on stdout. A null text means a
 * display was asked for, and the caller goes on.
 */
#include "YProgramInfo.h"

#include "YCommandLine.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdio>

QString YProgramInfo::version()
{
    // YD_VERSION is a text macro set at build time.
    return QStringLiteral(YD_VERSION);
}

QString YProgramInfo::buildDate()
{
    // The compiler's date and time for this file, joined by a space.
    return QStringLiteral(__DATE__ " " __TIME__);
}

QString YProgramInfo::usage()
{
    // The folder that the %1 markers name, written with the platform's separators.
    const QString config = QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tervane"));
    // Both %1 markers take the same folder, because arg replaces every marker with the lowest
    // number.
    return QStringLiteral("Usage: yemradisplay [SETTINGS.ini] [-newconfig LAYOUT.ydcf] [-registry [PATH]]\n"
                          "       yemradisplay --help | --version\n"
                          "\n"
                          "Shows a layout full screen as an information display.\n"
                          "\n"
                          "  SETTINGS.ini        the settings file (by default %1/YemraDisplay.ini)\n"
                          "  -newconfig LAYOUT   the layout file to show; the settings remember its absolute path\n"
                          "  -registry [PATH]    settings kept under %1, named by a registry path\n"
                          "  -h, --help          prints this text\n"
                          "  -v, --version       prints the version\n"
                          "\n"
                          "One display runs per settings file: a second start with the same settings exits\n"
                          "with status 3. A layout file given as the settings file exits with status 2.\n"
                          "The log is a file a day (yyyy_MM_dd.log) in $TMPDIR, else /tmp, unless the\n"
                          "settings' group \"Logging\" names another folder (Path).\n")
        .arg(config);
}

QString YProgramInfo::answer(const QStringList &arguments)
{
    const YCommandLine commandLine(arguments);
    // Help wins when both are asked for.
    if (commandLine.helpWanted())
        return usage();
    if (commandLine.versionWanted())
        return QStringLiteral("yemradisplay %1\n").arg(version());
    return QString();
}

bool YProgramInfo::answered(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString text = answer(arguments);
    // isNull, not isEmpty, tells the absence of an answer apart.
    if (text.isNull())
        return false;
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return true;
}
