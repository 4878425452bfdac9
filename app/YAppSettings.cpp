#include "YAppSettings.h"

#include <QCryptographicHash>

#include <algorithm>
#include <QSettings>

namespace {
// A port that is no port number is the default port; so is 0 for a remote
// server (the listening server takes 0 as "any free port").
quint16 port(const QVariant &value, bool zeroAllowed)
{
    bool ok = false;
    const uint number = value.toUInt(&ok);
    return ok && number <= 65535 && (zeroAllowed || number > 0) ? quint16(number) : YAppSettings::DefaultPort;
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
    if (passwordDigest.isEmpty()) {
        passwordDigest = digestText(defaultPassword());
        settings->setValue(QStringLiteral("Password"), passwordDigest);
    }
    stayOnTop = settings->value(QStringLiteral("StayOnTop"), true).toBool();
    desktop = settings->value(QStringLiteral("Desktop"), 0).toInt();
    settings->endGroup();

    settings->beginGroup(QStringLiteral("YDM"));
    listen = settings->value(QStringLiteral("Listen"), false).toBool();
    listenPort = port(settings->value(QStringLiteral("ListenPort"), DefaultPort), true);
    listenAddress = settings->value(QStringLiteral("ListenAddress"), QString()).toString().trimmed();
    connectRemote = settings->value(QStringLiteral("ConnectRemote"), false).toBool();
    remoteAddresses.clear();
    remotePorts.clear();
    for (int n = 1; n <= 3; ++n) {
        const QString address = settings->value(QStringLiteral("RemoteAddress_%1").arg(n), QString()).toString();
        const quint16 remotePort = port(settings->value(QStringLiteral("RemotePort_%1").arg(n), DefaultPort), false);
        if (!address.isEmpty()) {
            remoteAddresses << address;
            remotePorts << remotePort;
        }
    }
    settings->endGroup();

    settings->beginGroup(QStringLiteral("Performance"));
    bool number = false;
    scrolling = settings->value(QStringLiteral("Scrolling")).toDouble(&number);
    if (!number || scrolling == 0.0) {
        scrolling = 1.0;
        settings->setValue(QStringLiteral("Scrolling"), 1.0);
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
