#ifndef YDISPLAYCONTROL_H
#define YDISPLAYCONTROL_H

#include "CLog.h"
#include "YBackgroundConfig.h"
#include "YFontConfig.h"
#include "YStateHost.h"
#include "YWidgetConfig.h"

#include <QHash>
#include <QString>

class QGridLayout;
class QMenu;
class YMainWindow;
class YSizeGrip;
class YVirtualControl;

// One control of the display: a state widget per state of its
// configuration, exactly one of them current and shown. It relays the main
// window's key texts and YDM pairs to its state widgets and switches to the
// state whose trigger matched. Split by concern into
// YDisplayControl<Concern>.cpp files; YDisplayControl.cpp holds the
// construction and the host services.
class YDisplayControl : public YStateHost
{
    Q_OBJECT

public:
    YDisplayControl(const YBackgroundConfig &defaultBackground, const YFontConfig &defaultFont,
                    const YWidgetConfig &config, QWidget *parent);
    // The preview of one state, for the clock dialog: no triggers, no menu.
    YDisplayControl(const YBackgroundConfig &defaultBackground, const YStateConfig &state, QWidget *parent);
    ~YDisplayControl() override;

    const YWidgetConfig &config() const override { return m_config; }
    bool isEditMode() const override { return m_editMode; }
    const YBackgroundConfig &background() const { return m_background; }
    const YFontConfig &font() const { return m_font; }
    QString currentState() const { return m_currentState; }
    // The state widget of a name (the first state of that name), or null.
    YVirtualControl *stateControl(const QString &name) const { return m_states.value(name); }

    void changeState(const QString &name);
    bool modified();
    void resetModified();
    // The current state's widget while it is active, else null.
    YVirtualControl *currentStateControl() const;

    void renameState(const QString &name) override;
    void deleteState(const QString &name) override;
    void reInstantiateControl(const QString &name) override;
    void releaseParentKeyboard() override;
    void setPointerHiding(bool hide) override;
    void grabParentKeyboard() override;

    // Editing: edit mode (size grips, tooltip and cursor) and the name.
    void setEditMode(bool on);
    void setName(const QString &name);
    // Logs the display controls among the parent's children, bottom first.
    static void logWidgetStack(QWidget *parent, const char *label);

signals:
    void resizing(const YDisplayControl *me);
    void suicide(YDisplayControl *control);
    void rename(YDisplayControl *control);

public slots:
    void triggered(const QString &strStateName) override;
    void showState(const QString &strStateName) override;
    void customContextMenu(const QPoint &pos) override;
    void customMenuTriggered(QAction *pAction) override;
    void reloadStickyMenu() override;
    void setEditTooltip() override;
    bool addNewState();
    void deleteSelf();
    void renameSelf();
    void raiseOne();
    void lowerOne();
    void moveToTop();
    void moveToBottom();

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    YMainWindow *mainWindow() const;
    void createStates();
    void switchToDefaultState();
    // Whether the state at the index is the first of its name, the one that
    // has a widget.
    bool isFirstOfName(int index) const;
    // The widget of the state at the index; logs the internal error of the
    // operation when there is none.
    YVirtualControl *widgetOf(int index, const char *operation) const;
    void logDisplay(CLog::Level level, const QString &text) const;
    void logInterface(CLog::Level level, const QString &text) const;
    void addControlItems(QMenu *menu, QAction *before);
    // Restacks through the operation and marks the layout modified when the
    // order of the controls changed.
    template<typename Operation> void restack(Operation operation);

    YWidgetConfig m_config;
    YBackgroundConfig m_background;
    YFontConfig m_font;
    QString m_currentState;
    QHash<QString, YVirtualControl *> m_states;
    bool m_editMode = false;
    bool m_preview = false;
    bool m_modified = false;
    QGridLayout *m_gripLayout = nullptr;
    QList<YSizeGrip *> m_grips;
};

#endif
