/*
 * Draws the three-dot cell of the colour popup and turns a mouse click, or Return, Enter or Space,
 * into clicked. A sunken frame shadow marks the press: press or key-down sinks it, and release or
 * key-up raises it and emits. Arrow keys go to the parent popup, so focus on this cell does not
 * stop grid navigation.
 */
#include "ColorPickerButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool isActivation(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

} // namespace

ColorPickerButton::ColorPickerButton(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel);
    // Same fixed size as a colour cell, so the popup's grid stays even. The frame is inset 2
    // pixels on each side.
    setFixedSize(24, 21);
    setFrameRect(QRect(2, 2, 20, 17));
}

void ColorPickerButton::mousePressEvent(QMouseEvent *)
{
    setFrameShadow(QFrame::Sunken);
    update();
}

void ColorPickerButton::mouseReleaseEvent(QMouseEvent *)
{
    setFrameShadow(QFrame::Raised);
    // repaint draws the raised frame at once, before the handlers of clicked run.
    repaint();
    emit clicked();
}

void ColorPickerButton::mouseMoveEvent(QMouseEvent *)
{
    setFocus();
    update();
}

// The arrows navigate the grid, so the popup gets them.
void ColorPickerButton::keyPressEvent(QKeyEvent *event)
{
    if (isArrow(event->key())) {
        QApplication::sendEvent(parentWidget(), event);
    } else if (isActivation(event->key())) {
        setFrameShadow(QFrame::Sunken);
        update();
    } else {
        QFrame::keyPressEvent(event);
    }
}

void ColorPickerButton::keyReleaseEvent(QKeyEvent *event)
{
    if (isArrow(event->key())) {
        QApplication::sendEvent(parentWidget(), event);
    } else if (isActivation(event->key())) {
        setFrameShadow(QFrame::Raised);
        repaint();
        emit clicked();
    } else {
        QFrame::keyReleaseEvent(event);
    }
}

void ColorPickerButton::focusInEvent(QFocusEvent *event)
{
    // Gaining or losing focus always raises the frame, so a press that ends elsewhere does not
    // leave it sunken.
    setFrameShadow(QFrame::Raised);
    update();
    QFrame::focusInEvent(event);
}

void ColorPickerButton::focusOutEvent(QFocusEvent *event)
{
    setFrameShadow(QFrame::Raised);
    update();
    QFrame::focusOutEvent(event);
}

void ColorPickerButton::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The inside of the frame is filled with the button colour before the dots are drawn.
    painter.fillRect(contentsRect(), palette().button());

    const QRect r = rect();
    // A sunken frame moves the dots down and right by one pixel. At 24 × 21 the centre is (11,
    // 10), so the dots sit at x 7, 11 and 15, or at 8, 12 and 16 when pressed.
    const int shift = frameShadow() == QFrame::Sunken ? 1 : 0;
    const int x = r.center().x() + shift;
    const int y = r.center().y() + shift;
    painter.setPen(QPen(palette().buttonText(), 1));
    for (int dx : {-4, 0, 4})
        painter.drawRect(x + dx, y, 1, 1);

    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 0));
        // The focus mark is a one-pixel black outline around the whole widget.
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
}
