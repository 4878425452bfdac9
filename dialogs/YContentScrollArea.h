#ifndef YCONTENTSCROLLAREA_H
#define YCONTENTSCROLLAREA_H

#include <QScrollArea>

// A frameless scroll area that asks for the whole size of its content, so
// that a window with room shows the content unscrolled and grows with it; it
// scrolls only when the window is held smaller, by its screen. It is never
// narrower than its content with a scroll bar beside it.
class YContentScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit YContentScrollArea(QWidget *parent = nullptr);

    // Takes the content over; it shows on the page behind, unfilled, as it
    // did outside.
    void setContent(QWidget *content);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#endif // YCONTENTSCROLLAREA_H
