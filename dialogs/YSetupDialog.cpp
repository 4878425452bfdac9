/*
 * Shows the application settings filled from the constructor's arguments and hands them back
 * through accessors that read the widgets directly. The three remote rows live in two fixed arrays
 * indexed alike, so filling and reading both walk rows 0 to 2. accept() holds the dialog open
 * while the passwords differ, the two browse slots only write a chosen path into their fields, and
 * the log page is read from the running log here and written back only by applyLogging().
 */
#include "YSetupDialog.h"
#include "ui_SetupDialog.h"

#include "YContentScrollArea.h"
#include "YFileChooser.h"
#include "YLogWidget.h"
#include "YPrompter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

QString translated(const char *text, const char *comment)
{
    return QCoreApplication::translate("SetupDialog", text, comment);
}

// The automatic-start modes as stored in the settings.
enum AutoStart { IfRunning = 0, AlwaysToo = 1, Always = 2, Never = 3 };

} // namespace

YSetupDialog::YSetupDialog(const QString &configFile, int stickSize, bool stickyMenus, bool listen, int listenPort,
                           bool connectRemote, const QStringList &addresses, const QList<int> &ports, bool stayOnTop,
                           int display, int autoStart, double scrolling, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui_SetupDialog)
{
    // setupUi must run first: every later step reaches the form's widgets through m_ui.
    m_ui->setupUi(this);
    // The log's advanced settings are taller than some screens: there the page scrolls.
    auto *logPage = new YContentScrollArea(m_ui->tabLog);
    // The layout hands back the item that held the log widget; it is ours to delete.
    delete m_ui->verticalLayoutLog->replaceWidget(m_ui->logWidget, logPage);
    // The log widget is given to the scroll area only after replaceWidget has taken it out of the
    // layout.
    logPage->setContent(m_ui->logWidget);
    // Index i of m_addresses and m_ports is the same remote row, which the constructor,
    // remoteAddresses() and remotePorts() rely on.
    m_addresses[0] = m_ui->lineEditAddress1;
    m_addresses[1] = m_ui->lineEditAddress2;
    m_addresses[2] = m_ui->lineEditAddress3;
    m_ports[0] = m_ui->spinBoxConnectPort1;
    m_ports[1] = m_ui->spinBoxConnectPort2;
    m_ports[2] = m_ui->spinBoxConnectPort3;

    m_ui->lineEditConfigFile->setText(configFile);
    m_ui->spinBoxSticky->setValue(stickSize);
    m_ui->checkBoxListen->setChecked(listen);
    m_ui->spinBoxListenPort->setValue(listenPort);
    m_ui->checkBoxConnect->setChecked(connectRemote);
    m_ui->checkBoxMenu->setChecked(stickyMenus);
    m_ui->checkBoxOnTop->setChecked(stayOnTop);
    m_ui->logWidget->readFromLog();
    // The log folder is chosen like every other file of the program.
    m_ui->logWidget->setExternalBrowse(true);
    connect(m_ui->logWidget, QOverload<const QString &>::of(&YLogWidget::externalBrowse), this,
            &YSetupDialog::selectLogFolder);
    // The log settings' buttons are side buttons: Enter stays with OK.
    for (QPushButton *button : m_ui->logWidget->findChildren<QPushButton *>())
        button->setAutoDefault(false);

    // Only three rows exist, so further addresses are dropped; a row with no address stays blank
    // and keeps its default port, and a port is set only when one exists at the same index.
    // Example: addresses {"a", "", "c"} with ports {1, 2} fill row 0 with a and 1, skip row 1, and
    // give row 2 c with the spin box's own value.
    for (int i = 0; i < 3; ++i) {
        if (i >= addresses.size() || addresses.at(i).isEmpty())
            continue;
        m_addresses[i]->setText(addresses.at(i));
        if (i < ports.size())
            m_ports[i]->setValue(ports.at(i));
    }

    // Each item's data is its screen index; a display with no screen leaves the first item
    // current, since QComboBox makes its first added item current.
    const int screens = QGuiApplication::screens().size();
    for (int i = 0; i < screens; ++i) {
        m_ui->comboBoxDisplay->addItem(QString::number(i), i);
        if (i == display)
            m_ui->comboBoxDisplay->setCurrentIndex(i);
    }

    connect(m_ui->pushButtonBrowse, &QPushButton::pressed, this, &YSetupDialog::selectConfigFile);

    // Items carry the stored mode as data, so autoStart() does not depend on their order.
    m_ui->comboBoxAutoStart->addItem(translated("Never", nullptr), int(Never));
    m_ui->comboBoxAutoStart->addItem(translated("Always", nullptr), int(Always));
    m_ui->comboBoxAutoStart->addItem(translated("If running", nullptr), int(IfRunning));
    // The mode 1 starts the application as 2 does; it has no item of its own.
    const int shown = autoStart == AlwaysToo ? int(Always) : autoStart;
    // An unknown mode finds no item and leaves Never, the first item, current. Example: a stored 1
    // shows Always and reads back as 2.
    const int index = m_ui->comboBoxAutoStart->findData(shown);
    if (index >= 0)
        m_ui->comboBoxAutoStart->setCurrentIndex(index);

    m_ui->doubleSpinBoxScrolling->setValue(scrolling);
}

