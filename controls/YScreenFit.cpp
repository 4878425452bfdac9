#include "YScreenFit.h"

#include <QEvent>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The start of a span of the given length moved into [first, last]; a span
// longer than the room starts at its first place.
int within(int start, int length, int first, int last)
{
    return qMax(first, qMin(start, last - length + 1));
}

} // namespace

void YScreenFit::keep(QWidget *window)
{
    if (window && !window->findChild<YScreenFit *>(QString(), Qt::FindDirectChildrenOnly))
        new YScreenFit(window);
}

YScreenFit::YScreenFit(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
    if (window->isVisible())
        schedule();
}

int YScreenFit::titleWidth(const QWidget *window)
{
    if (!window || window->windowTitle().isEmpty())
        return 0;
    // Window managers draw titles bold, or at most in the application's
    // font; the allowance holds the frame's buttons (menu, minimise,
    // maximise, close) and their padding.
    QFont font = window->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(window->windowTitle()) + 8 * metrics.height();
}

bool YScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Before the window's own show handling, which sizes a message box
        // and would place the dialog with a guessed frame.
        fitTitle();
        m_centring = true;
        m_shown.start();
        centre();
        schedule();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        // The window's layout answers a request after this filter; the
        // window manager's frame arrives with a later move.
        schedule();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void YScreenFit::fitTitle()
{
    QWidget *window = m_window;
    QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        return;
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const int width = qMin(titleWidth(window), screen->availableGeometry().width() - frame.left() - frame.right());
    auto *box = qobject_cast<QMessageBox *>(window);
    auto *grid = box ? qobject_cast<QGridLayout *>(box->layout()) : nullptr;
    if (grid) {
        if (!m_titleSpacer) {
            m_titleSpacer = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
            grid->addItem(m_titleSpacer, grid->rowCount(), 0, 1, grid->columnCount());
        } else {
            m_titleSpacer->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
            grid->invalidate();
        }
    } else if (window->minimumWidth() < width) {
        window->setMinimumWidth(width);
    }
}

// How long after its show a window's moves come from the window manager.
static const int SettleMs = 1000;

void YScreenFit::centre()
{
    QWidget *window = m_window;
    const QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QRect over;
    if (parent && parent->isVisible())
        over = parent->frameGeometry();
    else if (window->screen())
        over = window->screen()->availableGeometry();
    if (over.isEmpty())
        return;
    m_centredFrame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QRect framed = window->frameGeometry();
    // move() places the frame's corner.
    const QPoint place(over.x() + (over.width() - framed.width()) / 2,
                       over.y() + (over.height() - framed.height()) / 2);
    if (place != framed.topLeft())
        window->move(place);
}

void YScreenFit::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, &YScreenFit::fit);
}

void YScreenFit::fit()
{
    m_scheduled = false;
    QWidget *window = m_window;
    if (!window || !window->isVisible())
        return;
    QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QSize room = area.size().shrunkBy(frame).expandedTo(QSize(1, 1));

    // Content that grew takes the room it asks for, as far as there is room.
    const QSize hint = window->sizeHint();
    QSize size = window->size();
    if (m_hint.isValid() && hint.isValid()) {
        if (hint.width() > m_hint.width())
            size.setWidth(qMax(size.width(), hint.width()));
        if (hint.height() > m_hint.height())
            size.setHeight(qMax(size.height(), hint.height()));
    }
    m_hint = hint;
    size = size.boundedTo(room).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);

    if (m_centring || frame != m_centredFrame || (m_shown.isValid() && m_shown.elapsed() < SettleMs))
        centre();
    m_centring = false;

    const QRect framed = window->frameGeometry();
    const QPoint place(within(framed.x(), framed.width(), area.left(), area.right()),
                       within(framed.y(), framed.height(), area.top(), area.bottom()));
    if (place != framed.topLeft())
        window->move(place);
}
