/*
 * Carries out the control's editing commands: edit mode with four corner size grips; adding,
 * renaming and deleting states; asking to rename or delete the control itself; and moving it in
 * the stacking order among its sibling controls. Changes to the configuration set m_modified, and
 * the state operations refresh the sticky menu afterwards. Dialogs are opened through the prompter
 * inside a YDialogBracket scope that ends right after the dialog. Restacking goes through restack,
 * which compares the sibling controls' order before and after and marks only a real change.
 */
#include "YDisplayControl.h"

#include "GLog.h"
#include "YDialogBracket.h"
#include "YMainWindow.h"
#include "YPrompter.h"
#include "YSizeGrip.h"
#include "YStateDefaults.h"
#include "YVirtualControl.h"
#include "YWidgetStack.h"

#include <QGridLayout>
#include <QMessageBox>

// The editing operations: edit mode, the state list and the control's name
// and place in the stack. The context menu is in YDisplayControlMenu.cpp,
// dragging in YDisplayControlDrag.cpp.

void YDisplayControl::logInterface(CLog::Level level, const QString &text) const
{
    GLog::log(CLog::Interface, level, text);
}

void YDisplayControl::setEditMode(bool on)
{
    m_editMode = on;
    for (YVirtualControl *state : qAsConst(m_states))
        state->editModeChanged();
    if (on) {
        // Grips are made once; a second call with on set keeps them and only refreshes the tooltip
        // and cursor.
        if (m_grips.isEmpty()) {
            // A widget holds only one layout, so any existing one is deleted before the grid is
            // created on this widget.
            delete layout();
            m_gripLayout = new QGridLayout(this);
            m_gripLayout->setContentsMargins(0, 0, 0, 0);
            const Qt::Alignment corners[] = {Qt::AlignLeft | Qt::AlignTop, Qt::AlignRight | Qt::AlignTop,
                                             Qt::AlignLeft | Qt::AlignBottom, Qt::AlignRight | Qt::AlignBottom};
            for (int i = 0; i < 4; ++i) {
                auto *grip = new YSizeGrip(this);
                // i / 2 is the row and i % 2 the column: i = 2 gives row 1, column 0, the
                // bottom-left corner.
                m_gripLayout->addWidget(grip, i / 2, i % 2, corners[i]);
                grip->show();
                if (YMainWindow *window = mainWindow())
                    connect(grip, &YSizeGrip::resizeFinished, window, &YMainWindow::hideSize);
                m_grips << grip;
            }
        }
        setEditTooltip();
        setCursor(Qt::OpenHandCursor);
        return;
    }
    if (!m_grips.isEmpty()) {
        for (YSizeGrip *grip : qAsConst(m_grips)) {
            // Connections to the main window are cut before the grips go, so no late
            // resizeFinished reaches it.
            disconnect(grip, &YSizeGrip::resizeFinished, nullptr, nullptr);
            grip->hide();
        }
        delete m_gripLayout;
        m_gripLayout = nullptr;
        for (YSizeGrip *grip : qAsConst(m_grips))
            grip->deleteLater();
        m_grips.clear();
    }
    setToolTip(QString());
    setCursor(Qt::ArrowCursor);
}

bool YDisplayControl::addNewState()
{
    bool ok = false;
    QString kindName;
    {
        YDialogBracket bracket(this);
        kindName = YPrompter::instance()->getItem(this, tr("Select state type", "Select state type dialog"),
                                                  tr("Type:", "Select state type dialog"), YStateDefaults::kindNames(),
                                                  0, false, &ok);
    }
    if (!ok)
        return false;

    const int kind = YStateDefaults::kindOf(kindName);
    // The state is added, which gives it a name, before the kind is checked; an unknown kind
    // (kindOf below 0) removes it again by that name.
    YStateConfig &state = m_config.addState(QString());
    const QString name = state.name();
    if (kind < 0) {
        m_config.removeState(m_config.indexOfState(name));
        logInterface(CLog::Warn, QStringLiteral("Widget \"%1\": unknown state type \"%2\" - state add cancelled")
                                     .arg(m_config.name(), kindName));
        return false;
    }
    logInterface(
        CLog::Info,
        QStringLiteral("Widget \"%1\": add new state \"%2\" of type \"%3\"").arg(m_config.name(), name, kindName));
    m_modified = true;
    YStateDefaults::apply(state, kind, width(), m_background.color(), m_font);
    // The index is looked up again by name after apply, and the first state of a control becomes
    // its default.
    const int index = m_config.indexOfState(name);
    if (m_config.stateCount() == 1)
        m_config.setDefaultState(index);

    YVirtualControl *widget = YVirtualControl::createControl(m_background, m_font, m_config.state(index), this);
    m_states.insert(name, widget);
    if (m_editMode)
        widget->lower();
    // A state with a blinker is added but not made current.
    if (!m_config.state(index).hasBlinker())
        changeState(name);
    reloadStickyMenu();
    return true;
}

