/*
 * Tests for the colour picker and its helpers: the YColorPicker popup grid (its layout, its shape
 * for any column and item count, custom colours, keys, Return, Escape and mouse choice, and
 * placement on the desktop), the three-dot button that asks a scripted prompter for a colour, and
 * the YColorField parse, text, take and fill helpers. The test also checks that the colour line
 * edits of three dialogs fit six digits. Helpers in the anonymous namespace find the picker's
 * ColorPickerPopup with findChild and read its QGridLayout by position, so a test can assert on
 * rows, columns and cell names without knowing any widget pointer.
 */
#include "ColorPickerButton.h"
#include "ColorPickerItem.h"
#include "ColorPickerPopup.h"
#include "YColorField.h"
#include "YColorPicker.h"
#include "YBackgroundSelectDialog.h"
#include "YClockSelectDialog.h"
#include "YScriptedPrompter.h"
#include "YStateConfig.h"
#include "YTextSelectDialog.h"
#include "YWidgetConfig.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QScreen>
#include <QWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// Records whether the popup was still open when the colour dialog was asked.
class ColorPrompter : public YScriptedPrompter
{
public:
    // Set on each getColor call; stays false when the dialog is never asked.
    bool popupOpenWhenAsked = false;
    // The colour the dialog was asked to start from; stays an invalid QColor until getColor runs.
    QColor initialAsked;

    // Records the request and then defers to the base prompter, so the scripted colourAnswers
    // still decide the result and the call still lands in calls.
    QColor getColor(const QColor &initial, QWidget *parent, const QString &title,
                    QColorDialog::ColorDialogOptions options) override
    {
        initialAsked = initial;
        // Looks for the popup under the dialog's parent, which is the picker itself; a null parent
        // short-circuits to false.
        popupOpenWhenAsked = parent && parent->findChild<ColorPickerPopup *>()->isVisible();
        return YScriptedPrompter::getColor(initial, parent, title, options);
    }
};

// Every helper below starts here: the first ColorPickerPopup child of the picker.
ColorPickerPopup *popupOf(YColorPicker &picker)
{
    return picker.findChild<ColorPickerPopup *>();
}

QGridLayout *gridOf(YColorPicker &picker)
{
    // qobject_cast gives null if the popup's layout is not a QGridLayout.
    return qobject_cast<QGridLayout *>(popupOf(picker)->layout());
}

QWidget *cell(YColorPicker &picker, int row, int column)
{
    // itemAtPosition returns null for an empty cell, such as the two gaps after the three-dot cell
    // in the standard grid.
    QLayoutItem *item = gridOf(picker)->itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}

QString cellText(YColorPicker &picker, int row, int column)
{
    QWidget *widget = cell(picker, row, column);
    if (!widget)
        return QString();
    // The three-dot button has no colour name, so it is written as "..." and its position shows in
    // layout strings.
    if (qobject_cast<ColorPickerButton *>(widget))
        return QStringLiteral("...");
    // Every other widget in the grid is taken to be a colour item.
    return qobject_cast<ColorPickerItem *>(widget)->text();
}

// The grid row by row, "|" between rows, "-" for an empty cell.
QString layoutText(YColorPicker &picker)
{
    // Example: two columns holding A, B, C and the three-dot cell print as "A,B|C,...".
    QGridLayout *grid = gridOf(picker);
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QString text = cellText(picker, row, column);
            cells << (text.isEmpty() ? QStringLiteral("-") : text);
        }
        rows << cells.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char('|'));
}

int itemCount(YColorPicker &picker)
{
    // Counts only colour items, not the three-dot button; the standard set gives 17.
    return popupOf(picker)->findChildren<ColorPickerItem *>().size();
}

QPoint cellOf(YColorPicker &picker, QWidget *widget)
{
    QGridLayout *grid = gridOf(picker);
    int row, column, rowSpan, columnSpan;
    // Spans are read but unused; the result is QPoint(column, row), matching the x = column, y =
    // row points of the data tables.
    grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
    return QPoint(column, row);
}

} // namespace

