#ifndef YFULLDISK_H
#define YFULLDISK_H

#include <QString>

// A small file system of its own (tmpfs) mounted on a folder, to fill to the
// last byte, or read-only. Mounting needs the right to mount; where it is missing the
// folder stays a plain one and skipReason() says why.
class YFullDisk
{
public:
    explicit YFullDisk(const QString &folder, int kilobytes = 64, bool readOnly = false);
    ~YFullDisk();

    QString skipReason() const { return m_skipReason; }
    // Writes a filler file until no byte is left.
    bool fill();
    // Removes the filler.
    bool makeRoom();

private:
    QString m_folder;
    QString m_skipReason;
    bool m_mounted = false;
};

#endif
