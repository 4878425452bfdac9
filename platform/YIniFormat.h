#ifndef YINIFORMAT_H
#define YINIFORMAT_H

#include <QSettings>

// The settings file's INI syntax, the one QSettings::IniFormat reads and
// writes, as a format of our own: QSettings's own writer renames its
// temporary file over the settings even when the flush failed (a full disk
// left an empty settings file). This one checks every write, the flush and the
// sync to disk (YFileWriter), and a failed write leaves the old file as it was
// and the settings' status at AccessError.
class YIniFormat
{
public:
    // Registered on first use; files keep the extension "ini".
    static QSettings::Format format();

    // Writes what changed; returns why that failed, empty on success. The
    // settings may be of any format.
    static QString sync(QSettings &settings);
    // Why the last write of this format failed.
    static QString lastError();

    static QByteArray toIni(const QSettings::SettingsMap &map);
    static QSettings::SettingsMap fromIni(const QByteArray &data);

private:
    YIniFormat() = delete;
};

#endif
