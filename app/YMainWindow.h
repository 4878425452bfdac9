#ifndef YMAINWINDOW_H
#define YMAINWINDOW_H

#include "YAppSettings.h"
#include "YDataFetcher.h"
#include "YDialogParent.h"
#include "YDisplayConfig.h"
#include "YFSWatcher.h"
#include "YForeignWindowErrorFilter.h"
#include "YWatchedSource.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QPalette>
#include <QPoint>
#include <QSize>

class QAction;
class QDragMoveEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QSettings;
class QTimer;
class YDMReceiver;
class YDMSocket;
class YDisplayControl;
class YStickyMenu;
struct YSetupValues;

// The program's only top-level window, frameless and full screen: the
// layout's background, one display control per control of the layout, the
// YDM receiver and the application's settings. Split by concern into
// YMainWindow<Concern>.cpp files; YMainWindow.cpp holds the construction,
// the settings and the actions.
class YMainWindow : public QMainWindow, public YDialogParent
{
    Q_OBJECT

public:
    YMainWindow(QWidget *parent, Qt::WindowFlags flags, QSettings *settings);
    ~YMainWindow() override;

    int autoStart() const { return m_values.autoStart; }
    const YAppSettings &values() const { return m_values; }
    const YDisplayConfig &config() const { return m_config; }
    QString configFile() const { return m_configFile; }
    bool isLocked() const;
    bool isPointerHiding() const { return m_pointerHiding; }
    YDMReceiver *receiver() const { return m_receiver; }
    QList<YDisplayControl *> displayControls() const;
    QAction *lockAction() const { return m_lockAction; }

    void setPointerHiding(bool enable) override;
    // The display holds the keyboard grab whenever it is locked and on top:
    // taken as soon as its window can have it and taken again when lost.
    // freeKeyboard releases it around a dialog or menu of the display.
    void holdKeyboard();
    void freeKeyboard();
    // The bracket around its modal dialogs (see YDialogBracket).
    void releaseParentKeyboard() override { freeKeyboard(); }
    void grabParentKeyboard() override { holdKeyboard(); }
    void showPointer();
    void moveToDesktop();
    void applyNewLanguage();

    // Puts a layout into the window, its controls and its background
    // picture; an empty path gives an empty layout in the palette's colour.
    // Start-up, a new layout and an opened one all come this way.
    void loadConfig(const QString &path, bool startUp);
    bool isModified();
    void resetModified();

    void applyBackground(const YImageConfig &picture);
    QString backgroundFile() const { return m_backgroundSource.file(); }
    QString backgroundReferenceFile() const { return m_backgroundSource.reference(); }
    const QImage &backgroundImage() const { return m_backgroundImage; }

    // The area the background leaves out for controls showing a hole.
    QRegion backgroundRegion() const;
    // The last mouse position over the window or a control, in window coordinates.
    QPoint lastMousePosition() const { return m_mousePosition; }
    void recordMousePosition(const QPoint &position);

