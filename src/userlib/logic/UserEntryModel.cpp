/*
 * Serves a group's words or sentences to a table view, plus at most one blank row that exists only
 * as the m_pending flag. Since m_entries never receives that row, its index equals
 * m_entries.size(), and the range guard in entryAt makes its cells come back empty with no special
 * case. Cell reads run from data through cellText to entryAt. Two free functions beside the class
 * work out column widths and step a text search through the stored rows.
 */
#include "userlib/logic/UserEntryModel.h"

#include <cmath>

UserEntryModel::UserEntryModel(CatalogueKind kind, QObject* parent)
    : QAbstractTableModel(parent), m_kind(kind) {}

void UserEntryModel::setEntries(const QVector<UserEntry>& entries) {
    beginResetModel();
    m_entries = entries;
    // A reload also ends an addition in progress; clearing the flag inside the reset lets views
    // learn of both changes at once.
    m_pending = false;
    endResetModel();
}

UserEntry UserEntryModel::entryAt(int row) const {
    return row >= 0 && row < m_entries.size() ? m_entries[row] : UserEntry{};
}

int UserEntryModel::rowOf(qint64 id) const {
    for (int r = 0; r < m_entries.size(); ++r)
        if (m_entries[r].id == id)
            return r;
    return -1;
}

int UserEntryModel::appendPending() {
    if (!m_pending) {
        // First and last are equal because one row comes in: with 3 entries it is row 3. A second
        // call inserts nothing and returns the same index.
        beginInsertRows({}, m_entries.size(), m_entries.size());
        m_pending = true;
        endInsertRows();
    }
    return m_entries.size();
}

void UserEntryModel::dropPending() {
    if (!m_pending)
        return;
    // Announced while rowCount still includes the blank row; the flag may fall only between begin
    // and end.
    beginRemoveRows({}, m_entries.size(), m_entries.size());
    m_pending = false;
    endRemoveRows();
}

QStringList UserEntryModel::columnTitles() const {
    if (m_kind == CatalogueKind::Word)
        return {QStringLiteral("单词"), QStringLiteral("词性"), QStringLiteral("词意")};
    return {QStringLiteral("句子"), QStringLiteral("句意")};
}

bool UserEntryModel::isGermanColumn(int column) const {
    return m_kind == CatalogueKind::Word ? column <= 1 : column == 0;
}

QString UserEntryModel::cellText(int row, int column) const {
    const UserEntry e = entryAt(row);
    if (m_kind == CatalogueKind::Sentence)
        return column == 0 ? e.text : column == 1 ? e.meaning : QString();
    switch (column) {
    case 0:
        return e.text;
    case 1:
        return e.partOfSpeech;
    case 2:
        return e.meaning;
    default:
        return {};
    }
}

int UserEntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size()) + (m_pending ? 1 : 0);
}

int UserEntryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columnTitles().size());
}

QVariant UserEntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const QString t = cellText(index.row(), index.column());
        if (role == Qt::ToolTipRole && m_kind == CatalogueKind::Word && index.column() == 0) {
            const QString ipa = entryAt(index.row()).transcription;
            if (!t.isEmpty() && !ipa.isEmpty())
                return t + QLatin1Char(' ') + ipa; // the word with its transcription
        }
        // An empty tooltip becomes an invalid QVariant, while an empty display cell stays an empty
        // string.
        return role == Qt::ToolTipRole && t.isEmpty() ? QVariant() : QVariant(t);
    }
    return {};
}

QVariant UserEntryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return columnTitles().value(section);
    // Record numbers; the row being added has none yet.
    return section < m_entries.size() ? QVariant(section + 1) : QVariant(QStringLiteral("*"));
}

QVector<int> EntryColumnWidths(CatalogueKind kind, int gridWidth) {
    const double room = gridWidth - 57;
    const QVector<double> shares =
        kind == CatalogueKind::Word ? QVector<double>{0.35, 0.15, 0.50} : QVector<double>{0.50, 0.50};
    QVector<int> out;
    // Words at width 657 leave 600, giving 210, 90 and 300. Rounding each share alone can shift
    // the sum: sentences at 158 leave 101 and give 51 twice.
    for (double s : shares)
        out << int(std::lround(room * s));
    return out;
}

int FindEntryRow(const UserEntryModel& model, const QString& text, int column, int from, bool forward,
                 Qt::CaseSensitivity cs) {
    // Counts stored entries only, so the blank row is never searched.
    const int rows = int(model.entries().size());
    if (text.isEmpty() || rows == 0)
        return -1;
    const int columns = model.columnCount();
    auto matches = [&](int r) {
        for (int c = 0; c < columns; ++c)
            if ((column < 0 || column == c) && model.cellText(r, c).contains(text, cs))
                return true;
        return false;
    };
    if (forward) {
        for (int r = from < 0 ? 0 : from + 1; r < rows; ++r)
            if (matches(r))
                return r;
    } else {
        // The clamp keeps a start on or past the blank row usable: with 3 entries, from 3 or 7
        // begins at row 2. From 0 nothing is left to try; the search does not wrap round.
        for (int r = from < 0 ? rows - 1 : std::min(from, rows) - 1; r >= 0; --r)
            if (matches(r))
                return r;
    }
    return -1;
}