class TstColorPicker : public QObject
{
    Q_OBJECT

private slots:
    // 17 standard colours plus the three-dot cell make 18 cells; at five columns that is four
    // rows, with Dark gray, Light gray and "..." in the last row and two empty cells after them.
    // The first colour, black, becomes current without a colorChanged signal.
    void standardColorsFillAFiveByFourGrid()
    {
        YColorPicker picker;
        QSignalSpy changed(&picker, &YColorPicker::colorChanged);
        picker.standardColors();

        QCOMPARE(picker.currentColor(), QColor(Qt::black));
        QCOMPARE(picker.text(), QStringLiteral("Black"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(layoutText(picker), QStringLiteral("Black,White,Red,Dark red,Green|"
                                                    "Dark green,Blue,Dark blue,Cyan,Dark cyan|"
                                                    "Magenta,Dark magenta,Yellow,Dark yellow,Gray|"
                                                    "Dark gray,Light gray,...,-,-"));
        QVERIFY(qobject_cast<ColorPickerButton *>(cell(picker, 3, 2)));
        const auto *darkYellow = qobject_cast<ColorPickerItem *>(cell(picker, 2, 3));
        QCOMPARE(darkYellow->color(), QColor(Qt::darkYellow));
        QCOMPARE(darkYellow->toolTip(), QStringLiteral("Dark yellow"));
        // Each colour cell has a fixed 24 x 21 size.
        QCOMPARE(darkYellow->size(), QSize(24, 21));
    }

    // Expected shapes, counting the three-dot cell when dialog is true: 17 items + 1 = 18 cells
    // over 5 columns gives 4 rows; 25 + 1 = 26 over 5 gives 6; 26 + 1 = 27 cells switch to 6
    // columns and so 5 rows; 17 + 1 over 3 columns gives 6.
    void gridShapeFollowsColumnsAndItemCount_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("gridColumns");
        QTest::addColumn<int>("gridRows");

        QTest::newRow("no items, three-dot cell alone") << -1 << true << 0 << 1 << 1;
        // Without the three-dot cell and with no items the grid is empty, so no row is used.
        QTest::newRow("no items, no cell at all") << -1 << false << 0 << 1 << 0;
        QTest::newRow("one item") << -1 << true << 1 << 1 << 2;
        QTest::newRow("17 items") << -1 << true << 17 << 5 << 4;
        QTest::newRow("25 items") << -1 << true << 25 << 5 << 6;
        QTest::newRow("26 items") << -1 << true << 26 << 6 << 5;
        QTest::newRow("3 columns, 17 items") << 3 << true << 17 << 3 << 6;
        // A column count of 0 lays the three items out one per row.
        QTest::newRow("0 columns counts as 1") << 0 << false << 3 << 1 << 3;
    }
    void gridShapeFollowsColumnsAndItemCount()
    {
        QFETCH(int, columns);
        QFETCH(bool, dialog);
        QFETCH(int, items);
        QFETCH(int, gridColumns);
        QFETCH(int, gridRows);

        YColorPicker picker(nullptr, columns, dialog);
        for (int i = 0; i < items; ++i)
            picker.insertColor(QColor(i, 0, 0), QString::number(i));
        QGridLayout *grid = gridOf(picker);
        int usedRows = 0;
        int usedColumns = 0;
        // Measures the occupied extent from each item's own position instead of trusting rowCount
        // and columnCount.
        for (int i = 0; i < grid->count(); ++i) {
            int row, column, rowSpan, columnSpan;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            usedRows = qMax(usedRows, row + 1);
            usedColumns = qMax(usedColumns, column + 1);
        }
        QCOMPARE(usedRows, gridRows);
        QVERIFY(usedColumns <= gridColumns);
        // The top row must be full only when there are at least as many cells as columns; with no
        // items and no dialog (0 cells, 1 column) the check is skipped.
        if (items + (dialog ? 1 : 0) >= gridColumns)
            QCOMPARE(usedColumns, gridColumns);
    }

    // Three columns: 18 cells give 6 rows, and Light gray, the 17th item (index 16), lands at row
    // 5, column 1, with the dots after it.
    void threeColumnsPutTheDotsAfterLightGray()
    {
        YColorPicker picker(nullptr, 3, true);
        picker.standardColors();
        QCOMPARE(gridOf(picker)->rowCount(), 6);
        QCOMPARE(cellText(picker, 5, 1), QStringLiteral("Light gray"));
        QCOMPARE(cellText(picker, 5, 2), QStringLiteral("..."));
    }

    // A colour not yet in the grid is inserted once as "Custom" right after Light gray at row 3,
    // column 2, which pushes the three-dot cell to column 3 and makes 18 items. Setting it again,
    // or setting an invalid colour, emits nothing.
    void customColourIsAddedOnceAndReported()
    {
        YColorPicker picker;
        picker.standardColors();
        QSignalSpy changed(&picker, &YColorPicker::colorChanged);

        const QColor custom(0x12, 0x34, 0x56);
        picker.setCurrentColor(custom);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QColor>(), custom);
        QCOMPARE(picker.currentColor(), custom);
        QCOMPARE(picker.text(), QStringLiteral("Custom"));
        QCOMPARE(itemCount(picker), 18);
        QCOMPARE(cellText(picker, 3, 2), QStringLiteral("Custom"));
        QCOMPARE(cellText(picker, 3, 3), QStringLiteral("..."));
        // The new Custom cell is marked as the selected one.
        QVERIFY(qobject_cast<ColorPickerItem *>(cell(picker, 3, 2))->isSelected());

        picker.setCurrentColor(custom);
        picker.setCurrentColor(QColor());
        QCOMPARE(changed.count(), 1);

        // A colour of the grid takes its cell's name.
        picker.setCurrentColor(Qt::darkCyan);
        QCOMPARE(picker.text(), QStringLiteral("Dark cyan"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(itemCount(picker), 18);
    }

    // Red is already in the grid, so inserting the same RGB under another name adds no item, and
    // the cell keeps its name "Red".
    void aColourInTheGridIsNeverAddedTwice()
    {
        YColorPicker picker;
        picker.standardColors();
        picker.insertColor(QColor(255, 0, 0), QStringLiteral("Scarlet"));
        QCOMPARE(itemCount(picker), 17);
        QCOMPARE(cellText(picker, 0, 2), QStringLiteral("Red"));
    }

    // Only the first inserted colour becomes current, and it does so without a signal; later
    // inserts leave the current colour alone.
    void firstInsertedColourBecomesCurrentSilently()
    {
        YColorPicker picker;
        QSignalSpy changed(&picker, &YColorPicker::colorChanged);
        picker.insertColor(Qt::magenta, QStringLiteral("Mine"));
        picker.insertColor(Qt::cyan, QStringLiteral("Other"));
        QCOMPARE(picker.currentColor(), QColor(Qt::magenta));
        QCOMPARE(picker.text(), QStringLiteral("Mine"));
        QCOMPARE(changed.count(), 0);
    }

    // The rules the rows pin down: Right and Left wrap across row ends, and Left stops at (0,0).
    // Up from the top row jumps to (0,0). Down over an empty cell goes to the three-dot cell, the
    // last one. Down in the last row, and Right on the three-dot cell, stay put.
    void keysMoveThroughTheGrid_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("to");

        // QPoint(column, row) in the standard 5 x 4 grid.
        QTest::newRow("up in the top row goes to its first cell") << QPoint(3, 0) << int(Qt::Key_Up) << QPoint(0, 0);
        QTest::newRow("up") << QPoint(1, 2) << int(Qt::Key_Up) << QPoint(1, 1);
        QTest::newRow("right on a row's last cell") << QPoint(4, 0) << int(Qt::Key_Right) << QPoint(0, 1);
        QTest::newRow("right on the three-dot cell") << QPoint(2, 3) << int(Qt::Key_Right) << QPoint(2, 3);
        QTest::newRow("right into the three-dot cell") << QPoint(1, 3) << int(Qt::Key_Right) << QPoint(2, 3);
        QTest::newRow("left on a row's first cell") << QPoint(0, 2) << int(Qt::Key_Left) << QPoint(4, 1);
        QTest::newRow("left on the first cell") << QPoint(0, 0) << int(Qt::Key_Left) << QPoint(0, 0);
        QTest::newRow("down above an empty cell") << QPoint(4, 2) << int(Qt::Key_Down) << QPoint(2, 3);
        QTest::newRow("down above a filled cell") << QPoint(1, 2) << int(Qt::Key_Down) << QPoint(1, 3);
        QTest::newRow("down in the last row") << QPoint(0, 3) << int(Qt::Key_Down) << QPoint(0, 3);
        QTest::newRow("left from the three-dot cell") << QPoint(2, 3) << int(Qt::Key_Left) << QPoint(1, 3);
        QTest::newRow("up from the three-dot cell") << QPoint(2, 3) << int(Qt::Key_Up) << QPoint(2, 2);
        QTest::newRow("other keys move nothing") << QPoint(2, 1) << int(Qt::Key_A) << QPoint(2, 1);
    }
    void keysMoveThroughTheGrid()
    {
        QFETCH(QPoint, from);
        QFETCH(int, key);
        QFETCH(QPoint, to);

        YColorPicker picker;
        picker.standardColors();
        // The picker must be shown before click() can open its popup.
        picker.show();
        // The picker is a checkable button; the click opens the popup and checks it.
        picker.click();
        ColorPickerPopup *popup = popupOf(picker);
        QVERIFY(popup->isVisible());
        QWidget *start = cell(picker, from.y(), from.x());
        start->setFocus();

        // The key goes to the focused cell, which leaves the arrows to the popup.
        QTest::keyClick(start, Qt::Key(key));
        // Where focus lands shows the result, so a key that moves nothing leaves it on the start
        // cell.
        QVERIFY(popup->focusWidget());
        QCOMPARE(cellOf(picker, popup->focusWidget()), to);
        QVERIFY(popup->isVisible());
    }

    // Row 1, column 4 is Dark cyan. Return picks it, emits once, records it as lastSelected, hides
    // the popup and unchecks the picker. Afterwards exactly one item is selected.
    void returnOnACellChoosesItsColour()
    {
        YColorPicker picker;
        picker.standardColors();
        picker.show();
        QSignalSpy changed(&picker, &YColorPicker::colorChanged);
        picker.click();
        ColorPickerPopup *popup = popupOf(picker);
        cell(picker, 1, 4)->setFocus();
        // The key goes to the popup, which acts on whichever cell has the focus.
        QTest::keyClick(popup, Qt::Key_Return);

        QCOMPARE(changed.count(), 1);
        QCOMPARE(picker.currentColor(), QColor(Qt::darkCyan));
        QCOMPARE(picker.text(), QStringLiteral("Dark cyan"));
        QCOMPARE(popup->lastSelected(), QColor(Qt::darkCyan));
        QVERIFY(!popup->isVisible());
        QVERIFY(!picker.isChecked());
        const auto items = popup->findChildren<ColorPickerItem *>();
        QCOMPARE(std::count_if(items.begin(), items.end(), [](ColorPickerItem *i) { return i->isSelected(); }), 1);
    }

    // Escape only hides the popup and unchecks the picker; no colour is chosen, so no signal is
    // emitted.
    void escapeClosesThePopupWithoutChoosing()
    {
        YColorPicker picker;
        picker.standardColors();
        picker.show();
        QSignalSpy changed(&picker, &YColorPicker::colorChanged);
        picker.click();
        QVERIFY(picker.isChecked());
        QTest::keyClick(popupOf(picker), Qt::Key_Escape);
        QVERIFY(!popupOf(picker)->isVisible());
        QVERIFY(!picker.isChecked());
        QCOMPARE(changed.count(), 0);
    }

    // Row 0, column 4 is Green; a mouse click chooses it and closes the popup just as Return does.
    void clickingACellChoosesItsColour()
    {
        YColorPicker picker;
        picker.standardColors();
        picker.show();
        picker.click();
        QWidget *green = cell(picker, 0, 4);
        QTest::mouseClick(green, Qt::LeftButton);
        QCOMPARE(picker.currentColor(), QColor(Qt::green));
        QVERIFY(!popupOf(picker)->isVisible());
        QVERIFY(!picker.isChecked());
    }

    // Blue sits at row 1, column 1, so on opening the focus goes to the cell of the current
    // colour, not to the first cell.
    void theCurrentColourHasTheFocusWhenThePopupOpens()
    {
        YColorPicker picker;
        picker.standardColors();
        picker.setCurrentColor(Qt::blue);
        picker.show();
        picker.click();
        QCOMPARE(cellOf(picker, popupOf(picker)->focusWidget()), QPoint(1, 1));
    }

    // Offsets from the desktop's bottom-right corner: -40 and -60 leave less room than the popup
    // needs, so that edge is clamped; -600 and -500 leave enough room.
    void popupStaysOnTheDesktop_data()
    {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("clampX");
        QTest::addColumn<bool>("clampY");

        // Offsets of the picker's window from the desktop's bottom-right corner.
        QTest::newRow("room enough") << QPoint(-600, -500) << false << false;
        QTest::newRow("too far right") << QPoint(-40, -500) << true << false;
        QTest::newRow("too low") << QPoint(-600, -60) << false << true;
        QTest::newRow("both") << QPoint(-40, -60) << true << true;
    }
    void popupStaysOnTheDesktop()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, clampX);
        QFETCH(bool, clampY);

