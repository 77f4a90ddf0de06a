#pragma once
#include <QString>
#include <QVector>

#include "store/Catalogue.h"
#include "store/UserLibrary.h"
#include "userlib/import/Sheet.h"

// What the learner chose in an import dialog (or on the command line).
struct ImportSettings {
    CatalogueKind kind = CatalogueKind::Word;
    QString unit;
    // Into one group (its stored name); empty: into the unit, in groups of groupSize.
    QString group;
    int groupSize = 15;
    bool skipFirstRow = false;
    // Sheet columns, 0-based; -1 when none was chosen (the part of speech may stay so).
    int textColumn = -1;
    int partOfSpeechColumn = -1;
    int meaningColumn = -1;
};

// A cell whose character the column's code page cannot hold (German: Windows-1252,
// Chinese: GBK): it would be stored altered.
struct UnstorableCell {
    int sheetRow = 0; // 1-based
    int column = 0;   // 0-based
    QString character;
};

struct ImportPlan {
    QVector<ImportedEntry> entries;
    int emptyRowsSkipped = 0;      // no word and no meaning
    int unstorableRowsSkipped = 0; // left out on the learner's word
    QVector<UnstorableCell> unstorable;
    // Group names in order with the number of rows each receives.
    QVector<std::pair<QString, int>> groupCounts() const;
    // The group names alone, in the same order.
    QStringList groups() const;
};

constexpr int kMinGroupSize = 15;

// The stored name of the unit dialogs' group number g (1-based): unit + "第g组".
QString ImportGroupName(const QString& unit, int number);

// The rows to import: the first row left out when asked, empty rows skipped and
// counted, the rest grouped (unit import) or all into the one group. Cells that cannot
// be stored are listed; with skipUnstorableRows their rows are left out too.
ImportPlan PlanImport(const SheetData& sheet, const ImportSettings& s, bool skipUnstorableRows);

// "第3行 A2列『😀』" for a list shown to the learner (the grid's column titles are A1 …).
QString DescribeUnstorable(const QVector<UnstorableCell>& cells, int maxLines = 12);
