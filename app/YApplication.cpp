/*
 * Sets up the application object around one settings store. The constructor turns off fallback
 * session management before the QApplication base is built, names and registers the program, and
 * then chooseStore picks the store from a restored session, the command line or the default INI
 * file, while claimStore locks it against other displays. Only when it has a store does the
 * constructor remove the run-once autostart entry, hook the session manager's commit request and
 * purge old sessions. When the session is saved, commitData writes an autostart entry instead of
 * letting the session manager restart the program, and the destructor syncs the store.
 */
#include "YApplication.h"

#include "GLog.h"
#include "YCommandLine.h"
#include "YDebugCategories.h"
#include "YDesktopAutostart.h"
#include "GLog.h"
#include "YInstanceLock.h"
#include "YProgramInfo.h"
#include "YIniFormat.h"
#include "YemraVersionHandler.h"
#include "YMainWindow.h"
#include "YPrompter.h"
#include "YRestartEntry.h"
#include "YSessionList.h"
#include "YSettingsStore.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSessionManager>
#include <QSettings>

#include <cstdio>

namespace {
// Qt's fallback session management would close the display when the session
// is saved; it must be switched off before the application object exists.
int &withoutFallbackSessionManagement(int &argc)
{
    // This runs from the base-class initializer, which comes before QApplication's constructor, so
    // the flag is set in time.
    QGuiApplication::setFallbackSessionManagementEnabled(false);
    return argc;
}
}

YApplication::YApplication(int &argc, char **argv)
    : QApplication(withoutFallbackSessionManagement(argc), argv)
{
    setOrganizationName(QStringLiteral("Tervane"));
    setOrganizationDomain(QStringLiteral("tervane.example"));
    setApplicationName(QStringLiteral("YemraDisplay"));
    setApplicationVersion(YProgramInfo::version());

    YemraVersionHandler::registerModule(moduleName(applicationFilePath()), 4, YProgramInfo::version(),
                                        YProgramInfo::buildDate());
    chooseStore();
    // A refused or already locked store leaves m_settings null, and the rest of the setup is
    // skipped.
    if (!m_settings)
        return;
    // A desktop has no entries that run only once: this start consumes its own.
    YDesktopAutostart().remove(YAutostartStore::RunOnce, YRestartEntry::name(m_settings));
    // The connection is direct, so commitData runs while the session manager reference passed by
    // the signal is still in use.
    connect(this, &QGuiApplication::commitDataRequest, this, &YApplication::commitData, Qt::DirectConnection);
    purgeSessions();
}

YApplication::~YApplication()
{
    if (!m_settings)
        return;
    m_settings->sync();
    m_settings->deleteLater();
}

bool YApplication::claimStore()
{
    m_lock = std::make_unique<YInstanceLock>(m_settings->fileName());
    // Unusable still lets this display run, with a warning; only Held refuses the store.
    switch (m_lock->take()) {
    case YInstanceLock::Taken:
        return true;
    case YInstanceLock::Unusable:
        qWarning("No lock on the settings %s (%s): another display could run with them",
                 qPrintable(m_settings->fileName()), qPrintable(m_lock->errorString()));
        return true;
    case YInstanceLock::Held:
        break;
    }
    const QString message = tr("YemraDisplay already runs with the settings \"%1\" (process %2).")
                                .arg(m_settings->fileName())
                                .arg(m_lock->ownerPid());
    std::fprintf(stderr, "%s\n", qPrintable(message));
    // The log goes where these settings send it, and the settings stay as they are.
    m_settings->beginGroup(QStringLiteral("Logging"));
    // Log output is pointed where the store's Logging group says before the refusal is logged, so
    // the error goes to the log these settings configure.
    GLog::fromSettings(m_settings, false);
    m_settings->endGroup();
    GLog::log(CLog::System, CLog::Error, message);
    m_alreadyRunning = true;
    return false;
}

QString YApplication::layoutArgumentMessage() const
{
    return tr("\"%1\" is a layout file, not a settings file; it was left as it is.\n"
              "To open a layout, start the program with -newconfig FILE, for example:\n"
              "  %2 -newconfig \"%1\"")
        .arg(m_layoutArgument, QFileInfo(arguments().value(0)).fileName());
}

