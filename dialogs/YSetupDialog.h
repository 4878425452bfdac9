#ifndef YSETUPDIALOG_H
#define YSETUPDIALOG_H

#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

class QLineEdit;
class QSpinBox;
class Ui_SetupDialog;

// The application settings: password, layout file, snapping, sticky menus,
// staying on top, screen, automatic start, the YDM network, the scrolling
// factor and the log. The opener passes the current values in and reads them
// back through the accessors after an accepted exec(); the dialog itself
// stores and applies nothing, except the log settings through applyLogging().
class YSetupDialog : public QDialog
{
    Q_OBJECT

public:
    YSetupDialog(const QString &configFile, int stickSize, bool stickyMenus, bool listen, int listenPort,
                 bool connectRemote, const QStringList &addresses, const QList<int> &ports, bool stayOnTop, int display,
                 int autoStart, double scrolling, QWidget *parent = nullptr);
    ~YSetupDialog() override;

    // As typed, the same in both fields; empty keeps the current password.
    QString password() const;
    QString configFile() const;
    int stickSize() const;
    bool stickyMenus() const;
    bool listen() const;
    // The address to listen on, as typed; empty for every interface.
    void setListenAddress(const QString &address);
    QString listenAddress() const;
    int listenPort() const;
    bool connectRemote() const;
    // The rows with an address, in order; the two lists are index-aligned.
    QStringList remoteAddresses() const;
    QList<int> remotePorts() const;
    bool stayOnTop() const;
    int display() const;
    int autoStart() const;
    double scrolling() const;
    // Writes the Logging page into the running log; false when the log
    // could not take it.
    bool applyLogging();

public slots:
    // Refused, with a message, while the two password fields differ.
    void accept() override;

private slots:
    void selectConfigFile();
    void selectLogFolder(const QString &current);

private:
    std::unique_ptr<Ui_SetupDialog> m_ui;
    QLineEdit *m_addresses[3];
    QSpinBox *m_ports[3];
};

#endif // YSETUPDIALOG_H
