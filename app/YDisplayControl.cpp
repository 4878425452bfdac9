/*
 * Builds a display control from its configuration, with one state widget per distinct state name,
 * and shows the default state. A second constructor builds a preview of a single state with no
 * menu and no triggers. The host services pass keyboard and pointer requests to the main window,
 * which exists only for a non-preview control whose parent is a YMainWindow.
 */
#include "YDisplayControl.h"

#include "GLog.h"
#include "YMainWindow.h"
#include "YVirtualControl.h"

// An invalid background colour or an undefined font in the configuration means the caller's
// defaults are used.
YDisplayControl::YDisplayControl(const YBackgroundConfig &defaultBackground, const YFontConfig &defaultFont,
                                 const YWidgetConfig &config, QWidget *parent)
    : YStateHost(parent, Qt::SubWindow)
    , m_config(config)
    , m_background(config.background().color().isValid() ? config.background() : defaultBackground)
    , m_font(config.font().isDefined() ? config.font() : defaultFont)
{
    move(m_config.pos());
    setMinimumSize(50, 20);
    resize(m_config.size());
    setContextMenuPolicy(Qt::CustomContextMenu);

    connect(this, &QWidget::customContextMenuRequested, this, &YDisplayControl::customContextMenu);
    if (auto *window = qobject_cast<YMainWindow *>(parent)) {
        connect(window, &YMainWindow::keyTrigger, this, &YStateHost::keyTrigger);
        connect(window, &YMainWindow::ydmTrigger, this, &YStateHost::ydmTrigger);
    }
    createStates();
    switchToDefaultState();
    setMouseTracking(true);
}

YDisplayControl::YDisplayControl(const YBackgroundConfig &defaultBackground, const YStateConfig &state, QWidget *parent)
    : YStateHost(parent, Qt::SubWindow)
    , m_background(state.background().color().isValid() ? state.background() : defaultBackground)
    , m_preview(true)
{
    // The single state becomes the configuration's default, so switchToDefaultState shows it.
    m_config.setDefaultState(m_config.setState(state));
    setContextMenuPolicy(Qt::NoContextMenu);
    createStates();
    switchToDefaultState();
    setMouseTracking(true);
}

YDisplayControl::~YDisplayControl() = default;

void YDisplayControl::createStates()
{
    for (int i = 0; i < m_config.stateCount(); ++i) {
        const YStateConfig &state = m_config.state(i);
        // Later states with a repeated name get no widget of their own, because m_states is keyed
        // by name.
        if (isFirstOfName(i))
            m_states.insert(state.name(), YVirtualControl::createControl(m_background, m_font, state, this));
    }
}

void YDisplayControl::switchToDefaultState()
{
    const int index = m_config.defaultStateIndex();
    // This guards a configuration whose default index is past its states, for example one with no
    // states.
    if (index < m_config.stateCount())
        changeState(m_config.state(index).name());
}

YMainWindow *YDisplayControl::mainWindow() const
{
    // A preview always gets null, so the three host services below do nothing for it.
    return m_preview ? nullptr : qobject_cast<YMainWindow *>(parentWidget());
}

void YDisplayControl::releaseParentKeyboard()
{
    if (YMainWindow *window = mainWindow())
        window->freeKeyboard();
}

void YDisplayControl::setPointerHiding(bool hide)
{
    if (YMainWindow *window = mainWindow())
        window->setPointerHiding(hide);
}

void YDisplayControl::grabParentKeyboard()
{
    if (YMainWindow *window = mainWindow())
        window->holdKeyboard();
}

void YDisplayControl::logDisplay(CLog::Level level, const QString &text) const
{
    GLog::log(CLog::Display, level, text);
}