        YColorPicker picker;
        picker.standardColors();
        const QRect desktop = picker.screen()->virtualGeometry();
        picker.move(desktop.bottomRight() + offset);
        picker.show();
        // Waits for exposure so that mapToGlobal and the frame position reflect the real window.
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.click();

        const QSize hint = popupOf(picker)->sizeHint();
        const QPoint below = picker.mapToGlobal(picker.rect().bottomLeft());
        const QPoint at = popupOf(picker)->windowHandle()->framePosition();
        // Unclamped, the popup's frame sits at the picker's bottom-left in global coordinates.
        // Clamped on a 1920 x 1080 desktop at the origin with a 130 x 110 hint, the expected x is
        // 1920 - 130 = 1790 and the expected y is 1079 - 110 = 969.
        QCOMPARE(at.x(), clampX ? desktop.width() - hint.width() : below.x());
        QCOMPARE(at.y(), clampY ? desktop.bottom() - hint.height() : below.y());
    }

    // The first answer is a colour with alpha 40 and the second is invalid, so the second call
    // acts as a cancel.
    void coloursOfTheUsersOwnComeAfterThePopupHides()
    {
        ColorPrompter prompter;
        const QColor own(10, 20, 30, 40);
        prompter.colourAnswers << own << QColor();

        YColorPicker picker;
        picker.standardColors();
        picker.show();
        QSignalSpy changed(&picker, &YColorPicker::colorChanged);
        picker.click();
        auto *dots = qobject_cast<ColorPickerButton *>(cell(picker, 3, 2));
        // The popup is already hidden when the dialog is asked, and the dialog's parent is the
        // picker. The chosen colour, alpha included, becomes current as "Custom".
        QTest::mouseClick(dots, Qt::LeftButton);

        QCOMPARE(prompter.calls.size(), 1);
        QCOMPARE(prompter.calls.at(0).kind, QStringLiteral("getColor"));
        QCOMPARE(prompter.calls.at(0).parent, &picker);
        QVERIFY(!prompter.popupOpenWhenAsked);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(picker.currentColor(), own);
        QCOMPARE(picker.text(), QStringLiteral("Custom"));
        QCOMPARE(popupOf(picker)->lastSelected(), own);
        QVERIFY(!picker.isChecked());

        // Cancelling the dialog changes nothing.
        picker.click();
        // The Custom item has pushed the three-dot button to column 3; Space activates it as a
        // click would.
        QTest::keyClick(qobject_cast<ColorPickerButton *>(cell(picker, 3, 3)), Qt::Key_Space);
        QCOMPARE(prompter.calls.size(), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(picker.currentColor(), own);
        // Cancelling adds no item and emits no signal, so the count stays at 17 standard colours
        // plus the one Custom.
        QCOMPARE(itemCount(picker), 18);
    }

    // The dialog opens on the colour the field shows, whether it was in the
    // grid, added as a custom colour, or chosen in a cell.
    void colourDialogStartsFromTheCurrentColour_data()
    {
        // Each text is fed to the picker through YColorField::take in Strict mode before the popup
        // opens.
        QTest::addColumn<QString>("field");
        QTest::newRow("grid colour typed") << "0000FF";
        QTest::newRow("custom colour typed") << "123456";
        QTest::newRow("first grid colour") << "000000";
    }

    void colourDialogStartsFromTheCurrentColour()
    {
        QFETCH(QString, field);
        ColorPrompter prompter;
        YColorPicker picker;
        picker.standardColors();
        picker.show();
        YColorField::take(&picker, field, YColorField::Strict);
        picker.click();
        // The popup holds a single ColorPickerButton, the three-dot one, so findChild reaches it
        // directly.
        QTest::mouseClick(qobject_cast<ColorPickerButton *>(popupOf(picker)->findChild<ColorPickerButton *>()),
                          Qt::LeftButton);
        QCOMPARE(prompter.calls.size(), 1);
        // The dialog's start colour must equal the colour the field text parses to.
        QCOMPARE(prompter.initialAsked, YColorField::parse(field, YColorField::Strict));
    }

    // Every colour field shows its six digits whole, the widest ones too.
    void fieldsAreWideEnoughForSixDigits_data()
    {
        // The dialog kind and the objectName of the line edit to check in it.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::newRow("text") << "text"
                              << "lineEditColor";
        QTest::newRow("background") << "background"
                                    << "lineEditRGB";
        QTest::newRow("border") << "background"
                                << "lineEditBorderRGB";
        QTest::newRow("clock part") << "clock"
                                    << "lineEditColor";
        QTest::newRow("clock border") << "clock"
                                      << "lineEditBorderColor";
    }

    void fieldsAreWideEnoughForSixDigits()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        // Owns the dialog, so it is deleted at the end of each row.
        std::unique_ptr<QDialog> shown;
        if (dialog == QLatin1String("text"))
            shown.reset(new YTextSelectDialog(YTextConfig(), false, nullptr));
        else if (dialog == QLatin1String("background"))
            shown.reset(new YBackgroundSelectDialog(YBackgroundConfig(), nullptr, true, true, true));
        else
            shown.reset(
                new YClockSelectDialog(YWidgetConfig(QStringLiteral("C")), YStateConfig(QStringLiteral("S")), nullptr));
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        auto *edit = shown->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setText(QStringLiteral("DDDDDD"));
        // The cursor goes after the last digit so that the text is measured as it shows with the
        // cursor at its end.
        edit->setCursorPosition(6);
        QStyleOptionFrame option;
        option.initFrom(edit);
        // Fills in the frame width the way QLineEdit does, so that subElementRect returns the same
        // contents rectangle the edit uses.
        option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        // The line edit keeps two pixels either side, and the cursor one.
        QVERIFY2(contents.width() - 2 * 2 > edit->fontMetrics().horizontalAdvance(edit->text()),
                 qPrintable(QStringLiteral("%1 for %2")
                                .arg(contents.width())
                                .arg(edit->fontMetrics().horizontalAdvance(edit->text()))));
    }

    // Strict accepts only six hex digits in either case; Loose also takes three digits. Both
    // reject five digits, an empty text and a colour name, giving an invalid QColor.
    void fieldTextsAndColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("strict");
        QTest::addColumn<QColor>("loose");

        QTest::newRow("six digits") << "00ff7f" << QColor(0, 255, 127) << QColor(0, 255, 127);
        QTest::newRow("upper case") << "FF0000" << QColor(Qt::red) << QColor(Qt::red);
        QTest::newRow("three digits") << "F00" << QColor() << QColor(Qt::red);
        QTest::newRow("five digits") << "00ff7" << QColor() << QColor();
        QTest::newRow("empty") << "" << QColor() << QColor();
        QTest::newRow("a colour name") << "red" << QColor() << QColor();
    }
    void fieldTextsAndColours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, strict);
        QFETCH(QColor, loose);
        QCOMPARE(YColorField::parse(text, YColorField::Strict), strict);
        QCOMPARE(YColorField::parse(text, YColorField::Loose), loose);
    }

    // Digits are upper case and alpha is dropped: 0xab, 0xcd, 0xef with alpha 0x12 give "ABCDEF".
    void fieldShowsSixUpperCaseDigits()
    {
        QCOMPARE(YColorField::text(QColor(0, 255, 127)), QStringLiteral("00FF7F"));
        QCOMPARE(YColorField::text(QColor(0xab, 0xcd, 0xef, 0x12)), QStringLiteral("ABCDEF"));
    }

    // take returns the parsed colour, or an invalid one. Black is already current, so nothing is
    // emitted; "F00" fails Strict and changes nothing; in Loose it becomes red, which emits once
    // and takes the grid name "Red".
    void fieldHandsNewColoursToThePicker()
    {
        YColorPicker picker;
        picker.standardColors();
        QSignalSpy changed(&picker, &YColorPicker::colorChanged);

        QCOMPARE(YColorField::take(&picker, QStringLiteral("000000"), YColorField::Strict), QColor(Qt::black));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(YColorField::take(&picker, QStringLiteral("F00"), YColorField::Strict), QColor());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(YColorField::take(&picker, QStringLiteral("F00"), YColorField::Loose), QColor(Qt::red));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(picker.text(), QStringLiteral("Red"));
    }

    // fill lays out the 17 standard colours and adds the given colour under the given name only if
    // the grid lacks it. Blue is known, so it keeps its grid name; an invalid colour adds nothing
    // and leaves black, the first colour, current.
    void fieldFillAddsTheCurrentColourUnderItsName()
    {
        YColorPicker picker;
        YColorField::fill(&picker, QColor(1, 2, 3), QStringLiteral("Current"));
        QCOMPARE(picker.currentColor(), QColor(1, 2, 3));
        QCOMPARE(picker.text(), QStringLiteral("Current"));
        QCOMPARE(itemCount(picker), 18);

        YColorPicker known;
        YColorField::fill(&known, QColor(Qt::blue), QStringLiteral("Current"));
        QCOMPARE(known.text(), QStringLiteral("Blue"));
        QCOMPARE(itemCount(known), 17);

        YColorPicker none;
        YColorField::fill(&none, QColor(), QStringLiteral("Current"));
        QCOMPARE(none.currentColor(), QColor(Qt::black));
        QCOMPARE(itemCount(none), 17);
    }
};

QTEST_MAIN(TstColorPicker)
#include "tst_colorpicker.moc"
