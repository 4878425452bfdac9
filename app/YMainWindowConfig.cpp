#include "YMainWindow.h"

#include "GLog.h"
#include "YConfigHandler.h"
#include "YDialogBracket.h"
#include "YDisplayControl.h"
#include "YLayoutFiles.h"
#include "YPrompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include <memory>

namespace {
// Names that occur more than once are kept, and the first of them is used;
// each is reported once.
void logDuplicateNames(const YDisplayConfig &config)
{
    QSet<QString> controls;
    QSet<QString> reported;
    for (int i = 0; i < config.widgetCount(); ++i) {
        const YWidgetConfig &widget = config.widget(i);
        if (controls.contains(widget.name()) && !reported.contains(widget.name())) {
            reported.insert(widget.name());
            GLog::log(CLog::Document, CLog::Warn,
                      QStringLiteral("Duplicate widget name \"%1\": only the first is used").arg(widget.name()));
        }
        controls.insert(widget.name());
        QSet<QString> states;
        for (int s = 0; s < widget.stateCount(); ++s) {
            const QString &name = widget.state(s).name();
            const QString key = widget.name() + QLatin1Char('\n') + name;
            if (states.contains(name) && !reported.contains(key)) {
                reported.insert(key);
                GLog::log(CLog::Document, CLog::Warn,
                          QStringLiteral("Widget \"%1\": duplicate state name \"%2\": only the first is used")
                              .arg(widget.name(), name));
            }
            states.insert(name);
        }
    }
}
}

void YMainWindow::loadConfig(const QString &path, bool startUp)
{
    if (path.isEmpty()) {
        GLog::log(CLog::Document, CLog::Info, QStringLiteral("New (empty) configuration"));
        m_configFile.clear();
        YLayoutFiles::setLayoutFile(QString());
        m_config.clear();
        m_config.background().setColor(QApplication::palette().color(QPalette::Window));
        m_configModified = false;
        removeControls();
        applyBackground(m_config.background().image());
        return;
    }

    YConfigHandler handler{YDisplayConfig()};
    if (!handler.load(path)) {
        std::unique_ptr<YDialogBracket> bracket;
        if (!startUp)
            bracket = std::make_unique<YDialogBracket>(this);
        GLog::log(CLog::IO, CLog::Error,
                  QStringLiteral("Error reading configuration file: %1").arg(handler.errorString()));
        YPrompter::instance()->critical(
            this, tr("Error", "Configuration reading error dialog"),
            tr("Error reading configuration:\n%1", "Configuration reading error dialog").arg(handler.errorString()),
            QMessageBox::Close, QMessageBox::Close);
        // The layout file stays in the settings, but nothing is ever saved
        // over a file that could not be read without asking for a name.
        if (startUp)
            m_configFile.clear();
        return;
    }

    // A layout that is not there yet shows as an empty display, which a lock saves under its name.
    if (QFileInfo::exists(path))
        GLog::log(CLog::IO, CLog::Info, QStringLiteral("Configuration file \"%1\" read.").arg(path));
    else
        GLog::log(CLog::IO, CLog::Error, QStringLiteral("Configuration file \"%1\" not found.").arg(path));
    m_configFile = path;
    YLayoutFiles::setLayoutFile(path);
    m_settings->beginGroup(QStringLiteral("Global"));
    m_settings->setValue(QStringLiteral("ConfigFile"), m_configFile);
    m_settings->endGroup();
    m_settings->sync();
    m_configModified = false;
    m_config = handler.config();
    logDuplicateNames(m_config);
    removeControls();
    applyBackground(m_config.background().image());
    for (int i = 0; i < m_config.widgetCount(); ++i) {
        createControl(m_config.widget(i), true);
        // A new control posts events to its widgets (layout requests of its
        // views), and Qt looks through every pending event for each new one:
        // delivered as they come, they keep a large layout from taking
        // quadratic time before the event loop runs.
        QCoreApplication::sendPostedEvents();
    }
}

void YMainWindow::removeControls()
{
    for (YDisplayControl *control : displayControls()) {
        control->hide();
        control->setParent(nullptr);
        control->deleteLater();
    }
}

void YMainWindow::createControl(const YWidgetConfig &config, bool loaded)
{
    placeControl(new YDisplayControl(m_config.background(), m_config.font(), config, this), loaded);
}

bool YMainWindow::isModified()
{
    // Every control is asked: asking is what takes its state widgets'
    // changes into its own flag, so none may be skipped.
    for (YDisplayControl *control : displayControls()) {
        if (control->modified())
            m_configModified = true;
    }
    return m_configModified;
}

void YMainWindow::resetModified()
{
    m_configModified = false;
    for (YDisplayControl *control : displayControls())
        control->resetModified();
}
