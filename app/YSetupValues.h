#ifndef YSETUPVALUES_H
#define YSETUPVALUES_H

#include <QList>
#include <QString>
#include <QStringList>

// What the setup dialog hands back when it is accepted. An empty password
// keeps the old one.
struct YSetupValues
{
    int autoStart = 0;
    QString password;
    QString configFile;
    int stickSize = 5;
    bool stickyMenus = false;
    bool stayOnTop = true;
    int display = 0;
    double scrolling = 1.0;
    bool listen = false;
    quint16 listenPort = 0;
    QString listenAddress;
    bool connectRemote = false;
    QStringList remoteAddresses;
    QList<quint16> remotePorts;
};

#endif
