/*
 * Declares the colour cell of the picker's popup. It holds a colour, its name, which is also the
 * tooltip, and whether it is the selected cell.
 */
#ifndef COLORPICKERITEM_H
#define COLORPICKERITEM_H

#include <QColor>
#include <QFrame>
#include <QString>

// One named colour cell of the picker's popup grid.
class ColorPickerItem : public QFrame
{
    Q_OBJECT

public:
    ColorPickerItem(const QColor &colour, const QString &text, QWidget *parent = nullptr);

    QColor color() const { return m_colour; }
    QString text() const { return m_text; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

public slots:
    // An empty text also empties the tooltip.
    void setColor(const QColor &colour, const QString &text = QString());

signals:
    void selected();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    QString m_text;
    // Drawn as the grey ring. The item only ever sets it itself; clearing it is left to whoever
    // calls setSelected.
    bool m_selected = false;
};

#endif // COLORPICKERITEM_H
