#ifndef YCLOCKFACE_H
#define YCLOCKFACE_H

#include <QBrush>
#include <QPen>

class QPainter;
class QRect;
class QRectF;
class QTime;
class YClockConfig;
class YPartConfig;

// The two faces of the clock state, drawn from the clock's parts into the
// area inside the state's border: the analog face with dial, dots and hands,
// and the LED face with rings of LEDs around seven-segment digits.
class YClockFace
{
public:
    static void drawAnalog(QPainter *painter, const QRect &inner, const YClockConfig &clock, const QTime &time);
    static void drawLed(QPainter *painter, const QRect &inner, const YClockConfig &clock, const QTime &time);

    // A part is drawn when it is enabled and its background paints anything.
    static bool isVisible(const YPartConfig &part);
    // Whether the part is outlined with its border colour and width.
    static bool hasBorder(const YPartConfig &part);
    static QBrush brush(const YPartConfig &part);
    // The border pen, or a thin black line for a part without border.
    static QPen pen(const YPartConfig &part);
    // Sets the part's brush and pen on the painter.
    static void usePart(QPainter *painter, const YPartConfig &part);

private:
    // The dial fills the square when it is visible; returns whether it was drawn.
    static bool drawDial(QPainter *painter, const YPartConfig &dial, const QRectF &square);
};

#endif // YCLOCKFACE_H
