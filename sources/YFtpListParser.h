#ifndef YFTPLISTPARSER_H
#define YFTPLISTPARSER_H

#include "YFtpEntry.h"

#include <QList>

class QByteArray;

// Reads the answer of an FTP LIST: Unix "ls -l" lines and DOS/IIS lines.
// Times carry no zone in a listing and are read as local time.
class YFtpListParser
{
public:
    // One line into an entry; false for lines that name no entry ("total 12",
    // blank or unknown lines). `now` decides the year of a recent Unix date,
    // which the listing leaves out.
    static bool parseLine(const QString &line, const QDateTime &now, YFtpEntry *entry);

    // Every entry of a listing in the order of its lines, without "." and "..".
    static QList<YFtpEntry> parseListing(const QByteArray &listing, const QDateTime &now);

private:
    YFtpListParser() = delete;
    static bool parseUnixLine(const QString &line, const QDateTime &now, YFtpEntry *entry);
    static bool parseDosLine(const QString &line, YFtpEntry *entry);
};

#endif
