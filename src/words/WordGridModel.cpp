/*
 * Serves a grid view from a snapshot: reload() copies three texts per table row into m_rows, and
 * the size and cell methods answer from that copy without touching the table. setTable() picks the
 * source and ties its contentsChanged signal to reload(), so the copy follows the table.
 */
#include "words/WordGridModel.h"

#include "lesson/LessonRows.h"
#include "lesson/ui/WordWidgets.h"
#include "store/WorkTable.h"

#include <QFont>

namespace words {

WordGridModel::WordGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void WordGridModel::setTable(WorkTable* table) {
    // A table that is no longer shown must lose its connection, or its changes would still reset
    // the grid.
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    if (m_table)
        connect(m_table, &WorkTable::contentsChanged, this, &WordGridModel::reload);
    // Runs for a null table too, which empties the grid.
    reload();
}

void WordGridModel::reload() {
    beginResetModel();
    m_rows.clear();
    if (m_table && m_table->exists()) {
        const int n = m_table->count();
        m_rows.reserve(n);
        // Table rows count from 1, m_rows from 0: table row 1 becomes m_rows[0].
        for (int r = 1; r <= n; ++r) {
            const WordRow w = WordRow::from(m_table->row(r));
            m_rows.append({w.danCi, w.ciXing, w.ciYi});
        }
    }
    endResetModel();
}

int WordGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children here.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int WordGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant WordGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // the tooltip shows a long word or meaning that its column cuts short
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_rows.at(index.row()).value(index.column());
    if (role == Qt::FontRole)
        return index.column() == 0 ? lesson::GermanFont(15) : lesson::ChineseFont(14);
    return {};
}

QVariant WordGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::DisplayRole) {
        if (orientation == Qt::Horizontal) {
            static const char* captions[] = {"单词", "词性", "词意"};
            return section >= 0 && section < 3 ? QString::fromUtf8(captions[section]) : QVariant();
        }
        // Vertical section 0 is labelled 1.
        return section + 1; // record numbers
    }
    if (role == Qt::FontRole)
        return lesson::ChineseFont(13, true);
    return {};
}

} // namespace words
