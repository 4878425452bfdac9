#ifndef COLORPICKERPOPUP_H
#define COLORPICKERPOPUP_H

#include <QColor>
#include <QFrame>
#include <QList>
#include <QMap>
#include <QPointer>

class ColorPickerButton;
class ColorPickerItem;
class QGridLayout;

// The popup grid of a colour picker: named colour cells laid out row by row,
// optionally followed by the three-dot cell that asks for a colour of the
// user's own.
class ColorPickerPopup : public QFrame
{
    Q_OBJECT

public:
    // columns -1 lays the cells out in a square as near as possible.
    ColorPickerPopup(int columns, bool withColorDialog, QWidget *parent = nullptr);

    void insertColor(const QColor &colour, const QString &text, int index);
    ColorPickerItem *find(const QColor &colour) const;
    QColor lastSelected() const { return m_lastSelected; }

signals:
    void selected(const QColor &colour);
    void hid();

public slots:
    void getColorFromDialog();
    void updateSelected();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void regenerateGrid();
    QWidget *cellWidget(int row, int column) const;
    void choose(ColorPickerItem *item);

    QMap<int, QMap<int, QWidget *>> m_cells;
    QList<ColorPickerItem *> m_items;
    QGridLayout *m_grid = nullptr;
    ColorPickerButton *m_moreButton = nullptr;
    int m_columns;
    int m_gridColumns = 1;
    QColor m_lastSelected;
};

#endif // COLORPICKERPOPUP_H
