#ifndef YPAINTCOUNTER_H
#define YPAINTCOUNTER_H

#include <QEvent>
#include <QObject>

// Counts the paint events a widget receives, once installed as its event filter.
class YPaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

#endif