QString YApplication::moduleName(const QString &executable)
{
    // lastIndexOf gives -1 when there is no separator, so +1 keeps the whole text.
    // "/usr/bin/ydisp.bin" gives "ydisp.bin" and then "ydisp", and a name without a dot is
    // returned as it is.
    QString name = executable.mid(executable.lastIndexOf(QRegularExpression(QStringLiteral("[\\\\/]"))) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

void YApplication::chooseStore()
{
    // This stays null for a restored session. From the command line, null means no -newconfig was
    // given, and empty means the layout file is set to empty.
    QString newConfig;
    if (isSessionRestored()) {
        QSettings *sessions = YSessionList::open(this);
        YPrompter::instance()->information(nullptr, QStringLiteral("Session restored"),
                                           sessionId() + QLatin1Char('\n') + sessionKey());
        m_settings = YSessionList::restoredStore(*sessions, sessionId(), this);
        delete sessions;
    } else {
        const YCommandLine commandLine(arguments());
        for (const QString &message : commandLine.messages())
            qCDebug(startupLog).noquote() << message;
        switch (commandLine.store()) {
        case YCommandLine::RegistryStore:
            m_settings = YSettingsStore::openRegistry(commandLine.path(), this);
            // This leaves m_settings null, so the default INI store below is used instead.
            if (!m_settings)
                qCDebug(startupLog).noquote() << "Settings path leaves the configuration folder:" << commandLine.path();
            break;
        case YCommandLine::NativeStore:
            m_settings = new QSettings(QSettings::NativeFormat, QSettings::UserScope, organizationName(),
                                       applicationName(), this);
            break;
        case YCommandLine::IniStore:
            if (YCommandLine::isLayoutFile(commandLine.path())) {
                m_layoutArgument = commandLine.path();
                m_refusal = layoutArgumentMessage();
                // Returns with m_settings null and m_refusal set, skipping the default store and
                // the lock.
                return;
            }
            // Reading a FIFO or a device would hold the start for ever.
            if (QFileInfo::exists(commandLine.path()) && !QFileInfo(commandLine.path()).isFile()) {
                m_refusal = tr("\"%1\" is not a regular file; settings are read only from a regular file.")
                                .arg(commandLine.path());
                return;
            }
            m_settings = new QSettings(commandLine.path(), YIniFormat::format(), this);
            break;
        case YCommandLine::NoStore:
            break;
        }
        newConfig = commandLine.newConfig();
    }
    // This is also reached when a restored session or the registry gave no store, and for NoStore.
    if (!m_settings)
        m_settings =
            new QSettings(YIniFormat::format(), QSettings::UserScope, organizationName(), applicationName(), this);
    // The claim runs only after the store is final, because the lock is keyed by the store's file
    // name.
    if (!claimStore()) {
        // Unchanged, so never written: another display owns them.
        delete m_settings;
        m_settings = nullptr;
        return;
    }
    if (!newConfig.isNull()) {
        // Absolute, so that a start from another folder finds it.
        if (!newConfig.isEmpty())
            newConfig = QFileInfo(newConfig).absoluteFilePath();
        m_settings->beginGroup(QStringLiteral("Global"));
        m_settings->setValue(QStringLiteral("ConfigFile"), newConfig);
        m_settings->endGroup();
    }
}

void YApplication::purgeSessions()
{
    // The session list is opened, purged and freed within this call.
    QSettings *sessions = YSessionList::open(this);
    YSessionList::purge(*sessions, QDate::currentDate());
    delete sessions;
}

void YApplication::commitData(QSessionManager &manager)
{
    // The autostart entry starts the display again, with the right store.
    manager.setRestartHint(QSessionManager::RestartNever);
    writeRestartEntry(manager.sessionId());
}

void YApplication::writeRestartEntry(const QString &sessionId)
{
    // Without a main window set through setMainWindow, the entry gets an auto-start value of 0.
    YDesktopAutostart store;
    // The session is ending: the failure is logged, nobody is asked.
    if (!YRestartEntry::write(store, m_settings, m_mainWindow ? m_mainWindow->autoStart() : 0, sessionId,
                              YRestartEntry::program()))
        GLog::log(CLog::IO, CLog::Error, QStringLiteral("Autostart entry not written: %1").arg(store.errorString()));
}
