/*
 * Presents the sentences of a working table as a read-only grid of two text columns. reload()
 * copies the texts into m_lines, and the view is served from that copy, so a change in the table
 * shows only after the next reload, which the table's contentsChanged signal triggers.
 */
#include "sentences/SentenceGridModel.h"

#include "lesson/LessonRows.h"
#include "lesson/ui/WordWidgets.h"
#include "store/WorkTable.h"

namespace sentences {

SentenceGridModel::SentenceGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void SentenceGridModel::setTable(WorkTable* table) {
    // The old table is disconnected first, or its changes would go on reloading a grid that now
    // shows another one.
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    if (m_table)
        connect(m_table, &WorkTable::contentsChanged, this, &SentenceGridModel::reload);
    reload();
}

void SentenceGridModel::reload() {
    beginResetModel();
    m_lines.clear();
    if (m_table && m_table->exists()) {
        // the two text columns only: the recordings stay in the table
        for (const QVariantMap& r : m_table->allRows({column::JuZi, column::JuYi}))
            m_lines.append({r.value(column::JuZi).toString(), r.value(column::JuYi).toString()});
    }
    endResetModel();
}

int SentenceGridModel::rowCount(const QModelIndex& parent) const {
    // The model is flat: only the invisible root has rows, so a valid parent, meaning a cell,
    // reports none.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int SentenceGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant SentenceGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const Line& l = m_lines.at(index.row());
    // the tooltip shows a sentence that its column cuts short
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return index.column() == 0 ? l.sentence : l.translation;
    if (role == Qt::FontRole)
        return index.column() == 0 ? lesson::GermanFont(15) : lesson::ChineseFont(14);
    return {};
}

QVariant SentenceGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::DisplayRole) {
        if (orientation == Qt::Horizontal)
            return section == 0 ? QStringLiteral("句子") : QStringLiteral("中文");
        // Sections count from 0, so the first row is labelled 1.
        return section + 1; // record numbers
    }
    if (role == Qt::FontRole)
        return lesson::ChineseFont(13, true);
    return {};
}

} // namespace sentences
