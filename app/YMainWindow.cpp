/*
 * Sets up the full-screen main window that holds the display controls: its actions,
 * application-wide event filters, logging, settings, background watching and receiver. It then
 * loads the layout and chooses locked or unlocked mode. The constructor's order matters: logging
 * is configured before pending Qt messages are delivered, settings are read before the config
 * file, autostart and stay-on-top value are used, and window attributes are set before the layout
 * loads. Lock state is the checked state of m_lockAction. Controls are found as the window's
 * direct children.
 */
#include "YMainWindow.h"

#include "GLog.h"
#include "YDMReceiver.h"
#include "YDHelper.h"
#include "YDisplayControl.h"
#include "YMessageHandler.h"
#include "YPerformanceSettings.h"
#include "YRestartEntry.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTimer>

YMainWindow::YMainWindow(QWidget *parent, Qt::WindowFlags flags, QSettings *settings)
    : QMainWindow(parent, flags)
    , m_settings(settings)
    , m_watcher(3000)
{
    m_fetcher.setParent(this);
    setWindowTitle(QStringLiteral("YemraDisplay"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/icons/appIcon.png")));

    createActions();

    m_backgroundSource.setReportTexts(QStringLiteral("Background file now available: \"%1\""),
                                      QStringLiteral("Background file changed: \"%1\""),
                                      QStringLiteral("Background file not available anymore: \"%1\""));
    // Background file data is decoded into an image; a cleared source hands on a null image.
    connect(&m_backgroundSource, &YWatchedSource::loaded, this, [this](const QString &, const QByteArray &data) {
        QImage image;
        YDHelper::imageFromData(image, data);
        takeBackgroundImage(image);
    });
    connect(&m_backgroundSource, &YWatchedSource::cleared, this, [this] { takeBackgroundImage(QImage()); });

    setMouseTracking(true);
    // Pointer movement over any control shows the pointer too.
    qApp->installEventFilter(this);
    // Both filters are installed on the application, which outlives the window, so the destructor
    // removes them.
    qApp->installNativeEventFilter(&m_foreignWindowErrors);
    m_grabRetryTimer = new QTimer(this);
    // Single-shot: each start of the timer gives one call of applyKeyboardGrab() 250 ms later.
    m_grabRetryTimer->setInterval(250);
    m_grabRetryTimer->setSingleShot(true);
    connect(m_grabRetryTimer, &QTimer::timeout, this, &YMainWindow::applyKeyboardGrab);
    holdKeyboard();

    // Logging reads its keys inside the Logging group, which is closed again before readSettings()
    // uses the same QSettings.
    m_settings->beginGroup(QStringLiteral("Logging"));
    GLog::fromSettings(m_settings);
    m_settings->endGroup();
    // Qt's messages from before the log was set up.
    YMessageHandler::deliverPending();
    readSettings();
    m_configFile = m_values.configFile;
    YPerformanceSettings::setScrollingFactor(m_values.scrolling);
    // Both Always and AlwaysToo apply the autostart entry; any other value leaves it alone.
    if (m_values.autoStart == YRestartEntry::Always || m_values.autoStart == YRestartEntry::AlwaysToo)
        applyAutoStart();

    startReceiver();

    // Before the layout, as a video makes the window native while it loads:
    // the alpha channel that holes need is chosen when the X window is made,
    // and a layout with controls starts locked, so it gets its stay-on-top
    // hint now rather than by a change that re-creates the X window.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setStayOnTop(m_values.stayOnTop);

    GLog::log(CLog::Document, CLog::Info, QStringLiteral("Load configuration from %1").arg(m_configFile));
    loadConfig(m_configFile, true);

    // The palette is kept so that an empty layout can take its window color as the background.
    m_palette = palette();
    m_pointerHiding = true;

    m_pointerTimer = new QTimer(this);
    connect(m_pointerTimer, &QTimer::timeout, this, &YMainWindow::hidePointer);
    // The timer repeats, so hidePointer() runs every 10 seconds, not once.
    m_pointerTimer->start(10000);

    // A layout with at least one control starts locked. An empty one starts unlocked, without
    // stay-on-top, with the pointer kept and drops accepted, so controls can be added.
    if (m_config.widgetCount() > 0) {
        m_lockAction->setChecked(true);
        lock();
        GLog::log(CLog::Display, CLog::Info, QStringLiteral("Initial state: locked."));
    } else {
        m_config.background().setColor(m_palette.color(QPalette::Window));
        m_lockAction->setChecked(false);
        setStayOnTop(false);
        setPointerHiding(false);
        setAcceptDrops(true);
        GLog::log(CLog::Display, CLog::Info, QStringLiteral("Initial state: unlocked."));
    }

    // The window is shown only after the lock mode has set its flags.
    showFullScreenOnScreen();
    moveToDesktop();
}

YMainWindow::~YMainWindow()
{
    // The application's filters must go before the member filter is destroyed. A blanked pointer
    // is restored on the way out.
    qApp->removeEventFilter(this);
    qApp->removeNativeEventFilter(&m_foreignWindowErrors);
    if (m_pointerBlanked)
        showPointer();
}

void YMainWindow::createActions()
{
    // Each action is added to the window itself, so its shortcut works without a visible menu. A
    // null icon path leaves the action without an icon.
    const auto make = [this](const char *icon, QAction::MenuRole role) {
        auto *action = new QAction(this);
        if (icon)
            action->setIcon(QIcon(QString::fromLatin1(icon)));
        action->setMenuRole(role);
        addAction(action);
        return action;
    };
    m_lockAction = make(nullptr, QAction::ApplicationSpecificRole);
    m_lockAction->setCheckable(true);
    m_lockAction->setChecked(false);
    m_addControlAction = make(":/icons/icons/add.png", QAction::ApplicationSpecificRole);
    m_backgroundAction = make(":/icons/icons/image.png", QAction::ApplicationSpecificRole);
    m_newConfigAction = make(":/icons/icons/newFile.png", QAction::PreferencesRole);
    m_openConfigAction = make(":/icons/icons/openFile.png", QAction::PreferencesRole);
    m_setupAction = make(":/icons/icons/configure.png", QAction::PreferencesRole);
    m_aboutAction = make(":/icons/icons/info.png", QAction::AboutRole);
    m_aboutQtAction = make(":/icons/icons/QT.png", QAction::AboutRole);
    m_quitAction = make(":/icons/icons/exit.png", QAction::QuitRole);
    // Texts and shortcuts live in retranslateActions() so they can be set again later, apart from
    // creation.
    retranslateActions();

    connect(m_lockAction, &QAction::triggered, this, &YMainWindow::lock);
    connect(m_backgroundAction, &QAction::triggered, this, &YMainWindow::changeBackground);
    connect(m_quitAction, &QAction::triggered, this, &QWidget::close);
    connect(m_addControlAction, &QAction::triggered, this, &YMainWindow::addControl);
    connect(m_newConfigAction, &QAction::triggered, this, &YMainWindow::newConfig);
    connect(m_openConfigAction, &QAction::triggered, this, &YMainWindow::openConfig);
    connect(m_setupAction, &QAction::triggered, this, &YMainWindow::setup);
    connect(m_aboutAction, &QAction::triggered, this, &YMainWindow::about);
    connect(m_aboutQtAction, &QAction::triggered, this, &YMainWindow::aboutQt);
}

void YMainWindow::retranslateActions()
{
    const auto set = [](QAction *action, const QString &text, const QString &shortcut) {
        // Actions not yet created are skipped, so the call is harmless before createActions().
        if (!action)
            return;
        action->setText(text);
        action->setShortcut(QKeySequence(shortcut));
    };
    set(m_lockAction, tr("&Lock layout", "Lock menu label"), tr("Ctrl+L", "Lock menu shortcut"));
    set(m_addControlAction, tr("&Add new control", "Add control menu label"),
        tr("Ctrl+A", "Add control menu shortcut"));
    set(m_backgroundAction, tr("Change &background", "Background menu label"),
        tr("Ctrl+B", "Background menu shortcut"));
    set(m_newConfigAction, tr("&New configuration", "New configuration menu label"),
        tr("Ctrl+N", "New configuration menu shortcut"));
    set(m_openConfigAction, tr("&Open other configuration", "Open configuration menu label"),
        tr("Ctrl+O", "Open configuration menu shortcut"));
    set(m_setupAction, tr("&Setup", "Setup menu label"), tr("Ctrl+S", "Setup menu shortcut"));
    set(m_aboutAction, tr("&About", "About menu label"), tr("Ctrl+H", "About menu shortcut"));
    set(m_aboutQtAction, tr("A&bout QT", "About QT menu label"), tr("Ctrl+?", "About QT menu shortcut"));
    set(m_quitAction, tr("&Quit", "Quit menu label"), tr("Ctrl+Q", "Quit menu shortcut"));
}

void YMainWindow::readSettings()
{
    m_values.read(m_settings);
}

bool YMainWindow::isLocked() const
{
    // A lock action that does not exist yet reads as unlocked.
    return m_lockAction && m_lockAction->isChecked();
}

QList<YDisplayControl *> YMainWindow::displayControls() const
{
    QList<YDisplayControl *> controls;
    // Only direct children count, in the order children() gives.
    for (QObject *child : children()) {
        if (auto *control = qobject_cast<YDisplayControl *>(child))
            controls << control;
    }
    return controls;
}

void YMainWindow::redrawBackground()
{
    // update() schedules a repaint for the event loop rather than painting now, so several calls
    // merge into one.
    update();
}
