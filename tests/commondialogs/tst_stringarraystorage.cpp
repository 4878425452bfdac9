/*
 * Checks StringArrayStorage, a table model whose rows are keyed by their first cell, compared
 * without regard to case, and which also carry an integer kind. addRow refuses keys that already
 * exist, while setRow merges into an existing row or adds a new one. The column count grows with
 * the longest row or the header, and clear takes it back to the header's width. Sorting compares
 * text without regard to case, wraps the reordering in layout signals and keeps persistent indexes
 * on their rows. Every test builds a Fixture, so all changes also pass through the model tester
 * and a sorting-enabled view.
 */
#include "StringArrayStorage.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

// Every model is watched by Qt's model tester and shown in a table view, so a
// change that breaks the model's contract or a view fails the test.
class Fixture
{
public:
    // The model must already exist when the tester takes its address here, which the member order
    // below ensures.
    Fixture()
        : tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest)
    {
        view.setModel(&model);
        view.setSortingEnabled(true);
    }

    // Display text of each column in a row; a cell past the row's own length gives an invalid
    // QVariant, which toString turns into an empty string.
    QStringList cells(int row) const
    {
        QStringList texts;
        for (int c = 0; c < model.columnCount(); ++c)
            texts.append(model.data(model.index(row, c)).toString());
        return texts;
    }

    // One column's text down all rows, used to read the key order after sorting.
    QStringList column(int c) const
    {
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r)
            texts.append(model.data(model.index(r, c)).toString());
        return texts;
    }

    // Declared first, so it is constructed before the tester and view that point at it and
    // destroyed after them.
    StringArrayStorage model;
    QAbstractItemModelTester tester;
    QTableView view;
};

class TstStringArrayStorage : public QObject
{
    Q_OBJECT

private slots:
    void keysIgnoreCase()
    {
        Fixture f;
        // Key "Qt" matches "QT" regardless of case, so the second addRow fails and the first row
        // is left unchanged.
        QVERIFY(f.model.addRow({QStringLiteral("QT"), QStringLiteral("5")}, 3));
        QVERIFY(!f.model.addRow({QStringLiteral("Qt"), QStringLiteral("6")}, 1));
        QCOMPARE(f.model.rowCount(), 1);
        QCOMPARE(f.cells(0), QStringList({QStringLiteral("QT"), QStringLiteral("5")}));

        // setRow on a matching key keeps the stored spelling "QT" but replaces the other cells and
        // the kind.
        QVERIFY(f.model.setRow({QStringLiteral("Qt"), QStringLiteral("6")}, 1));
        QCOMPARE(f.model.rowCount(), 1);
        QCOMPARE(f.cells(0), QStringList({QStringLiteral("QT"), QStringLiteral("6")}));
        QCOMPARE(f.model.rowKind(QStringLiteral("qt")), 1);
        QCOMPARE(f.model.findRow(QStringLiteral("qT")), f.cells(0));

        QVERIFY(f.model.setRowKind(QStringLiteral("qt"), 2));
        QCOMPARE(f.model.rowKind(QStringLiteral("QT")), 2);
        // A missing key makes setRowKind fail, rowKind return 0 and findRow return an empty list.
        QVERIFY(!f.model.setRowKind(QStringLiteral("missing"), 2));
        QCOMPARE(f.model.rowKind(QStringLiteral("missing")), 0);
        QVERIFY(f.model.findRow(QStringLiteral("missing")).isEmpty());

        // setRow on a missing key adds the row.
        QVERIFY(f.model.setRow({QStringLiteral("New"), QStringLiteral("1"), QStringLiteral("2")}, 1));
        QCOMPARE(f.model.rowCount(), 2);
        // The new three-cell row widens the table from 2 to 3 columns.
        QCOMPARE(f.model.columnCount(), 3);
    }

    void setRowMergesCells_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("columns");

