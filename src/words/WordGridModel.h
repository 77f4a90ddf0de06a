#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <QVector>

class WorkTable;

namespace words {

// The browse grid's view of the working table: columns "单词", "词性", "词意",
// one line per row in table order. Reloaded when the table's contents change.
class WordGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit WordGridModel(QObject* parent = nullptr);

    // Connects to a table (null disconnects: the grid shows nothing).
    void setTable(WorkTable* table);
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QPointer<WorkTable> m_table;
    QVector<QStringList> m_rows;
};

} // namespace words
