/*
 * Runs the setup dialog and applies its answers. setup fills the dialog from m_values and the
 * stored layout name, copies the accepted answers into a YSetupValues and hands it to applySetup.
 * applySetup updates m_values, writes each value to its settings group (Logging, Global,
 * Performance, YDM) and syncs the file once. Side effects follow the writes: the window is shown
 * again or moved when its display settings changed, the autostart entry is rewritten when that
 * choice changed, and the receiver restarts when any network value changed.
 */
#include "YMainWindow.h"

#include "GLog.h"
#include "YDMReceiver.h"
#include "YDesktopAutostart.h"
#include "YDialogBracket.h"
#include "YIniFormat.h"
#include "YPerformanceSettings.h"
#include "YPrompter.h"
#include "YRestartEntry.h"
#include "YSetupDialog.h"
#include "YSetupValues.h"

#include <QAction>
#include <QSettings>

void YMainWindow::setup()
{
    YDialogBracket bracket(this);
    // The dialog takes ports as int; they are turned back into quint16 when read from it.
    QList<int> ports;
    for (quint16 port : qAsConst(m_values.remotePorts))
        ports << port;
    YSetupDialog dialog(storedConfigFile(), m_values.stickSize, m_values.stickyMenus, m_values.listen,
                        m_values.listenPort, m_values.connectRemote, m_values.remoteAddresses, ports,
                        m_values.stayOnTop, m_values.desktop, m_values.autoStart, m_values.scrolling, this);
    dialog.setListenAddress(m_values.listenAddress);
    // A rejected dialog changes nothing, not even the log settings.
    if (YPrompter::instance()->exec(&dialog) != QDialog::Accepted)
        return;
    // The other settings are still taken when the log refuses its own.
    if (!dialog.applyLogging())
        GLog::log(CLog::Interface, CLog::Warn, QStringLiteral("The log settings could not be applied"));

    YSetupValues values;
    values.autoStart = dialog.autoStart();
    values.password = dialog.password();
    values.configFile = dialog.configFile();
    values.stickSize = dialog.stickSize();
    values.stickyMenus = dialog.stickyMenus();
    values.stayOnTop = dialog.stayOnTop();
    values.display = dialog.display();
    values.scrolling = dialog.scrolling();
    values.listen = dialog.listen();
    values.listenPort = quint16(dialog.listenPort());
    values.listenAddress = dialog.listenAddress();
    values.connectRemote = dialog.connectRemote();
    values.remoteAddresses = dialog.remoteAddresses();
    const QList<int> chosenPorts = dialog.remotePorts();
    for (int port : chosenPorts)
        values.remotePorts << quint16(port);
    applySetup(values);
}