    // Saving.
    void saveConfig();
    // Menus: the menu, or the sticky window holding it.
    QWidget *buildStickyMenu();
    // Runs a popup menu modally at a screen position.
    void execMenu(QMenu *menu, const QPoint &position);
    // Placement.
    void snapMove(const QRect &rect, const QPoint &hotSpot, const QString &name);
    void snapResize(const QRect &rect, const QString &name, const YDisplayControl *resized);
    QLabel *infoWindow() const { return m_infoWindow; }
    // Applying the setup.
    void applySetup(const YSetupValues &values);

signals:
    void keyTrigger(const QString &strKey);
    void ydmTrigger(short nOutput, short nValue);

public slots:
    void reGrabKeyboard();
    QMenu *createPopupMenu() override;
    const YStickyMenu *stickyMenu() const { return m_stickyMenuWindow; }
    void stickyMenuClosed();
    void about();
    void aboutQt();
    void newConfig();
    void openConfig();
    void setup();
    void addControl();
    void deleteControl(YDisplayControl *pControl);
    void renameControl(YDisplayControl *pControl);
    void showSize(const YDisplayControl *control);
    void hideSize();
    void doDelayedMove();
    void lock();
    void changeBackground();
    void redrawBackground();
    void slotNetworkError(const QString &strError);
    void slotNetworkConnected(const YDMSocket *socket);
    void slotNetworkDisconnected(const YDMSocket *socket);
    void hidePointer();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Quitting while unlocked with a modified layout asks whether to save it.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createActions();
    void retranslateActions();
    void readSettings();
    // The automatic-start entry as the AutoStart setting says (YMainWindowSetup.cpp);
    // logs a failure and returns its reason, empty when the entry is right.
    QString applyAutoStart();
    // The layout file named in the settings, which the setup shows and keeps.
    QString storedConfigFile() const;
    void startReceiver();
    // Starts the receiver again from the settings.
    void restartReceiver();
    // A control of the layout that was read (loaded) or a new one.
    void createControl(const YWidgetConfig &config, bool loaded);
    void removeControls();
    void scaleBackground();
    void takeBackgroundImage(const QImage &image);
    void showFullScreenOnScreen();
    // Grabs or releases the keyboard as holdKeyboard and the lock state say.
    void applyKeyboardGrab();
    // Triggers the enabled action whose shortcut the key is; false when none is.
    bool triggerShortcut(const QKeyEvent *event);
    // Sets or clears the stay-on-top hint on the window it has, keeping its
    // native windows; true when the hint changed.
    bool setStayOnTop(bool on);
    // Gives a new control its first state, enters it in the layout and shows
    // it in edit mode; a new control left without a state goes. A loaded
    // control without states shows empty: a start never waits on a question.
    void placeControl(YDisplayControl *control, bool loaded);
    void closeStickyMenu();
    void showDragPosition(QDragMoveEvent *event);
    QLabel *openInfoWindow(const QString &logLine);
    void placeInfoWindow(const QString &name, const QRect &rect);
    // A file chosen in the layout file dialog, or an empty text.
    QString askConfigFile(const QString &folder, const QString &name, bool save);

    QSettings *m_settings = nullptr;
    QAction *m_lockAction = nullptr;
    QAction *m_addControlAction = nullptr;
    QAction *m_backgroundAction = nullptr;
    QAction *m_newConfigAction = nullptr;
    QAction *m_openConfigAction = nullptr;
    QAction *m_setupAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_aboutQtAction = nullptr;
    QAction *m_quitAction = nullptr;
    QTimer *m_pointerTimer = nullptr;
    bool m_keyboardHeld = false;
    // Retries a grab that the X server refused: a window that is not viewable
    // yet, or another program's grab.
    QTimer *m_grabRetryTimer = nullptr;
    YForeignWindowErrorFilter m_foreignWindowErrors;
    bool m_pointerHiding = false;
    // Whether the override cursor in force is the display's own blank one.
    bool m_pointerBlanked = false;
    YAppSettings m_values;
    QString m_configFile;
    YDMReceiver *m_receiver = nullptr;
    bool m_configModified = false;
    // The session manager asked the application to quit: nothing may wait on a question.
    bool m_sessionQuit = false;
    YDisplayConfig m_config;
    QImage m_backgroundImage;
    QImage m_scaledBackground;
    // What the scaled picture was made from: a new picture or size makes it stale.
    qint64 m_backgroundSerial = 0;
    qint64 m_scaledSerial = -1;
    QSize m_scaledSize;
    QPalette m_palette;
    QPoint m_mousePosition;
    QPoint m_menuPosition;
    YStickyMenu *m_stickyMenuWindow = nullptr;
    QLabel *m_infoWindow = nullptr;
    // The pointer move that follows a snapped drag: invalid when none is pending.
    QElapsedTimer m_pendingMoveTime;
    QPoint m_pendingMoveTarget;
    QTimer *m_delayedMoveTimer = nullptr;
    // The fetcher goes first, then the watcher stops its thread.
    YFSWatcher m_watcher;
    YDataFetcher m_fetcher;
    YWatchedSource m_backgroundSource{m_watcher,
                                      m_fetcher,
                                      YWatchedSource::Contents,
                                      QStringLiteral("background file"),
                                      QStringLiteral("background reference file"),
                                      QStringLiteral("Error fetching background reference: %1")};
};

#endif
