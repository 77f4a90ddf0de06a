#include "userlib/logic/BackupFlow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Settings.h"
#include "store/Backup.h"
#include "store/ReviewFile.h"

namespace {
const QString kSection = QStringLiteral("SystemSet");
const QString kBackupPath = QStringLiteral("BackupPath");
} // namespace

BackupFlow::BackupFlow(Settings& settings, AppPaths paths, QByteArray password, BackupUi& ui)
    : m_settings(settings), m_paths(std::move(paths)), m_password(std::move(password)), m_ui(ui) {}

QString BackupFlow::ProposedFileName(const QDate& day) {
    return QStringLiteral("Vokabro资料备份(") + day.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(").dat");
}

QString BackupFlow::backupFolder() const {
    // A value no ini line can hold tells a missing key from an empty one.
    const QString missing(QChar(1));
    const QString value = m_settings.ReadString(kSection, kBackupPath, missing);
    const QString standard = m_paths.backupDir();
    if (value == missing)
        return standard;
    if (value.isEmpty())
        return standard + QLatin1Char('/');
    return value;
}

QString BackupFlow::userDataFile() const {
    return m_paths.userFile(QStringLiteral("u_Data.dat"));
}

QString BackupFlow::ReviewCompanion(const QString& backupFile) {
    const QFileInfo info(backupFile);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".review");
}

QString BackupFlow::backupReviewFile(const QString& backupFile) const {
    const QString reviews = m_paths.userFile(review::ReviewFileName());
    if (!review::SettleReviewFile(reviews))
        return {}; // no daily review yet
    const FileOutcome copy = CopyFileSafely(reviews, ReviewCompanion(backupFile), true);
    return copy.ok ? QString() : copy.reason;
}

QString BackupFlow::restoreReviewFile(const QString& chosen) const {
    const QString companion = ReviewCompanion(chosen);
    if (!QFileInfo::exists(companion))
        return {}; // a backup from before the daily review: its records stay as they are
    QString why;
    if (!review::IsReviewFile(companion, &why))
        return why;
    const QString target = m_paths.userFile(review::ReviewFileName());
    review::SettleReviewFile(target);
    // A side log left of the old file must never be read into the restored one.
    for (const char* tail : {"-wal", "-shm", "-journal"})
        QFile::remove(target + QLatin1String(tail));
    const FileOutcome copy = CopyFileSafely(companion, target, true);
    return copy.ok ? QString() : copy.reason;
}

BackupFlow::Result BackupFlow::finish(Outcome outcome, const QString& path, const QString& message) {
    // A cancel arrives with an empty message, so it ends without a box.
    if (!message.isEmpty())
        m_ui.tell(message, outcome == Outcome::Failed);
    return {outcome, path, message};
}

BackupFlow::Result BackupFlow::backup(const QDate& today) {
    if (!m_ui.releaseUserData())
        return finish(Outcome::Failed, {}, QStringLiteral("备份失败：用户资料正在使用中，请稍后再试。"));
    const QString folder = backupFolder();
    // The standard folder is made on first use so that the dialog opens in it.
    if (folder.startsWith(m_paths.backupDir()))
        QDir().mkpath(m_paths.backupDir());
    const QString chosen = m_ui.askSaveFile(SaveTitle(), folder, ProposedFileName(today));
    if (chosen.isEmpty())
        return finish(Outcome::Cancelled, {}, {});
    bool overwrite = false;
    if (QFileInfo::exists(chosen))
        overwrite = m_ui.askYesNo(OverwriteQuestion());
    m_settings.WriteString(kSection, kBackupPath, folder);
    // The dialogs ran an event loop: whatever reconnected meanwhile lets go again.
    if (!m_ui.releaseUserData())
        return finish(Outcome::Failed, {}, QStringLiteral("备份失败：用户资料正在使用中，请稍后再试。"));
    const FileOutcome copy = CopyFileSafely(userDataFile(), chosen, overwrite);
    if (!copy.ok)
        return finish(Outcome::Failed, {}, QStringLiteral("备份失败：") + copy.reason);
    const QString reviewProblem = backupReviewFile(copy.path);
    if (!reviewProblem.isEmpty())
        return finish(Outcome::Failed, copy.path,
                      QStringLiteral("用户单词、句子资料已经备份完，但今日复习的记录未能备份：") +
                          reviewProblem);
    return finish(Outcome::Done, copy.path, DoneBackupMessage());
}

BackupFlow::Result BackupFlow::restore() {
    if (!m_ui.releaseUserData())
        return finish(Outcome::Failed, {}, QStringLiteral("恢复失败：用户资料正在使用中，请稍后再试。"));
    const QString chosen = m_ui.askOpenFile(OpenTitle(), backupFolder());
    if (chosen.isEmpty())
        return finish(Outcome::Cancelled, {}, {});
    // The dialog's event loop may have delivered voice results or a recording that
    // reconnected the library: let go right before the file is replaced.
    m_ui.dropPendingWrites();
    if (!m_ui.releaseUserData())
        return finish(Outcome::Failed, {}, QStringLiteral("恢复失败：用户资料正在使用中，请稍后再试。"));
    const FileOutcome replaced = ReplaceUserDatabase(chosen, userDataFile(), m_password, m_moves);
    if (!replaced.ok)
        return finish(
            Outcome::Failed, {},
            QStringLiteral("恢复失败：") + replaced.reason +
                (replaced.untouched ? QStringLiteral("原有的用户单词与句子没有改变。") : QString()));
    const QString reviewProblem = restoreReviewFile(chosen);
    if (!reviewProblem.isEmpty())
        return finish(Outcome::Failed, replaced.path,
                      QStringLiteral("用户单词、句子资料已经恢复完，但今日复习的记录未能恢复：") +
                          reviewProblem + QStringLiteral("原有的复习记录没有改变。"));
    return finish(Outcome::Done, replaced.path, DoneRestoreMessage());
}
