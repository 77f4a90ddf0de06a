#pragma once
#include <QAbstractTableModel>
#include <QVector>

#include "store/UserLibrary.h"

// The grid's rows: a group's words (单词, 词性, 词意) or sentences (句子, 句意),
// deciphered. While adding, an empty row stands at the end.
class UserEntryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit UserEntryModel(CatalogueKind kind, QObject* parent = nullptr);

    void setEntries(const QVector<UserEntry>& entries);
    const QVector<UserEntry>& entries() const { return m_entries; }
    // The entry at row, or an empty one (id 0) for the pending row or out of range.
    UserEntry entryAt(int row) const;
    int rowOf(qint64 id) const;
    // The empty row of an entry being added.
    int appendPending();
    void dropPending();
    bool hasPending() const { return m_pending; }

    // Column texts, for the grid, its tooltips and the find dialog.
    QString cellText(int row, int column) const;
    QStringList columnTitles() const;
    // Fonts by column: true for the German columns.
    bool isGermanColumn(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    CatalogueKind m_kind;
    QVector<UserEntry> m_entries;
    bool m_pending = false;
};

// Column widths of the grid for its width: 35 %, 15 %, 50 % (words) or 50 %, 50 %
// (sentences) of (width - 57), each rounded.
QVector<int> EntryColumnWidths(CatalogueKind kind, int gridWidth);

// The next row from `from` (exclusive; -1 starts at the top, or at the bottom going
// backwards) whose text holds `text`, in one column or in all (column -1). -1: none.
int FindEntryRow(const UserEntryModel& model, const QString& text, int column, int from, bool forward,
                 Qt::CaseSensitivity cs);
