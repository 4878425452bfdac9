/*
 * A checkable push button that shows the current colour as an icon and its name as text, and pops
 * up a ColorPickerPopup grid while checked. Checking the button places and shows the popup. The
 * popup's selected signal sets the colour, and its hid signal unchecks the button and takes focus
 * back. insertColor and setCurrentColor mark the icon dirty, and the next paint redraws it.
 */
#include "YColorPicker.h"

#include "ColorPickerItem.h"
#include "ColorPickerPopup.h"

#include <QPainter>
#include <QScreen>
#include <QStyle>

YColorPicker::YColorPicker(QWidget *parent, int columns, bool enableColorDialog)
    : QPushButton(parent)
    , m_colorDialog(enableColorDialog)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setAutoDefault(false);
    setAutoFillBackground(true);
    setCheckable(true);
    // Matches the default current colour, black, until a colour is inserted.
    setText(tr("Black"));

    m_popup = new ColorPickerPopup(columns, enableColorDialog, this);
    connect(m_popup, &ColorPickerPopup::selected, this, &YColorPicker::setCurrentColor);
    connect(m_popup, &ColorPickerPopup::hid, this, &YColorPicker::popupClosed);
    connect(this, &YColorPicker::toggled, this, &YColorPicker::buttonPressed);
}

void YColorPicker::insertColor(const QColor &colour, const QString &text, int index)
{
    m_popup->insertColor(colour, text, index);
    // Only the first colour inserted becomes current, without emitting colorChanged; later inserts
    // leave the current colour alone.
    if (!m_firstInserted) {
        m_firstInserted = true;
        m_current = colour;
        m_dirty = true;
        setText(text);
    }
}

void YColorPicker::standardColors()
{
    insertColor(Qt::black, tr("Black"));
    insertColor(Qt::white, tr("White"));
    insertColor(Qt::red, tr("Red"));
    insertColor(Qt::darkRed, tr("Dark red"));
    insertColor(Qt::green, tr("Green"));
    insertColor(Qt::darkGreen, tr("Dark green"));
    insertColor(Qt::blue, tr("Blue"));
    insertColor(Qt::darkBlue, tr("Dark blue"));
    insertColor(Qt::cyan, tr("Cyan"));
    insertColor(Qt::darkCyan, tr("Dark cyan"));
    insertColor(Qt::magenta, tr("Magenta"));
    insertColor(Qt::darkMagenta, tr("Dark magenta"));
    insertColor(Qt::yellow, tr("Yellow"));
    insertColor(Qt::darkYellow, tr("Dark yellow"));
    insertColor(Qt::gray, tr("Gray"));
    insertColor(Qt::darkGray, tr("Dark gray"));
    insertColor(Qt::lightGray, tr("Light gray"));
}

void YColorPicker::setCurrentColor(const QColor &colour)
{
    // Re-choosing the current colour or passing an invalid one does nothing and emits nothing.
    if (colour == m_current || !colour.isValid())
        return;

    ColorPickerItem *item = m_popup->find(colour);
    if (!item) {
        // A colour absent from the grid is added as "Custom" and looked up again, so item is set
        // below.
        insertColor(colour, tr("Custom"));
        item = m_popup->find(colour);
    }

    m_current = colour;
    setText(item->text());
    m_dirty = true;
    m_popup->hide();
    repaint();
    item->setSelected(true);
    emit colorChanged(colour);
}

// Opens the popup below the button, kept inside the desktop.
void YColorPicker::buttonPressed(bool toggled)
{
    if (!toggled)
        return;

    // Each edge is clamped to the virtual desktop. Example: a 200-pixel popup below a button at x
    // 1800 on a 1920-wide desktop moves to x 1720.
    const QRect desktop = screen()->virtualGeometry();
    QPoint position = mapToGlobal(rect().bottomLeft());
    if (position.x() < desktop.left())
        position.setX(desktop.left());
    if (position.y() < desktop.top())
        position.setY(desktop.top());
    const QSize hint = m_popup->sizeHint();
    if (position.x() + hint.width() > desktop.width())
        position.setX(desktop.width() - hint.width());
    if (position.y() + hint.height() > desktop.bottom())
        position.setY(desktop.bottom() - hint.height());

    m_popup->move(position);
    // The current colour is shown selected each time the popup opens.
    if (ColorPickerItem *item = m_popup->find(m_current))
        item->setSelected(true);
    clearFocus();
    update();
    m_popup->setFocus();
    m_popup->show();
}

void YColorPicker::popupClosed()
{
    setChecked(false);
    setFocus();
}

void YColorPicker::paintEvent(QPaintEvent *event)
{
    // The icon is rebuilt only after the colour changed. At a small-icon size of 16, the swatch is
    // drawn at 2,2 with a side of 11 and a gray outline, on the button's own colour.
    if (m_dirty) {
        const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        QPixmap pixmap(size, size);
        pixmap.fill(palette().button().color());
        QPainter painter(&pixmap);
        painter.setPen(Qt::gray);
        painter.setBrush(m_current);
        painter.drawRect(2, 2, size - 5, size - 5);
        painter.end();
        setIcon(QIcon(pixmap));
        m_dirty = false;
    }
    QPushButton::paintEvent(event);
}
