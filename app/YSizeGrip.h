#ifndef YSIZEGRIP_H
#define YSIZEGRIP_H

#include <QSizeGrip>

// A corner grip of a control in edit mode; it reports the end of a resize
// and lets the release travel on to the control and the main window.
class YSizeGrip : public QSizeGrip
{
    Q_OBJECT

public:
    explicit YSizeGrip(QWidget *parent);

signals:
    void resizeFinished();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

#endif
