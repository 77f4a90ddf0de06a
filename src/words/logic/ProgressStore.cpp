/*
 * Carries out the store and offer rules against the settings, the two databases and the choice
 * list file. On closing, store() saves the data first and the keys after it. On opening, offer()
 * reads those keys, and the caller then resets them and restores the table, the choices or the
 * row. The settings and databases are held by reference and must outlive this object.
 */
#include "words/logic/ProgressStore.h"

#include "words/logic/WordKeys.h"

#include "core/Settings.h"
#include "store/Database.h"
#include "store/ProgressCopy.h"
#include "store/WorkTable.h"
#include "words/logic/ListenChoose.h"

namespace words {

namespace {
const QString& kFinish = key::FinishProgress;
const QString& kWZ = key::UnfinishedWZ;
const QString& kResidual = key::ResidualRecordCount;
const QString& kRecordWZ = key::RecordWZ;
} // namespace

ProgressStore::ProgressStore(Settings& settings, Database& memory, Database& unfinished, WordModule module,
                             QString choiceListPath)
    : m_settings(settings), m_memory(memory), m_unfinished(unfinished), m_module(module),
      m_choicePath(std::move(choiceListPath))
{
}

StoreDecision ProgressStore::store(int mode, WorkTable* table, const QStringList& remainingChoices,
                                   QString* failure)
{
    const bool exists = table && table->exists();
    const int rows = exists ? table->count() : 0;
    const StoreDecision d =
        DecideStore(m_module, mode, rows == 0, rows, exists ? table->recNo() : 0, int(remainingChoices.size()));
    // Nothing is touched in this case, so a run stored earlier stays on offer.
    if (!d.writeKeys)
        return d;
    // The table goes to disk before the keys say it is there: a crash in between
    // leaves the old state, never keys that point at a missing run.
    QString error;
    bool kept = true;
    if (d.copyTable && exists)
        kept = SaveProgressCopy(m_memory, table->tableName(), m_unfinished, diskTable(), &error);
    // The list is written only once the table copy has succeeded; either failure discards the
    // whole run.
    if (kept && d.writeChoiceList && exists && !ListenChoose::writeList(m_choicePath, remainingChoices)) {
        kept = false;
        error = QStringLiteral("%1 无法写入").arg(m_choicePath);
    }
    const QString s = section();
    if (!kept) {
        // Nothing may point at a run that is not (wholly) on disk.
        resetKeys(mode, false);
        if (failure)
            *failure = error.isEmpty() ? QStringLiteral("进度文件无法写入") : error;
        // The decision is returned as planned although the keys were reset; only *failure reports
        // the loss.
        return d;
    }
    m_settings.WriteInteger(s, kWZ, d.unfinishedWZ);
    if (d.writeRecordWZ)
        m_settings.WriteInteger(s, kRecordWZ, d.recordWZ);
    if (d.writeResidual)
        m_settings.WriteInteger(s, kResidual, d.residual);
    // Written after the values it vouches for, since offer() considers a run only when this key is
    // 1.
    m_settings.WriteInteger(s, kFinish, d.finishProgress);
    return d;
}

OfferDecision ProgressStore::offer(int mode) const
{
    const QString s = section();
    // Missing keys read as 0, so fresh settings lead to no offer.
    return DecideOffer(m_module, mode, m_settings.ReadInteger(s, kFinish, 0), m_settings.ReadInteger(s, kResidual, 0));
}

void ProgressStore::resetKeys(int mode, bool restoring)
{
    const QString s = section();
    m_settings.WriteInteger(s, kWZ, 1);
    m_settings.WriteInteger(s, kFinish, 0);
    m_settings.WriteInteger(s, kResidual, 0);
    // Restoring mode 2 still needs the stored row, which recordWZ() can read after this reset. The
    // review module never writes that key.
    if (m_module == WordModule::FirstMemory && !(restoring && mode == 2))
        m_settings.WriteInteger(s, kRecordWZ, 0);
}

bool ProgressStore::restoreTable(WorkTable& table)
{
    // Closed first because the copy replaces the table under the same name; if the copy fails, the
    // table stays closed.
    table.close();
    const bool ok = RestoreProgressCopy(m_unfinished, diskTable(), m_memory, table.tableName());
    if (!ok)
        return false;
    return table.open();
}

QStringList ProgressStore::restoreChoices() const
{
    return ListenChoose::readList(m_choicePath);
}

int ProgressStore::recordWZ() const
{
    return m_settings.ReadInteger(section(), kRecordWZ, 0);
}

} // namespace words
