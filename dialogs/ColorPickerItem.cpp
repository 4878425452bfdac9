/*
 * Draws one colour cell and reports a click on it through selected. A grey ring marks the selected
 * cell, a black-bordered swatch shows the colour, and a black outer line marks focus. The popup
 * clears the selection of the other cells.
 */
#include "ColorPickerItem.h"

#include <QPainter>

ColorPickerItem::ColorPickerItem(const QColor &colour, const QString &text, QWidget *parent)
    : QFrame(parent)
    , m_colour(colour)
    , m_text(text)
{
    setToolTip(m_text);
    // Every cell is 24 × 21, so the popup's grid stays even.
    setFixedSize(24, 21);
}

void ColorPickerItem::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void ColorPickerItem::setColor(const QColor &colour, const QString &text)
{
    m_colour = colour;
    m_text = text;
    setToolTip(m_text);
    update();
}

// Pressing and moving over a cell both make it the focused one.
void ColorPickerItem::mousePressEvent(QMouseEvent *)
{
    setFocus();
    update();
}

void ColorPickerItem::mouseMoveEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void ColorPickerItem::mouseReleaseEvent(QMouseEvent *)
{
    // The cell marks itself selected and emits selected. The popup then clears the other cells.
    m_selected = true;
    emit selected();
}

void ColorPickerItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (m_selected) {
        painter.setPen(QPen(Qt::gray, 0));
        painter.drawRect(1, 1, w - 3, h - 3);
    }
    painter.setPen(QPen(Qt::black, 0));
    // At 24 × 21 the swatch border spans 17 × 14 from (3, 3), and the colour fills 16 × 13 from
    // (4, 4).
    painter.drawRect(3, 3, w - 7, h - 7);
    painter.fillRect(4, 4, w - 8, h - 8, m_colour);
    if (hasFocus())
        painter.drawRect(0, 0, w - 1, h - 1);
}