void YDisplayControl::renameState(const QString &name)
{
    const int index = m_config.indexOfState(name);
    // The configuration and the widget map must agree on the name; if either is missing, an
    // internal error is logged and nothing changes.
    if (index < 0) {
        logInterface(CLog::Error, QStringLiteral("Widget \"%1\": renameState() internal error: unknown state \"%2\"")
                                      .arg(m_config.name(), name));
        return;
    }
    YVirtualControl *widget = m_states.value(name);
    if (!widget) {
        logInterface(CLog::Error,
                     QStringLiteral("Widget \"%1\": renameState() internal error: no widget for state \"%2\"")
                         .arg(m_config.name(), name));
        return;
    }
    bool ok = false;
    QString newName;
    {
        YDialogBracket bracket(this);
        newName = YPrompter::instance()->getText(this, tr("Rename state", "State rename dialog"),
                                                 tr("Name:", "State rename dialog"), QLineEdit::Normal, name, &ok);
    }
    if (!ok)
        return;
    if (newName == name) {
        logInterface(CLog::Info, QStringLiteral("Widget \"%1\": state \"%2\" not renamed").arg(m_config.name(), name));
        return;
    }
    // An empty name, or one another state already has, is refused, so names stay unique and each
    // keeps its widget.
    if (newName.isEmpty() || m_config.indexOfState(newName) >= 0) {
        {
            YDialogBracket bracket(this);
            YPrompter::instance()->critical(
                this, tr("Invalid name", "State non-unique name error dialog"),
                tr("The name must be unique and not empty", "State non-unique name error dialog"));
        }
        logInterface(CLog::Warn,
                     QStringLiteral("Widget \"%1\": error renaming state \"%2\" to \"%3\": empty or duplicate name")
                         .arg(m_config.name(), name, newName));
        return;
    }
    logInterface(CLog::Info,
                 QStringLiteral("Widget \"%1\": state \"%2\" renamed to \"%3\"").arg(m_config.name(), name, newName));
    // The default index is read before the name changes and set again after, so the same state
    // stays the default under its new name.
    const int defaultIndex = m_config.defaultStateIndex();
    if (m_currentState == name)
        m_currentState = newName;
    m_config.state(index).setName(newName);
    m_config.setDefaultState(defaultIndex);
    // The same widget is re-keyed under the new name instead of being recreated.
    m_states.remove(name);
    m_states.insert(newName, widget);
    widget->stateConfig().setName(newName);
    m_modified = true;
    setEditTooltip();
    reloadStickyMenu();
}

