#ifndef YDIGITSEGMENTS_H
#define YDIGITSEGMENTS_H

#include <QList>
#include <QPolygon>

class QRect;

// Seven-segment digits in a cell of 180 x 300 units, y downwards.

// Builds the seven segment polygons once for the process.
void initDigitSegments();

// New copies of the segment polygons of digit n mod 10; a negative n gives an
// empty list. When cell is given its size becomes the digit cell's. The caller
// deletes the polygons.
QList<QPolygon *> digitSegments(int n, QRect *cell = nullptr);

#endif // YDIGITSEGMENTS_H
