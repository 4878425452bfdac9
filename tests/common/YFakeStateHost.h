#ifndef YFAKESTATEHOST_H
#define YFAKESTATEHOST_H

#include "YStateHost.h"
#include "YWidgetConfig.h"

#include <QStringList>
#include <functional>

// A display control for tests: it holds a control configuration and an edit
// mode flag, and records every call a state widget makes, in order, as text:
// "triggered(A)", "showState()", "renameState(A)", "deleteState(A)",
// "reInstantiateControl(A)", "releaseParentKeyboard()", "setPointerHiding(false)",
// "grabParentKeyboard()", "customContextMenu(3, 4)", "customMenuTriggered(<data>)",
// "reloadStickyMenu()", "setEditTooltip()". It switches nothing by itself;
// onCall runs after each record for tests that want to react.
class YFakeStateHost : public YStateHost
{
    Q_OBJECT

public:
    explicit YFakeStateHost(const YWidgetConfig &config = YWidgetConfig(QStringLiteral("Control")),
                            QWidget *parent = nullptr);

    const YWidgetConfig &config() const override { return m_config; }
    YWidgetConfig &widgetConfig() { return m_config; }
    bool isEditMode() const override { return m_editMode; }
    void setEditMode(bool editMode) { m_editMode = editMode; }

    void renameState(const QString &name) override;
    void deleteState(const QString &name) override;
    void reInstantiateControl(const QString &name) override;
    void releaseParentKeyboard() override;
    void setPointerHiding(bool hide) override;
    void grabParentKeyboard() override;

    // The calls recorded since the last take, then forgotten.
    QStringList takeCalls();

    QStringList calls;
    std::function<void(const QString &call)> onCall;

public slots:
    void triggered(const QString &strStateName) override;
    void showState(const QString &strStateName) override;
    void customContextMenu(const QPoint &pos) override;
    void customMenuTriggered(QAction *pAction) override;
    void reloadStickyMenu() override;
    void setEditTooltip() override;

private:
    void record(const QString &call);

    YWidgetConfig m_config;
    bool m_editMode = false;
};

#endif