        // Given cells replace the stored ones at the same positions and later stored cells stay,
        // so findRow can return more cells than columnCount, which in each row follows the given
        // list's length.
        QTest::newRow("shorter keeps the rest") << QStringList{"k", "1", "2", "3", "4"} << QStringList{"K", "a", "b"}
                                                << QStringList{"k", "a", "b", "3", "4"} << 3;
        QTest::newRow("longer appends") << QStringList{"k", "1"} << QStringList{"k", "a", "b", "c", "d"}
                                        << QStringList{"k", "a", "b", "c", "d"} << 5;
        QTest::newRow("key only") << QStringList{"k", "1", "2"} << QStringList{"k"} << QStringList{"k", "1", "2"} << 1;
    }

    void setRowMergesCells()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, given);
        QFETCH(QStringList, after);
        QFETCH(int, columns);
        Fixture f;
        QVERIFY(f.model.addRow(before, 1));
        QVERIFY(f.model.setRow(given, 3));
        QCOMPARE(f.model.columnCount(), columns);
        QCOMPARE(f.model.findRow(QStringLiteral("k")), after);
        QCOMPARE(f.model.rowKind(QStringLiteral("k")), 3);
    }

    void columnCountFollowsRowsAndHeader()
    {
        Fixture f;
        QSignalSpy inserted(&f.model, &QAbstractItemModel::columnsInserted);
        QSignalSpy removed(&f.model, &QAbstractItemModel::columnsRemoved);
        QVERIFY(f.model.addRow({QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2")}, 1));
        QCOMPARE(f.model.columnCount(), 3);
        QCOMPARE(inserted.count(), 1);
        // columnsInserted carries (parent, first, last), so growing from 0 to 3 columns reports
        // first 0 and last 2.
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        QCOMPARE(inserted.first().at(2).toInt(), 2);
        // A shorter row does not shrink the table.
        QVERIFY(f.model.addRow({QStringLiteral("b")}, 1));
        QCOMPARE(f.model.columnCount(), 3);

        // Shrinking to 1 removes columns 1 to 2 in one signal; asking again for the same count
        // emits nothing.
        f.model.setColumnCount(1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 1);
        QCOMPARE(removed.first().at(2).toInt(), 2);
        f.model.setColumnCount(1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count(), 1);

        QSignalSpy header(&f.model, &QAbstractItemModel::headerDataChanged);
        f.model.setHeader({QStringLiteral("Name"), QStringLiteral("Version")});
        QCOMPARE(f.model.columnCount(), 2);
        QCOMPARE(header.count(), 1);
        // headerDataChanged carries (orientation, first, last), and last is 1 for a two-name
        // header.
        QCOMPARE(header.first().at(2).toInt(), 1);
        f.model.setHeader({QStringLiteral("Name")});
        // Neither the shorter header nor the empty one shrinks the table, and only one of those
        // two calls emits, so the count ends at 2.
        QCOMPARE(f.model.columnCount(), 2);
        f.model.setHeader(QStringList());
        QCOMPARE(header.count(), 2);
        QCOMPARE(f.model.columnCount(), 2);
    }

    void dataAndHeaderBounds()
    {
        Fixture f;
        f.model.setHeader({QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Path")});
        for (int kind = 0; kind <= 4; ++kind)
            QVERIFY(f.model.addRow({QStringLiteral("row%1").arg(kind), QStringLiteral("v")}, kind));
        QCOMPARE(f.model.columnCount(), 3);

        for (int kind = 0; kind <= 4; ++kind) {
            const QVariant icon = f.model.data(f.model.index(kind, 0), Qt::DecorationRole);
            // Only kinds 1 to 3 get an icon, and only in column 0, with a non-null 16x16 pixmap.
            QCOMPARE(icon.isValid(), kind >= 1 && kind <= 3);
            if (icon.isValid())
                QVERIFY(!icon.value<QIcon>().pixmap(16, 16).isNull());
            QVERIFY(!f.model.data(f.model.index(kind, 1), Qt::DecorationRole).isValid());
        }
        QCOMPARE(f.model.data(f.model.index(1, 1)).toString(), QStringLiteral("v"));
        QVERIFY(!f.model.data(f.model.index(1, 1), Qt::ToolTipRole).isValid());
        // Column 2 exists in the table but not in the row.
        QVERIFY(!f.model.data(f.model.index(1, 2)).isValid());

        // Header data exists only for horizontal sections within the header, in the display role.
        QCOMPARE(f.model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Path"));
        QVERIFY(!f.model.headerData(3, Qt::Horizontal).isValid());
        QVERIFY(!f.model.headerData(-1, Qt::Horizontal).isValid());
        QVERIFY(!f.model.headerData(0, Qt::Vertical).isValid());
        QVERIFY(!f.model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    }

    void sortsIgnoringCase_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("keys");

        // The rows are c/gamma, a/alpha, short (no cell 1) and b/Beta; the missing cell sorts
        // first, and ignoring case puts "Beta" between "alpha" and "gamma" where a case-sensitive
        // order would put it first. A column beyond every row leaves the order as inserted.
        QTest::newRow("column 1 ascending") << 1 << int(Qt::AscendingOrder) << QStringList{"short", "a", "b", "c"};
        QTest::newRow("column 1 descending") << 1 << int(Qt::DescendingOrder) << QStringList{"c", "b", "a", "short"};
        QTest::newRow("column 0 ascending") << 0 << int(Qt::AscendingOrder) << QStringList{"a", "b", "c", "short"};
        QTest::newRow("beyond every row") << 7 << int(Qt::AscendingOrder) << QStringList{"c", "a", "short", "b"};
    }

    void sortsIgnoringCase()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, keys);
        Fixture f;
        f.model.addRow({QStringLiteral("c"), QStringLiteral("gamma")}, 1);
        f.model.addRow({QStringLiteral("a"), QStringLiteral("alpha")}, 2);
        f.model.addRow({QStringLiteral("short")}, 3);
        f.model.addRow({QStringLiteral("b"), QStringLiteral("Beta")}, 1);
        // Row 1, column 1 holds "alpha"; the persistent index must follow it through the
        // reordering.
        const QPersistentModelIndex tracked = f.model.index(1, 1);
        QSignalSpy before(&f.model, &QAbstractItemModel::layoutAboutToBeChanged);
        QSignalSpy after(&f.model, &QAbstractItemModel::layoutChanged);

        f.model.sort(column, Qt::SortOrder(order));
        QCOMPARE(f.column(0), keys);
        // Layout signals come once even when the order does not change.
        QCOMPARE(before.count(), 1);
        QCOMPARE(after.count(), 1);
        // The persistent index still points at row "a", kind and cells moved with it.
        QCOMPARE(tracked.data().toString(), QStringLiteral("alpha"));
        QCOMPARE(tracked.row(), keys.indexOf(QStringLiteral("a")));
        QCOMPARE(f.model.rowKind(QStringLiteral("a")), 2);
    }

    void noSortColumnSortsNothing()
    {
        Fixture f;
        f.model.addRow({QStringLiteral("b")}, 1);
        f.model.addRow({QStringLiteral("a")}, 1);
        QSignalSpy before(&f.model, &QAbstractItemModel::layoutAboutToBeChanged);
        // Column -1 means no sort column: the rows stay in place and no layout signal is sent.
        f.model.sort(-1, Qt::AscendingOrder);
        QCOMPARE(f.column(0), QStringList({QStringLiteral("b"), QStringLiteral("a")}));
        QCOMPARE(before.count(), 0);
        // The view's header drives the same sort.
        f.view.sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(f.column(0), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    }

    void clearResetsColumnsToHeader()
    {
        Fixture f;
        f.model.setHeader({QStringLiteral("Name"), QStringLiteral("Version")});
        QSignalSpy removed(&f.model, &QAbstractItemModel::rowsRemoved);
        // Clearing an empty model sends no rowsRemoved and leaves the header's 2 columns.
        f.model.clear();
        QCOMPARE(removed.count(), 0);
        QCOMPARE(f.model.columnCount(), 2);

        f.model.addRow({QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 1);
        f.model.addRow({QStringLiteral("b")}, 1);
        // The four-cell row widened the table past the header, and clear takes it back to the
        // header's 2 columns with a single rowsRemoved.
        QCOMPARE(f.model.columnCount(), 4);
        f.model.clear();
        QCOMPARE(f.model.rowCount(), 0);
        QCOMPARE(f.model.columnCount(), 2);
        QCOMPARE(removed.count(), 1);
        // After clear the key "a" can be added again.
        QVERIFY(f.model.addRow({QStringLiteral("a")}, 1));
    }
};

QTEST_MAIN(TstStringArrayStorage)
#include "tst_stringarraystorage.moc"
