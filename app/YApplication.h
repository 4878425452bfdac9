#ifndef YAPPLICATION_H
#define YAPPLICATION_H

#include <QApplication>

#include <memory>

class QSessionManager;
class QSettings;
class YInstanceLock;
class YMainWindow;

// The application object: names the program, registers it, chooses the
// settings store (a restored desktop session, the command line, or the
// default INI file), holds it as the one display that runs with it, and
// writes the automatic-start entry when the desktop session is saved.
class YApplication : public QApplication
{
    Q_OBJECT

public:
    YApplication(int &argc, char **argv);
    ~YApplication() override;

    // The exit status of a start whose settings another display runs with.
    static constexpr int AlreadyRunningStatus = 3;

    // Never null once constructed, unless the command line named a layout
    // file or something other than a regular file as the settings file, or
    // another display runs with the settings: then nothing is written and the
    // program stops (telling the user `refusal` in the first two cases).
    QSettings *settings() const { return m_settings; }
    // The layout file named where the settings file belongs, or an empty text.
    QString layoutArgument() const { return m_layoutArgument; }
    // What the user is told about that argument.
    QString layoutArgumentMessage() const;
    // Whether another display runs with these settings; this start said so
    // on stderr and in the log.
    bool alreadyRunning() const { return m_alreadyRunning; }
    QString refusal() const { return m_refusal; }
    void setMainWindow(YMainWindow *window) { m_mainWindow = window; }

    void commitData(QSessionManager &manager);
    void writeRestartEntry(const QString &sessionId);
    void purgeSessions();

    // The module name: the file name of the executable without its extension.
    static QString moduleName(const QString &executable);

private:
    void chooseStore();
    bool claimStore();

    QSettings *m_settings = nullptr;
    std::unique_ptr<YInstanceLock> m_lock;
    bool m_alreadyRunning = false;
    QString m_layoutArgument;
    QString m_refusal;
    YMainWindow *m_mainWindow = nullptr;
};

#endif
