#ifndef YAPPLICATION_H
#define YAPPLICATION_H

#include <QApplication>

class QSessionManager;
class QSettings;
class YMainWindow;

// The application object: names the program, registers it, chooses the
// settings store (a restored desktop session, the command line, or the
// default INI file) and writes the automatic-start entry when the desktop
// session is saved.
class YApplication : public QApplication
{
    Q_OBJECT

public:
    YApplication(int &argc, char **argv);
    ~YApplication() override;

    // Never null once constructed.
    QSettings *settings() const { return m_settings; }
    void setMainWindow(YMainWindow *window) { m_mainWindow = window; }

    void commitData(QSessionManager &manager);
    void writeRestartEntry(const QString &sessionId);
    void purgeSessions();

    // The module name: the file name of the executable without its extension.
    static QString moduleName(const QString &executable);

private:
    void chooseStore();

    QSettings *m_settings = nullptr;
    YMainWindow *m_mainWindow = nullptr;
};

#endif
