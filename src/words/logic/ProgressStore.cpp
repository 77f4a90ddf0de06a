/*
 * Carries out the rules of DecideStore() and DecideOffer() for one module, across the settings,
 * two databases and a list file. store() writes the data first and the keys after it; offer(),
 * restoreTable() and restoreChoices() read them back. restoreChoices() checks the list against the
 * stored residual, so it has to run before resetKeys() sets that to 0. The settings and databases
 * are held by reference and must outlive the object.
 */
#include "words/logic/ProgressStore.h"

#include "words/logic/WordKeys.h"

#include "core/AtomicFile.h"
#include "core/Settings.h"
#include "store/Database.h"
#include "store/ProgressCopy.h"
#include "store/WorkTable.h"
#include "words/logic/ListenChoose.h"

#include <QFileInfo>
#include <QSet>

namespace words {

namespace {
// References bind without reading the strings, so the order in which globals are constructed does
// not matter here.
const QString& kFinish = key::FinishProgress;
const QString& kWZ = key::UnfinishedWZ;
const QString& kResidual = key::ResidualRecordCount;
const QString& kRecordWZ = key::RecordWZ;
} // namespace

ProgressStore::ProgressStore(Settings& settings, Database& memory, Database& unfinished, WordModule module,
                             QString choiceListPath)
    : m_settings(settings), m_memory(memory), m_unfinished(unfinished), m_module(module),
      m_choicePath(std::move(choiceListPath)) {}

StoreDecision ProgressStore::store(int mode, WorkTable* table, const QStringList& remainingChoices,
                                   QString* failure) {
    const bool exists = table && table->exists();
    // A null or missing table counts as 0 rows, which DecideStore() takes as a finished run.
    const int rows = exists ? table->count() : 0;
    const StoreDecision d = DecideStore(m_module, mode, rows == 0, rows, exists ? table->recNo() : 0,
                                        int(remainingChoices.size()));
    if (!d.writeKeys)
        return d;
    // The table goes to disk before the keys say it is there: a crash in between
    // leaves the old state, never keys that point at a missing run.
    QString error;
    bool kept = true;
    if (d.copyTable && exists)
        kept = SaveProgressCopy(m_memory, table->tableName(), m_unfinished, diskTable(), &error);
    if (kept && d.writeChoiceList && exists &&
        !ListenChoose::writeList(m_choicePath, remainingChoices, &error)) {
        kept = false;
        if (error.isEmpty())
            error = QStringLiteral("%1 无法写入").arg(m_choicePath);
    }
    const QString s = section();
    if (!kept) {
        // Nothing may point at a run that is not (wholly) on disk.
        resetKeys(mode, false);
        if (failure)
            *failure = error.isEmpty() ? QStringLiteral("进度文件无法写入") : error;
        // d still holds the intended writes; the failure shows only in *failure.
        return d;
    }
    m_settings.WriteInteger(s, kWZ, d.unfinishedWZ);
    if (d.writeRecordWZ)
        m_settings.WriteInteger(s, kRecordWZ, d.recordWZ);
    if (d.writeResidual)
        m_settings.WriteInteger(s, kResidual, d.residual);
    // Written last, because offer() considers a run only when this key is 1; the values it relies
    // on are in place by then.
    m_settings.WriteInteger(s, kFinish, d.finishProgress);
    return d;
}

OfferDecision ProgressStore::offer(int mode) const {
    const QString s = section();
    return DecideOffer(m_module, mode, m_settings.ReadInteger(s, kFinish, 0),
                       m_settings.ReadInteger(s, kResidual, 0));
}

// RecordWZ survives only when first memorisation restores mode 2, which still needs the row. For
// Review the key is not touched.
void ProgressStore::resetKeys(int mode, bool restoring) {
    const QString s = section();
    m_settings.WriteInteger(s, kWZ, 1);
    m_settings.WriteInteger(s, kFinish, 0);
    m_settings.WriteInteger(s, kResidual, 0);
    if (m_module == WordModule::FirstMemory && !(restoring && mode == 2))
        m_settings.WriteInteger(s, kRecordWZ, 0);
}

bool ProgressStore::restoreTable(WorkTable& table) {
    // Closed before the copy replaces the contents under its name; after a failed copy it stays
    // closed.
    table.close();
    const bool ok = RestoreProgressCopy(m_unfinished, diskTable(), m_memory, table.tableName());
    if (!ok)
        return false;
    return table.open();
}

bool ProgressStore::restoreChoices(int rows, QStringList* out, QString* problem) const {
    const bool present = QFileInfo::exists(m_choicePath);
    bool whole = ListenChoose::readListStrictly(m_choicePath, out);
    // The default -1 matches no list size, so a missing key counts as damage.
    if (whole && out->size() != m_settings.ReadInteger(section(), kResidual, -1))
        whole = false;
    QSet<int> seen;
    // With rows = 5, the list 2, 6 fails at the 6 and 2, 2 at the second 2.
    for (const QString& e : std::as_const(*out)) {
        const int row = e.toInt();
        if (!whole || row < 1 || row > rows || seen.contains(row)) {
            whole = false;
            break;
        }
        seen.insert(row);
    }
    if (whole)
        return true;
    // A failed read can leave the entries before the bad line in *out; the caller must not see
    // them.
    out->clear();
    const QString name = QFileInfo(m_choicePath).fileName();
    if (present && MoveDamagedAside(m_choicePath))
        *problem = QStringLiteral("听选记忆上次未学完的记录文件 %1 已损坏，无法接着学习。\n"
                                  "损坏的文件已改名为 %1.damaged，这一课将重新开始。")
                       .arg(name);
    else
        *problem = QStringLiteral("听选记忆上次未学完的记录文件 %1 不见了或无法读取，无法接着学习。\n"
                                  "这一课将重新开始。")
                       .arg(name);
    return false;
}

int ProgressStore::recordWZ() const {
    return m_settings.ReadInteger(section(), kRecordWZ, 0);
}

} // namespace words
