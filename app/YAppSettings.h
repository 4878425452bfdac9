#ifndef YAPPSETTINGS_H
#define YAPPSETTINGS_H

#include <QList>
#include <QString>
#include <QStringList>

class QSettings;

// The application's settings in the groups "Global", "YDM" and
// "Performance", with their defaults.
class YAppSettings
{
public:
    static constexpr quint16 DefaultPort = 23420;

    int autoStart = 0;
    QString configFile;
    bool stickyMenus = false;
    int stickSize = 5;
    QString passwordDigest;
    bool stayOnTop = true;
    int desktop = 0;
    bool listen = false;
    quint16 listenPort = DefaultPort;
    // Empty: every interface.
    QString listenAddress;
    bool connectRemote = false;
    // One address and one port per remote server that has an address.
    QStringList remoteAddresses;
    QList<quint16> remotePorts;
    double scrolling = 1.0;

    // Reads every key; a missing password takes the built-in default's
    // digest and a missing, unreadable, zero or negative scrolling factor 1.0,
    // both written back to the store. A factor out of the setup's range is
    // taken to its nearer end and a port out of range is the default port,
    // both logged at Warn.
    void read(QSettings *settings);

    // The stored form of a password: its MD5 digest as Latin-1 characters up
    // to the first zero byte.
    static QString digestText(const QString &password);
    static QString defaultPassword() { return QStringLiteral("lomb47"); }
};

#endif
