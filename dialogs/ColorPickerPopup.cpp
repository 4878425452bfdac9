/*
 * Runs the picker's popup: a grid of colour cells, optionally ended by the three-dot cell that
 * opens the colour dialog. m_items holds the cells in order, and regenerateGrid rebuilds the
 * layout and m_cells, the row-and-column lookup that keyboard navigation and showEvent use.
 * Choosing a cell by click or key goes through choose, which keeps one cell selected, remembers
 * its colour, emits selected and hides. A colour from the dialog is added as a cell by insertColor
 * and emitted the same way.
 */
#include "ColorPickerPopup.h"

#include "ColorPickerButton.h"
#include "ColorPickerItem.h"
#include "YColorPicker.h"
#include "YPrompter.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtMath>

ColorPickerPopup::ColorPickerPopup(int columns, bool withColorDialog, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_columns(columns)
{
    setFrameStyle(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    if (withColorDialog) {
        m_moreButton = new ColorPickerButton(this);
        connect(m_moreButton, &ColorPickerButton::clicked, this, &ColorPickerPopup::getColorFromDialog);
    }
    regenerateGrid();
}

ColorPickerItem *ColorPickerPopup::find(const QColor &colour) const
{
    for (ColorPickerItem *item : m_items) {
        if (item->color() == colour)
            return item;
    }
    return nullptr;
}

QWidget *ColorPickerPopup::cellWidget(int row, int column) const
{
    // Returns null for a row or column that holds no widget.
    return m_cells.value(row).value(column);
}

void ColorPickerPopup::insertColor(const QColor &colour, const QString &text, int index)
{
    ColorPickerItem *existing = find(colour);
    // The cell of the last chosen colour, if there is one, loses its mark below.
    ColorPickerItem *lastItem = find(m_lastSelected);

    if (existing) {
        if (lastItem && lastItem != existing)
            lastItem->setSelected(false);
        existing->setFocus();
        existing->setSelected(true);
        return;
    }

    auto *item = new ColorPickerItem(colour, text, this);
    if (lastItem) {
        lastItem->setSelected(false);
    } else {
        item->setSelected(true);
        m_lastSelected = colour;
    }
    item->setFocus();
    connect(item, &ColorPickerItem::selected, this, &ColorPickerPopup::updateSelected);
    // An index outside 0 to the item count appends the new cell.
    if (index < 0 || index > m_items.size())
        m_items.append(item);
    else
        m_items.insert(index, item);
    regenerateGrid();
    update();
}

void ColorPickerPopup::regenerateGrid()
{
    m_cells.clear();
    // An empty grid still has one column, so the three-dot cell has a place.
    m_gridColumns = m_columns;
    if (m_gridColumns == -1)
        m_gridColumns = qCeil(qSqrt(qreal(m_items.size())));
    m_gridColumns = qMax(1, m_gridColumns);

    // The old layout is deleted first, since a widget holds only one layout.
    delete m_grid;
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(1, 1, 1, 1);
    m_grid->setSpacing(0);

    int row = 0;
    int column = 0;
    auto place = [&](QWidget *widget) {
        m_grid->addWidget(widget, row, column);
        m_cells[row][column] = widget;
        if (++column == m_gridColumns) {
            column = 0;
            ++row;
        }
    };
    // Cells fill rows left to right, and the three-dot cell always comes last.
    for (ColorPickerItem *item : qAsConst(m_items))
        place(item);
    if (m_moreButton)
        place(m_moreButton);

    m_grid->activate();
    updateGeometry();
    adjustSize();
}

void ColorPickerPopup::choose(ColorPickerItem *item)
{
    // A null item only clears every selection and hides the popup.
    for (ColorPickerItem *other : qAsConst(m_items)) {
        if (other != item)
            other->setSelected(false);
    }
    if (item) {
        item->setSelected(true);
        m_lastSelected = item->color();
        emit selected(m_lastSelected);
    }
    hide();
}

void ColorPickerPopup::updateSelected()
{
    // The sender is the cell that emitted selected.
    choose(qobject_cast<ColorPickerItem *>(sender()));
}

// The colour dialog must not run under the open popup, which would keep its
// input, so the popup hides first. It starts from the colour the picker
// shows, which its field may have set without choosing a cell.
void ColorPickerPopup::getColorFromDialog()
{
    hide();
    const auto *picker = qobject_cast<YColorPicker *>(parentWidget());
    const QColor initial = picker ? picker->currentColor() : m_lastSelected;
    const QColor colour =
        YPrompter::instance()->getColor(initial, parentWidget(), QString(), QColorDialog::ShowAlphaChannel);
    if (!colour.isValid())
        return;
    insertColor(colour, tr("Custom"), -1);
    m_lastSelected = colour;
    emit selected(colour);
}

void ColorPickerPopup::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the frame closes the popup.
    if (!rect().contains(event->pos()))
        hide();
}

void ColorPickerPopup::keyPressEvent(QKeyEvent *event)
{
    const int lastRow = m_cells.size() - 1;
    const int lastColumn = m_gridColumns - 1;
    int row = 0;
    int column = 0;
    // A focused widget not found in the grid leaves the position at the first cell.
    const QWidget *focused = focusWidget();
    bool found = false;
    for (auto r = m_cells.cbegin(); r != m_cells.cend() && !found; ++r) {
        for (auto c = r->cbegin(); c != r->cend(); ++c) {
            if (c.value() == focused) {
                row = r.key();
                column = c.key();
                found = true;
                break;
            }
        }
    }

    switch (event->key()) {
    case Qt::Key_Left:
        if (column > 0) {
            --column;
        } else if (row > 0) {
            --row;
            // Moving left from the start of a row goes to the end of the row above, which is full.
            column = lastColumn;
        }
        break;
    case Qt::Key_Right:
        // Right stops at the last filled cell of a short row, then wraps to the start of the next
        // row.
        if (column < lastColumn && cellWidget(row, column + 1)) {
            ++column;
        } else if (row < lastRow) {
            ++row;
            column = 0;
        }
        break;
    case Qt::Key_Up:
        if (row > 0)
            --row;
        else
            column = 0;
        break;
    case Qt::Key_Down:
        if (row < lastRow) {
            // Down into a shorter last row lands on its last cell. With 5 columns and 2 cells
            // below, free stops at 2 and the column becomes 1.
            if (!cellWidget(row + 1, column)) {
                int free = 1;
                while (cellWidget(row + 1, free))
                    ++free;
                column = free - 1;
            }
            ++row;
        }
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only colour cells are chosen here. The three-dot cell handles activation keys itself.
        if (auto *item = qobject_cast<ColorPickerItem *>(cellWidget(row, column))) {
            choose(item);
            return;
        }
        break;
    case Qt::Key_Escape:
        hide();
        break;
    default:
        // Other keys are left to the parent.
        event->ignore();
        break;
    }

    if (QWidget *widget = cellWidget(row, column))
        widget->setFocus();
}

// The focus goes to the selected cell; when several are selected, the one
// furthest right wins, and the first cell when none is.
void ColorPickerPopup::showEvent(QShowEvent *event)
{
    bool anySelected = false;
    for (int column = 0; column < m_gridColumns; ++column) {
        for (int row = 0; row < m_cells.size(); ++row) {
            auto *item = qobject_cast<ColorPickerItem *>(cellWidget(row, column));
            if (item && item->isSelected()) {
                item->setFocus();
                anySelected = true;
                break;
            }
        }
    }
    if (!anySelected) {
        // With no colour cells, the popup itself takes focus.
        if (m_items.isEmpty())
            setFocus();
        else
            cellWidget(0, 0)->setFocus();
    }
    QFrame::showEvent(event);
}

void ColorPickerPopup::hideEvent(QHideEvent *event)
{
    // Focus returns to the popup itself before hid is emitted.
    setFocus();
    QFrame::hideEvent(event);
    emit hid();
}
