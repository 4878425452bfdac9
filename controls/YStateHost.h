#ifndef YSTATEHOST_H
#define YSTATEHOST_H

#include "YDialogParent.h"

#include <QWidget>

class QAction;
class YWidgetConfig;

// What a state widget asks of the control that holds it. The display control
// derives from this class and implements every operation; state widgets
// connect themselves to its signals and slots when they are made under it.
// Derived classes must not declare keyTrigger or ydmTrigger again. As a
// YDialogParent it takes the bracket around its state widgets' dialogs.
class YStateHost : public QWidget, public YDialogParent
{
    Q_OBJECT

public:
    explicit YStateHost(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~YStateHost() override;

    // The control's configuration: its name (in every state-widget log line)
    // and its states (the blinker dialog offers their names).
    virtual const YWidgetConfig &config() const = 0;
    // True while the layout is unlocked.
    virtual bool isEditMode() const = 0;

    // Asks for a new name and renames the state and its widget.
    virtual void renameState(const QString &name) = 0;
    // Asks for confirmation and deletes the state; its widget goes later.
    virtual void deleteState(const QString &name) = 0;
    // Makes the widget of the state again from its (already updated) configuration.
    virtual void reInstantiateControl(const QString &name) = 0;

signals:
    // Relayed from the main window to every state widget of the control.
    void keyTrigger(const QString &strKey);
    void ydmTrigger(short nInput, short nValue);

public slots:
    // A state widget's trigger matched: make the named state current.
    virtual void triggered(const QString &strStateName) = 0;
    // A blinker step: show the named state without making it current (an
    // empty name hides every state that is not a blinker).
    virtual void showState(const QString &strStateName) = 0;
    virtual void customContextMenu(const QPoint &pos) = 0;
    // The control's own menu actions; it ignores the state widgets' actions.
    virtual void customMenuTriggered(QAction *pAction) = 0;
    virtual void reloadStickyMenu() = 0;
    virtual void setEditTooltip() = 0;
};

#endif