YSetupDialog::~YSetupDialog() = default;

QString YSetupDialog::password() const
{
    return m_ui->lineEditPassword->text();
}

void YSetupDialog::accept()
{
    // On a mismatch the dialog switches to the tab holding the fields, warns, selects the
    // confirmation text for retyping and returns without closing.
    if (m_ui->lineEditPassword->text() != m_ui->lineEditPasswordConfirm->text()) {
        m_ui->tabWidget->setCurrentWidget(m_ui->tabApp);
        YPrompter::instance()->warning(this, translated("Password", "Password mismatch dialog title"),
                                       translated("The two passwords differ: type the new password in both fields.",
                                                  "Password mismatch dialog text"));
        m_ui->lineEditPasswordConfirm->setFocus();
        m_ui->lineEditPasswordConfirm->selectAll();
        return;
    }
    QDialog::accept();
}

QString YSetupDialog::configFile() const
{
    return m_ui->lineEditConfigFile->text();
}

int YSetupDialog::stickSize() const
{
    return m_ui->spinBoxSticky->value();
}

bool YSetupDialog::stickyMenus() const
{
    return m_ui->checkBoxMenu->isChecked();
}

bool YSetupDialog::listen() const
{
    return m_ui->checkBoxListen->isChecked();
}

void YSetupDialog::setListenAddress(const QString &address)
{
    m_ui->lineEditListenAddress->setText(address);
}

QString YSetupDialog::listenAddress() const
{
    // Surrounding spaces are dropped here; setListenAddress writes its argument unchanged.
    return m_ui->lineEditListenAddress->text().trimmed();
}

int YSetupDialog::listenPort() const
{
    return m_ui->spinBoxListenPort->value();
}

bool YSetupDialog::connectRemote() const
{
    return m_ui->checkBoxConnect->isChecked();
}

QStringList YSetupDialog::remoteAddresses() const
{
    QStringList result;
    // Empty rows are skipped, and remotePorts applies the same test: with row 1 empty both lists
    // hold rows 0 and 2.
    for (const QLineEdit *address : m_addresses) {
        if (!address->text().isEmpty())
            result << address->text();
    }
    return result;
}

QList<int> YSetupDialog::remotePorts() const
{
    QList<int> result;
    for (int i = 0; i < 3; ++i) {
        if (!m_addresses[i]->text().isEmpty())
            result << m_ports[i]->value();
    }
    return result;
}

bool YSetupDialog::stayOnTop() const
{
    return m_ui->checkBoxOnTop->isChecked();
}

int YSetupDialog::display() const
{
    // An empty combo box, with no screen listed, has index -1 and yields 0.
    return m_ui->comboBoxDisplay->currentIndex() < 0 ? 0 : m_ui->comboBoxDisplay->currentData().toInt();
}

int YSetupDialog::autoStart() const
{
    // The result is one of the three modes added in the constructor, never 1.
    return m_ui->comboBoxAutoStart->currentData().toInt();
}

double YSetupDialog::scrolling() const
{
    return m_ui->doubleSpinBoxScrolling->value();
}

bool YSetupDialog::applyLogging()
{
    return m_ui->logWidget->writeToLog();
}

void YSetupDialog::selectLogFolder(const QString &current)
{
    const QString title = QCoreApplication::translate("YLogWidgetForm", "Select log directory");
    // The chooser gets forward slashes; comparing in native separators keeps a folder that differs
    // only in separator style from counting as a new one.
    const QString folder = YFileChooser::chooseFolder(this, title, QDir::fromNativeSeparators(current));
    if (!folder.isEmpty() && QDir::toNativeSeparators(folder) != QDir::toNativeSeparators(current))
        m_ui->logWidget->setPath(folder);
}

void YSetupDialog::selectConfigFile()
{
    const QFileInfo current(m_ui->lineEditConfigFile->text());
    QFileDialog dialog(this, translated("Select configuration file", "Select dialog title"), current.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(translated("YemraDisplay configuration file", "Select dialog file type")
                         + QLatin1String(" (*.ydcf);;") + translated("Any file", "Select dialog file type")
                         + QLatin1String(" (*)"));
    // With no file name in the field, nothing is preselected.
    if (!current.fileName().isEmpty())
        dialog.selectFile(current.fileName());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets the user name a file that does not exist yet; the field then holds that path.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (YPrompter::instance()->exec(&dialog) != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    // A rejected dialog or an empty selection leaves the field as it was.
    if (!files.isEmpty())
        m_ui->lineEditConfigFile->setText(files.first());
}