void YMainWindow::applySetup(const YSetupValues &values)
{
    GLog::log(CLog::Interface, CLog::Info, QStringLiteral("Settings changed"));
    m_settings->beginGroup(QStringLiteral("Logging"));
    GLog::toSettings(m_settings);
    m_settings->endGroup();

    // Read before the Global group is opened: storedConfigFile asks for the full key
    // "Global/ConfigFile", which inside the group would become "Global/Global/ConfigFile".
    const QString storedFile = storedConfigFile();
    m_settings->beginGroup(QStringLiteral("Global"));
    const bool autoStartChanged = values.autoStart != m_values.autoStart;
    m_values.autoStart = values.autoStart;
    m_settings->setValue(QStringLiteral("AutoStart"), m_values.autoStart);
    // An empty password keeps the stored digest; a password whose digest comes back empty is
    // refused with a message, and the old digest stays.
    if (!values.password.isEmpty()) {
        const QString digest = YAppSettings::digestText(values.password);
        if (digest.isEmpty()) {
            YDialogBracket bracket(this);
            YPrompter::instance()->critical(
                this, tr("Invalid password", "Unusable password error dialog"),
                tr("This password cannot be used. Please choose another one.", "Unusable password error dialog"),
                QMessageBox::Close, QMessageBox::Close);
        } else {
            m_values.passwordDigest = digest;
            m_settings->setValue(QStringLiteral("Password"), digest);
        }
    }
    // The name stays as stored unless the user changed it; a layout that
    // failed to load keeps its name for the next start.
    if (values.configFile != storedFile) {
        m_values.configFile = values.configFile;
        m_configFile = values.configFile;
        m_settings->setValue(QStringLiteral("ConfigFile"), m_configFile);
    }
    m_values.stickSize = values.stickSize;
    m_settings->setValue(QStringLiteral("StickSize"), m_values.stickSize);
    m_values.stickyMenus = values.stickyMenus;
    m_settings->setValue(QStringLiteral("StickyMenus"), m_values.stickyMenus);
    // StayOnTop is written only when it changed.
    if (values.stayOnTop != m_values.stayOnTop) {
        m_values.stayOnTop = values.stayOnTop;
        m_settings->setValue(QStringLiteral("StayOnTop"), m_values.stayOnTop);
    }
    // Only a locked window applies the flag now, and it is shown full screen again only when
    // setStayOnTop returns true.
    if (isLocked() && setStayOnTop(m_values.stayOnTop))
        showFullScreenOnScreen();
    if (values.display != m_values.desktop) {
        m_values.desktop = values.display;
        m_settings->setValue(QStringLiteral("Desktop"), m_values.desktop);
        // m_values.desktop already holds the new value when moveToDesktop runs.
        moveToDesktop();
    }
    m_settings->endGroup();

    m_settings->beginGroup(QStringLiteral("Performance"));
    m_values.scrolling = values.scrolling;
    m_settings->setValue(QStringLiteral("Scrolling"), m_values.scrolling);
    m_settings->endGroup();
    // The factor takes effect at once as well as being stored.
    YPerformanceSettings::setScrollingFactor(m_values.scrolling);

    // Compared before m_values is overwritten below; afterwards every difference would be gone.
    const bool restart =
        values.listen != m_values.listen || values.listenPort != m_values.listenPort
        || values.listenAddress != m_values.listenAddress || values.connectRemote != m_values.connectRemote
        || values.remoteAddresses != m_values.remoteAddresses || values.remotePorts != m_values.remotePorts;
    m_values.listen = values.listen;
    m_values.listenPort = values.listenPort;
    m_values.listenAddress = values.listenAddress;
    m_values.connectRemote = values.connectRemote;
    m_values.remoteAddresses = values.remoteAddresses;
    m_values.remotePorts = values.remotePorts;
    m_settings->beginGroup(QStringLiteral("YDM"));
    m_settings->setValue(QStringLiteral("Listen"), m_values.listen);
    m_settings->setValue(QStringLiteral("ListenPort"), m_values.listenPort);
    m_settings->setValue(QStringLiteral("ListenAddress"), m_values.listenAddress);
    m_settings->setValue(QStringLiteral("ConnectRemote"), m_values.connectRemote);
    // There are three slots. Slot n is written only when both lists have n entries; otherwise both
    // of its keys are removed. E.g. two addresses and three ports write slots 1 and 2 and remove
    // slot 3.
    for (int n = 1; n <= 3; ++n) {
        const QString address = QStringLiteral("RemoteAddress_%1").arg(n);
        const QString port = QStringLiteral("RemotePort_%1").arg(n);
        if (n <= m_values.remoteAddresses.size() && n <= m_values.remotePorts.size()) {
            m_settings->setValue(address, m_values.remoteAddresses.at(n - 1));
            m_settings->setValue(port, m_values.remotePorts.at(n - 1));
        } else {
            m_settings->remove(address);
            m_settings->remove(port);
        }
    }
    m_settings->endGroup();
    // What could not be stored still holds until the program ends.
    const QString error = YIniFormat::sync(*m_settings);
    // YIniFormat::sync gives an empty text on success; otherwise the error is logged and shown,
    // naming the settings file.
    if (!error.isEmpty()) {
        GLog::log(CLog::IO, CLog::Error,
                  QStringLiteral("Settings could not be saved to \"%1\": %2").arg(m_settings->fileName(), error));
        YDialogBracket bracket(this);
        YPrompter::instance()->critical(this, tr("Settings not saved", "Settings writing error dialog"),
                                        tr("The settings could not be saved to \"%1\".\n"
                                           "They apply until the program ends.",
                                           "Settings writing error dialog")
                                            .arg(m_settings->fileName()),
                                        QMessageBox::Close, QMessageBox::Close);
    }
    // The autostart entry is rewritten only when the choice changed, and only after the settings
    // are synced.
    if (autoStartChanged) {
        const QString error = applyAutoStart();
        if (!error.isEmpty()) {
            YDialogBracket bracket(this);
            YPrompter::instance()->critical(this, tr("Autostart entry not saved", "Autostart writing error dialog"),
                                            error, QMessageBox::Close, QMessageBox::Close);
        }
    }
    // The receiver restarts last, once m_values holds the new network values.
    if (restart)
        restartReceiver();
}

QString YMainWindow::applyAutoStart()
{
    YDesktopAutostart store;
    // applyRun gets the current m_values.autoStart and the program path; on failure the store's
    // error text is both logged and returned for the caller to show.
    if (YRestartEntry::applyRun(store, m_settings, m_values.autoStart, YRestartEntry::program()))
        return QString();
    GLog::log(CLog::IO, CLog::Error, QStringLiteral("Autostart entry not written: %1").arg(store.errorString()));
    return store.errorString();
}

QString YMainWindow::storedConfigFile() const
{
    // Reads the full key, so the result does not depend on a group being open at the time; an
    // absent key gives an empty text.
    return m_settings->value(QStringLiteral("Global/ConfigFile"), QString()).toString();
}