void YDisplayControl::deleteState(const QString &name)
{
    const int index = m_config.indexOfState(name);
    // A control always keeps at least one state: with one left, or with an unknown name, nothing
    // is asked or done.
    if (index < 0 || m_config.stateCount() < 2)
        return;
    QMessageBox::StandardButton answer;
    {
        YDialogBracket bracket(this);
        answer = YPrompter::instance()->question(
            this, tr("Delete state \"%1\"", "State deletion confirmation dialog").arg(name),
            tr("Are you sure that you want to delete this state?", "State deletion confirmation dialog"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    }
    if (answer != QMessageBox::Yes)
        return;
    // The current state is first switched to the next one, or to the previous one when it is last;
    // of three states, deleting the current index 2 shows index 1.
    if (m_currentState == name)
        changeState(m_config.state(index + 1 < m_config.stateCount() ? index + 1 : index - 1).name());

    if (YVirtualControl *widget = m_states.take(name)) {
        widget->hide();
        widget->deleteLater();
    } else {
        logDisplay(CLog::Error, QStringLiteral("Widget \"%1\": deleteState() internal error: unknown state \"%2\"")
                                    .arg(m_config.name(), name));
    }
    logInterface(CLog::Info, QStringLiteral("Widget \"%1\": state \"%2\" deleted").arg(m_config.name(), name));
    // This is checked before removeState, since the name can no longer be compared afterwards.
    const bool wasDefault = m_config.defaultState() == name;
    m_config.removeState(index);
    if (wasDefault)
        m_config.setDefaultState(m_config.defaultStateIndex());
    m_modified = true;
    setEditTooltip();
    reloadStickyMenu();
}

void YDisplayControl::renameSelf()
{
    logInterface(CLog::Info, QStringLiteral("Widget \"%1\": rename self").arg(m_config.name()));
    // Only emits rename; the name changes only when setName is called.
    emit rename(this);
}

void YDisplayControl::setName(const QString &name)
{
    if (name == m_config.name())
        return;
    m_config.setName(name);
    setEditTooltip();
    m_modified = true;
}

void YDisplayControl::deleteSelf()
{
    QMessageBox::StandardButton answer;
    {
        YDialogBracket bracket(this);
        answer = YPrompter::instance()->question(
            this, tr("Delete \"%1\"", "Control deletion confirmation dialog").arg(m_config.name()),
            tr("Are you sure that you want to delete this control?", "Control deletion confirmation dialog"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    }
    if (answer != QMessageBox::Yes)
        return;
    logInterface(CLog::Info, QStringLiteral("Widget \"%1\": delete self").arg(m_config.name()));
    // Emits suicide only after a Yes; the control does not remove itself here.
    emit suicide(this);
}

namespace {
// Only YDisplayControl children count, in Qt's child order, which is the stacking order from
// bottom to top.
QList<YDisplayControl *> controlsOf(QWidget *parent)
{
    QList<YDisplayControl *> controls;
    if (parent) {
        for (QObject *child : parent->children()) {
            if (auto *control = qobject_cast<YDisplayControl *>(child))
                controls << control;
        }
    }
    return controls;
}
}

void YDisplayControl::logWidgetStack(QWidget *parent, const char *label)
{
    QStringList names;
    for (YDisplayControl *control : controlsOf(parent))
        names << control->config().name();
    for (const QString &line : YWidgetStack::logLines(QLatin1String(label), names))
        GLog::log(CLog::Display, CLog::Info, line);
}

template<typename Operation> void YDisplayControl::restack(Operation operation)
{
    const QList<YDisplayControl *> before = controlsOf(parentWidget());
    operation(before);
    // The order is compared with the one before, so an operation that moves nothing, such as
    // raising the top control, marks nothing.
    if (controlsOf(parentWidget()) != before) {
        m_modified = true;
        reloadStickyMenu();
    }
}

void YDisplayControl::raiseOne()
{
    restack([this](const QList<YDisplayControl *> &controls) {
        logWidgetStack(parentWidget(), "before");
        const int index = controls.indexOf(this);
        // Calling stackUnder on the control two above places this one just above its upper
        // neighbour: in A, B, C, D with this at B, stackUnder(D) gives A, C, B, D. With fewer than
        // two above, raise does the same or nothing.
        if (index + 2 < controls.size()) {
            YDisplayControl *above = controls.at(index + 2);
            logInterface(CLog::Info, QStringLiteral("Widget \"%1\": Z-Order raised below \"%2\"")
                                         .arg(m_config.name(), above->config().name()));
            stackUnder(above);
        } else {
            logInterface(CLog::Info, QStringLiteral("Widget \"%1\": Z-Order raised to top").arg(m_config.name()));
            raise();
        }
        logWidgetStack(parentWidget(), "after");
    });
}

void YDisplayControl::lowerOne()
{
    restack([this](const QList<YDisplayControl *> &controls) {
        logWidgetStack(parentWidget(), "before");
        const int index = controls.indexOf(this);
        // Going under the neighbour below swaps the two: in A, B, C, D with this at C,
        // stackUnder(B) gives A, C, B, D. At the bottom, lower changes nothing.
        if (index > 0) {
            YDisplayControl *below = controls.at(index - 1);
            logInterface(CLog::Info, QStringLiteral("Widget \"%1\": Z-Order lowered below \"%2\"")
                                         .arg(m_config.name(), below->config().name()));
            stackUnder(below);
        } else {
            logInterface(CLog::Info, QStringLiteral("Widget \"%1\": Z-Order lowered to bottom").arg(m_config.name()));
            lower();
        }
        logWidgetStack(parentWidget(), "after");
    });
}

void YDisplayControl::moveToTop()
{
    // Children that are not display controls are not compared, so a move among them alone does not
    // count as a change.
    restack([this](const QList<YDisplayControl *> &) { raise(); });
}

void YDisplayControl::moveToBottom()
{
    restack([this](const QList<YDisplayControl *> &) { lower(); });
}
