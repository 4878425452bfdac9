/*
 * Holds the rows of a string table for Qt item views and tells views of each change. Every keyed
 * lookup, insertion and update goes through indexOf, which compares first cells ignoring case, so
 * keys stay unique. The column count grows with the header and with longer rows, and goes back to
 * the header's width on clear. Sorting reorders the rows in place and moves persistent indexes to
 * the rows' new positions.
 */
#include "StringArrayStorage.h"

#include "YemraDialogsResources.h"

#include <numeric>
#include <utility>

StringArrayStorage::StringArrayStorage(QObject *parent)
    : QAbstractTableModel(parent)
{
    // The icons come from the dialogs' resource file, so it has to be registered before they load;
    // the array slot is the row kind, and slot 0 stays a null icon.
    ensureYemraDialogsResources();
    m_icons[1] = QIcon(QStringLiteral(":/YemraDialogs/icons/Windows.png"));
    m_icons[2] = QIcon(QStringLiteral(":/YemraDialogs/icons/Tervane.png"));
    m_icons[3] = QIcon(QStringLiteral(":/YemraDialogs/icons/QT.png"));
}

// A table: cells have no children.
int StringArrayStorage::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int StringArrayStorage::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant StringArrayStorage::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const Row &row = m_rows.at(index.row());
    if (index.column() < 0 || index.column() >= row.cells.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return row.cells.at(index.column());
    // Only the key column carries an icon, and only for kinds 1 to 3; any other kind shows text
    // alone.
    if (role == Qt::DecorationRole && index.column() == 0 && row.kind >= 1 && row.kind <= 3)
        return m_icons[row.kind];
    return QVariant();
}

QVariant StringArrayStorage::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_header.size())
        return m_header.at(section);
    return QVariant();
}

void StringArrayStorage::setColumnCount(int count)
{
    // Views are told of the added or removed column range around the change; an equal count does
    // nothing.
    if (count > m_columnCount) {
        beginInsertColumns(QModelIndex(), m_columnCount, count - 1);
        m_columnCount = count;
        endInsertColumns();
    } else if (count < m_columnCount) {
        beginRemoveColumns(QModelIndex(), count, m_columnCount - 1);
        m_columnCount = count;
        endRemoveColumns();
    }
}

void StringArrayStorage::setHeader(const QStringList &header)
{
    m_header = header;
    // The header only widens the table: a shorter header leaves the extra columns, which then have
    // no title.
    if (m_columnCount < header.size())
        setColumnCount(header.size());
    if (!header.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, header.size() - 1);
}

int StringArrayStorage::indexOf(const QString &key) const
{
    const QString lower = key.toLower();
    for (int i = 0; i < m_rows.size(); ++i) {
        // The first match wins, and the search is linear, so every keyed call costs one pass over
        // the rows.
        if (m_rows.at(i).cells.first().toLower() == lower)
            return i;
    }
    return -1;
}

bool StringArrayStorage::addRow(const QStringList &cells, int kind)
{
    // Keys differing only in case collide: with "foo" stored, adding "Foo" fails.
    if (indexOf(cells.first()) >= 0)
        return false;
    const int n = m_rows.size();
    beginInsertRows(QModelIndex(), n, n);
    m_rows.append({cells, kind});
    if (cells.size() > m_columnCount)
        setColumnCount(cells.size());
    endInsertRows();
    return true;
}

bool StringArrayStorage::setRow(const QStringList &cells, int kind)
{
    const int r = indexOf(cells.first());
    if (r < 0)
        return addRow(cells, kind);
    setColumnCount(cells.size());
    Row &row = m_rows[r];
    row.kind = kind;
    emit dataChanged(index(r, 0), index(r, 0));
    // Column 0 is skipped, so the stored key keeps its own case; old cells past the end of the new
    // list stay in the row but lie outside the new column count.
    for (int i = 1; i < cells.size(); ++i) {
        if (i < row.cells.size())
            row.cells[i] = cells.at(i);
        else
            row.cells.append(cells.at(i));
        emit dataChanged(index(r, i), index(r, i));
    }
    return true;
}

bool StringArrayStorage::setRowKind(const QString &key, int kind)
{
    const int r = indexOf(key);
    if (r < 0)
        return false;
    m_rows[r].kind = kind;
    emit dataChanged(index(r, 0), index(r, 0));
    return true;
}

QStringList StringArrayStorage::findRow(const QString &key) const
{
    const int r = indexOf(key);
    return r < 0 ? QStringList() : m_rows.at(r).cells;
}

int StringArrayStorage::rowKind(const QString &key) const
{
    const int r = indexOf(key);
    return r < 0 ? 0 : m_rows.at(r).kind;
}

void StringArrayStorage::clear()
{
    if (m_rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
    m_rows.clear();
    // Columns widened by long rows go back to the header's width.
    setColumnCount(m_header.size());
    endRemoveRows();
}

void StringArrayStorage::sort(int column, Qt::SortOrder order)
{
    if (column < 0)
        return;
    emit layoutAboutToBeChanged(QList<QPersistentModelIndex>(), VerticalSortHint);

    // An exchange sort, as the rows were always ordered; a missing cell sorts as empty.
    const int n = m_rows.size();
    // Keys are lower-cased once so comparisons ignore case, and origin records where each row
    // started as rows move.
    QVector<QString> keys(n);
    QVector<int> origin(n);
    std::iota(origin.begin(), origin.end(), 0);
    for (int i = 0; i < n; ++i)
        keys[i] = m_rows.at(i).cells.value(column).toLower();
    for (int i = 0; i < n - 1; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const bool exchange = (order == Qt::AscendingOrder && keys.at(i) > keys.at(j))
                                  || (order == Qt::DescendingOrder && keys.at(i) < keys.at(j));
            if (exchange) {
                std::swap(m_rows[i], m_rows[j]);
                std::swap(keys[i], keys[j]);
                std::swap(origin[i], origin[j]);
            }
        }
    }

    // destination inverts origin. Example: ascending keys b, a, c swap rows 0 and 1, giving origin
    // 1, 0, 2, so destination is 1, 0, 2 and a persistent index on old row 0 moves to row 1.
    QVector<int> destination(n);
    for (int i = 0; i < n; ++i)
        destination[origin.at(i)] = i;
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &old : from)
        to.append(index(destination.at(old.row()), old.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged(QList<QPersistentModelIndex>(), VerticalSortHint);
}
