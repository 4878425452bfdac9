#ifndef STRINGARRAYSTORAGE_H
#define STRINGARRAYSTORAGE_H

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <QVector>

// A read-only table of string rows keyed by their first cell (ignoring case),
// with a horizontal header and an icon before the key that tells the row's
// kind: 1 a native module, 2 the application, 3 a toolkit module. Rows may be
// shorter than the column count; their missing cells show nothing.
class StringArrayStorage : public QAbstractTableModel
{
    Q_OBJECT
    Q_CLASSINFO("Version", "3.0.1.0")

public:
    explicit StringArrayStorage(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setColumnCount(int count);
    void setHeader(const QStringList &header);

    // False when a row with the same key exists.
    bool addRow(const QStringList &cells, int kind);
    // Replaces the cells from 1 on of the row with the same key (its key keeps
    // its text) and sets the column count to the number of cells; adds the row
    // when there is none.
    bool setRow(const QStringList &cells, int kind);
    bool setRowKind(const QString &key, int kind);
    QStringList findRow(const QString &key) const;
    // 0 when there is no such row.
    int rowKind(const QString &key) const;
    void clear();

private:
    struct Row
    {
        QStringList cells;
        int kind;
    };

    int indexOf(const QString &key) const;

    int m_columnCount = 0;
    QStringList m_header;
    QVector<Row> m_rows;
    QIcon m_icons[4];
};

#endif
