#ifndef YFILEWRITER_H
#define YFILEWRITER_H

#include <QByteArray>
#include <QString>

class QFileDevice;

// Writes a file in place of an old one: the data goes to a temporary file
// beside it, every write, the flush and the sync to disk are checked, and only
// then does the temporary file take the old one's name. On any failure the old
// file stays byte for byte, the temporary file is removed and the reason is
// returned. A symbolic link stays a link: the file it points to is replaced.
class YFileWriter
{
public:
    // True when the file at path holds exactly data; otherwise false with the
    // reason (naming the file) in *error.
    static bool write(const QString &path, const QByteArray &data, QString *error = nullptr);

    // Writes data to an open file and syncs it to disk, checking each write;
    // for writers that rename the file themselves.
    static bool writeDevice(QFileDevice &file, const QByteArray &data, QString *error = nullptr);

private:
    YFileWriter() = delete;
};

#endif
