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

    // Never null once constructed, unless the command line named a layout
    // file or something other than a regular file as the settings file: then
    // nothing is opened and the program stops, telling the user `refusal`.
    QSettings *settings() const { return m_settings; }
    // The layout file named where the settings file belongs, or an empty text.
    QString layoutArgument() const { return m_layoutArgument; }
    // What the user is told about that argument.
    QString layoutArgumentMessage() const;
    QString refusal() const { return m_refusal; }
    void setMainWindow(YMainWindow *window) { m_mainWindow = window; }

    void commitData(QSessionManager &manager);
    void writeRestartEntry(const QString &sessionId);
    void purgeSessions();

    // The module name: the file name of the executable without its extension.
    static QString moduleName(const QString &executable);

private:
    void chooseStore();

    QSettings *m_settings = nullptr;
    QString m_layoutArgument;
    QString m_refusal;
    YMainWindow *m_mainWindow = nullptr;
};

#endif
