#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

class WorkTable;

namespace sentences {

// The browse grid's view of TextTemp: columns "句子" (JuZi) and "中文" (JuYi),
// one line per row in table order. Reloaded when the table's contents change.
class SentenceGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SentenceGridModel(QObject* parent = nullptr);

    void setTable(WorkTable* table); // null: the grid shows nothing
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Line {
        QString sentence, translation;
    };
    QPointer<WorkTable> m_table;
    QVector<Line> m_lines;
};

} // namespace sentences
