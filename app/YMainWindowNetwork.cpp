/*
 * Creates the YDM receiver, connects its signals to the window and logs its connections and
 * errors; each receiver output is passed on as ydmTrigger. restartReceiver applies the current
 * listen and remote settings, so it can be run again after the settings change.
 */
#include "YMainWindow.h"

#include "GLog.h"
#include "YDMReceiver.h"
#include "YDMSocket.h"

void YMainWindow::startReceiver()
{
    m_receiver = new YDMReceiver(this);
    // Connected first: the receiver reports a port it cannot listen on while it starts.
    connect(m_receiver, &YDMReceiver::socketConnected, this, &YMainWindow::slotNetworkConnected);
    connect(m_receiver, &YDMReceiver::socketDisconnected, this, &YMainWindow::slotNetworkDisconnected);
    connect(m_receiver, &YDMReceiver::output, this, &YMainWindow::ydmTrigger);
    connect(m_receiver, &YDMReceiver::error, this, &YMainWindow::slotNetworkError);
    restartReceiver();
}

void YMainWindow::restartReceiver()
{
    // The listen address is set before start so the receiver listens on it from the first attempt.
    m_receiver->setListenAddress(m_values.listenAddress);
    m_receiver->start(m_values.listen, m_values.listenPort, m_values.connectRemote, m_values.remoteAddresses,
                      m_values.remotePorts);
}

void YMainWindow::slotNetworkError(const QString &strError)
{
    GLog::log(CLog::Network, CLog::Error, strError);
}

void YMainWindow::slotNetworkConnected(const YDMSocket *socket)
{
    GLog::log(CLog::Network, CLog::Info, QStringLiteral("%1 connected").arg(socket->describe()));
}

void YMainWindow::slotNetworkDisconnected(const YDMSocket *socket)
{
    GLog::log(CLog::Network, CLog::Info, QStringLiteral("%1 disconnected").arg(socket->describe()));
}
