#pragma once
#include <QString>
#include <QStringList>

#include "words/logic/ProgressRules.h"

class Settings;
class Database;
class WorkTable;

namespace words {

// Stores and restores an unfinished run of a word module: the keys of its section,
// the copy of WordTemp in UnFinishedDB and (listen-and-choose) data/WZStrList.dat.
class ProgressStore {
public:
    ProgressStore(Settings& settings, Database& memory, Database& unfinished, WordModule module,
                  QString choiceListPath);

    // Close-down: what is written by the mode shown (table null: nothing left to learn).
    // The keys name a stored run only after its table (and listen-and-choose's list)
    // reached the disk; when that fails the stored state is cleared instead and
    // *failure says why (the run could not be kept).
    StoreDecision store(int mode, WorkTable* table, const QStringList& remainingChoices = {},
                        QString* failure = nullptr);

    // Opening a stored run: whether a question is asked, and what.
    OfferDecision offer(int mode) const;
    // The reset written on Yes (restoring), No or no question. Follow-reading keeps
    // RecordWZ when it restores.
    void resetKeys(int mode, bool restoring);
    // Copies the stored table back into MEMORY as the table's name and opens it on row 1.
    bool restoreTable(WorkTable& table);
    // The remaining list of listen-and-choose, checked like the stored table: as many
    // entries as ResidualRecordCount says, each a distinct row of the restored table
    // (1..rows). A damaged list is moved aside ("WZStrList.dat.damaged"); false, and
    // *problem says so for the learner.
    bool restoreChoices(int rows, QStringList* out, QString* problem) const;
    int recordWZ() const; // follow-reading's stored row

    QString section() const { return ProgressSection(m_module); }
    QString diskTable() const { return ProgressTable(m_module); }

private:
    Settings& m_settings;
    Database& m_memory;
    Database& m_unfinished;
    WordModule m_module;
    QString m_choicePath;
};

} // namespace words
