#ifndef YVIRTUALCONTROL_H
#define YVIRTUALCONTROL_H

#include "CLog.h"
#include "YBackgroundConfig.h"
#include "YDataFetcher.h"
#include "YFSWatcher.h"
#include "YStateConfig.h"
#include "YWatchedSource.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class QPainter;
class QPaintEvent;
class YFontConfig;
class YStateHost;

// The base of every state widget: one per state of a display control, all of
// the control's size and stacked in it, only the active one shown. It keeps
// its own copy of the state's configuration, reacts to key and YDM triggers,
// paints the state's background, watches and fetches the files the state
// shows, and builds the state's part of the context menu. Kinds derive from
// it and extend the virtual operations, passing on what they do not handle.
class YVirtualControl : public QWidget
{
    Q_OBJECT

public:
    // The ids carried as unsigned-int data by the state menu actions.
    enum MenuProperty {
        DeleteState = 2,
        RenameState = 3,
        ChangeTrigger = 4,
        ChangeStartTrigger = 5,
        ChangeBackground = 6,
        ChangeStartedBackground = 7,
        ChangeFont = 8,
        ChangeStartedFont = 9,
        ChangeText = 10,
        ChangeFormat = 11,
        ChangeStartedFormat = 12,
        ChangeClockLayout = 13,
        ChangeTimerData = 14,
        ChangeVUMeter = 15,
        ChangeBlinker = 16,
        ChangeVideo = 17
    };
    Q_ENUM(MenuProperty)

    // The control's default background is used where the state has no colour
    // of its own. parent may be null: the widget then works alone and names
    // its control "<unknown>".
    YVirtualControl(const YBackgroundConfig &defaultBackground, const YStateConfig &state, YStateHost *parent);
    ~YVirtualControl() override;

    // The state widget of the kind the configuration asks for, a child of
    // parent and connected to it, not yet shown.
    static YVirtualControl *createControl(const YBackgroundConfig &defaultBackground, const YFontConfig &defaultFont,
                                          const YStateConfig &state, YStateHost *parent);

    // True when the colour is valid, or there is a picture, or a border with
    // a valid colour and a width.
    static bool hasBackground(const YBackgroundConfig &background);

    // The widget's own copy; the dialogs edit it, the display control reads it back.
    YStateConfig &stateConfig() { return m_state; }
    const YStateConfig &stateConfig() const { return m_state; }
    YStateHost *host() const;
    // The control's name, or "<unknown>" without a host.
    QString controlName() const;
    const QString &stateName() const { return m_state.name(); }
    // "Widget \"<control>\", state \"<state>\": ", the start of most log lines.
    QString logPrefix() const;
    // The host's edit mode; false without a host.
    bool isEditMode() const;
    const YBackgroundConfig &defaultBackground() const { return m_defaultBackground; }
    const YBackgroundConfig &currentBackground() const { return m_currentBackground; }

    virtual bool isModified() const;
    virtual void clearModified();
    virtual bool isActive() const;
    // Shows the state at the control's size or hides it; nothing when it is
    // already so. reset is for the kinds that restart on a switch.
    virtual void setActive(bool show, bool reset);
    // The area inside the border.
    virtual QRect innerRect() const;
    // Fits child widgets to the inner rectangle; nothing in the base.
    virtual void updateLayout();
    // Recomposes the background from the state's and the default one.
    virtual void updateBackground(bool force);
    // The host's edit mode changed. A state looks different while editing (a
    // frame, a transparent colour that still takes the mouse), and an opaque
    // one is not repainted with its control: it repaints itself.
    virtual void editModeChanged();
    // Brings the displayed picture up to date with the loaded one.
    virtual void scaleBackground();
    virtual void paintBackground(QPainter *painter, QPaintEvent *event);
    // Open the trigger and background dialogs on the given values.
    virtual void changeTrigger(YTriggerConfig &trigger);
    virtual void changeBackground(YBackgroundConfig &background);
    // Paints the background while active; kinds paint their content after it.
    virtual void paintState(QPainter *painter, QPaintEvent *event);
    // Adds "Rename state", "Delete state", the trigger and the background items.
    virtual void addMenuItems(QMenu *menu, bool canDelete);

signals:
    void triggered(const QString &strName);
    void showState(const QString &strName);
    void triggerChanged();
    void menuModified();

public slots:
    // Handles a state menu action; false when it was not one of this state's.
    virtual bool customMenuTriggered(QAction *pAction);
    virtual void keyTrigger(const QString &strKey);
    virtual void ydmTrigger(short nInput, short nValue);

protected:
    void paintEvent(QPaintEvent *event) override;

    void setModified() { m_modified = true; }
    YFSWatcher &watcher() { return m_watcher; }
    YDataFetcher &fetcher() { return m_fetcher; }
    // Logs under the category and level with the state's prefix in front.
    void logState(CLog::Type type, CLog::Level level, const QString &message) const;
    // True with a host; else logs "No parent widget for state ..." (Interface, Warn).
    bool checkHost() const;

    // Appends an action carrying the property id as its data.
    QAction *addMenuAction(QMenu *menu, const QString &text, MenuProperty property);
    // The menu's action with that property id, or null.
    static QAction *findMenuAction(QMenu *menu, MenuProperty property);
    // A trigger item's text ("Change &trigger (%1, %2, %3)" and its kin) with
    // the key text's "&" doubled so that it shows as written; a trigger with
    // neither a key nor a YDM input takes the text for none.
    static QString triggerItemText(const QString &format, const QString &none, const YTriggerConfig &trigger);
    // The property id of a state menu action; false unless its data is an unsigned int.
    static bool menuProperty(const QAction *action, uint *property);

    // Takes the background as the current one: its picture sources, the
    // palette and a repaint.
    void applyBackground(const YBackgroundConfig &background);
    // Whether the state is marked opaque over an opaque background, so that
    // its repaints leave what lies beneath alone; true in the base. False for
    // kinds that paint nothing of their own (a blinker) or that hold native
    // windows (a video).
    virtual bool mayBeOpaque() const;

private:
    void clearBackgroundPicture();
    void updateOpacity();
    // The current background's colour into the palette, as the edit mode
    // wants it, and a repaint.
    void applyColour();

    YStateConfig m_state;
    bool m_active = false;
    bool m_modified = false;
    YBackgroundConfig m_defaultBackground;
    YBackgroundConfig m_currentBackground;
    QImage m_loadedPicture;
    QImage m_displayedPicture;
    QPointer<YStateHost> m_host;
    // The fetcher goes first, then the watcher stops its thread.
    YFSWatcher m_watcher;
    YDataFetcher m_fetcher;
    YWatchedSource m_backgroundSource;
};

#endif
