/*
 * Holds one parsed FTP listing line as plain data. Equality compares all nine fields, and the
 * metatype declaration lets entries travel through queued Qt signals.
 */
#ifndef YFTPENTRY_H
#define YFTPENTRY_H

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One line of an FTP directory listing. Permissions use the Unix mode bits
// (owner 0700, group 070, others 07) as the listing shows them.
class YFtpEntry
{
public:
    enum Permission {
        ReadOwner = 0400,
        WriteOwner = 0200,
        ExeOwner = 0100,
        ReadGroup = 040,
        WriteGroup = 020,
        ExeGroup = 010,
        ReadOther = 04,
        WriteOther = 02,
        ExeOther = 01
    };

    QString name;
    qint64 size = 0;
    QDateTime lastModified;
    // An OR of Permission bits; a DOS listing gets read and write for all, plus execute for
    // directories.
    int permissions = 0;
    QString owner;
    QString group;
    // The parser sets at most one of these three flags from the line's type letter, so a Unix
    // device, pipe or socket line leaves all three false.
    bool isDir = false;
    bool isFile = false;
    bool isSymLink = false;

    bool operator==(const YFtpEntry &other) const
    {
        return name == other.name && size == other.size && lastModified == other.lastModified
               && permissions == other.permissions && owner == other.owner && group == other.group
               && isDir == other.isDir && isFile == other.isFile && isSymLink == other.isSymLink;
    }
    bool operator!=(const YFtpEntry &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(YFtpEntry)

#endif
