/*
 * Loads the application's settings from a QSettings store group by group. It checks the ports and
 * the scrolling factor, and writes back the defaults it has to supply for the password and for
 * scrolling. The anonymous port helper turns any unusable port into DefaultPort with a warning.
 * digestText gives the stored form of a password, and read uses it to fill in the default password
 * when none is stored.
 */
#include "YAppSettings.h"

#include "GLog.h"
#include "YPerformanceSettings.h"

#include <QCryptographicHash>

#include <algorithm>
#include <QSettings>

namespace {
// A port that is no port number is the default port, said at Warn; so is 0
// for a remote server (the listening server takes 0 as "any free port").
quint16 port(QSettings *settings, const QString &key, bool zeroAllowed)
{
    // A missing key reads as DefaultPort. A text such as "abc" fails toUInt, and "70000" passes it
    // but exceeds 65535, so both fall through to the warning.
    const QVariant value = settings->value(key, YAppSettings::DefaultPort);
    bool ok = false;
    const uint number = value.toUInt(&ok);
    if (ok && number <= 65535 && (zeroAllowed || number > 0))
        return quint16(number);
    GLog::log(CLog::System, CLog::Warn,
              QStringLiteral("Settings: %1/%2=%3 is no port number, %4 is used")
                  .arg(settings->group(), key, value.toString())
                  .arg(YAppSettings::DefaultPort));
    return YAppSettings::DefaultPort;
}
}

void YAppSettings::read(QSettings *settings)
{
    settings->beginGroup(QStringLiteral("Global"));
    autoStart = settings->value(QStringLiteral("AutoStart"), 0).toInt();
    configFile = settings->value(QStringLiteral("ConfigFile"), QString()).toString();
    stickyMenus = settings->value(QStringLiteral("StickyMenus"), false).toBool();
    stickSize = settings->value(QStringLiteral("StickSize"), 5).toInt();
    passwordDigest = settings->value(QStringLiteral("Password"), QString()).toString();
    // An empty or missing password is replaced by the default password's digest and stored, so
    // later reads find it.
    if (passwordDigest.isEmpty()) {
        passwordDigest = digestText(defaultPassword());
        settings->setValue(QStringLiteral("Password"), passwordDigest);
    }
    stayOnTop = settings->value(QStringLiteral("StayOnTop"), true).toBool();
    desktop = settings->value(QStringLiteral("Desktop"), 0).toInt();
    settings->endGroup();

    settings->beginGroup(QStringLiteral("YDM"));
    listen = settings->value(QStringLiteral("Listen"), false).toBool();
    listenPort = port(settings, QStringLiteral("ListenPort"), true);
    listenAddress = settings->value(QStringLiteral("ListenAddress"), QString()).toString().trimmed();
    connectRemote = settings->value(QStringLiteral("ConnectRemote"), false).toBool();
    // The lists are cleared first so that a second read does not append to the first one's lists;
    // addresses and ports are appended together, so the two lists stay parallel.
    remoteAddresses.clear();
    remotePorts.clear();
    for (int n = 1; n <= 3; ++n) {
        const QString address = settings->value(QStringLiteral("RemoteAddress_%1").arg(n), QString()).toString();
        // The port is read and checked even for a slot without an address, so a bad port there is
        // still logged.
        const quint16 remotePort = port(settings, QStringLiteral("RemotePort_%1").arg(n), false);
        if (!address.isEmpty()) {
            remoteAddresses << address;
            remotePorts << remotePort;
        }
    }
    settings->endGroup();

    settings->beginGroup(QStringLiteral("Performance"));
    bool number = false;
    scrolling = settings->value(QStringLiteral("Scrolling")).toDouble(&number);
    if (!number || !(scrolling > 0.0)) {
        scrolling = 1.0;
        settings->setValue(QStringLiteral("Scrolling"), 1.0);
    } else if (scrolling < YPerformanceSettings::MinFactor || scrolling > YPerformanceSettings::MaxFactor) {
        const double read = scrolling;
        scrolling = qBound(YPerformanceSettings::MinFactor, scrolling, YPerformanceSettings::MaxFactor);
        GLog::log(CLog::System, CLog::Warn,
                  QStringLiteral("Settings: Performance/Scrolling=%1 is out of %2 to %3, %4 is used")
                      .arg(read)
                      .arg(YPerformanceSettings::MinFactor)
                      .arg(YPerformanceSettings::MaxFactor)
                      .arg(scrolling));
    }
    settings->endGroup();
}

QString YAppSettings::digestText(const QString &password)
{
    // Latin-1 where it can hold the text; otherwise UTF-8, so that two
    // passwords outside Latin-1 never share their bytes.
    const bool latin1 = std::all_of(password.cbegin(), password.cend(), [](QChar c) { return c.unicode() < 256; });
    const QByteArray digest =
        QCryptographicHash::hash(latin1 ? password.toLatin1() : password.toUtf8(), QCryptographicHash::Md5);
    const int zero = digest.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? digest : digest.left(zero));
}
