#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>

#include "core/AppPaths.h"
#include "store/Backup.h"

class Settings;

// What backing up and restoring ask of the shell.
class BackupUi {
public:
    virtual ~BackupUi() = default;
    // Back to the home page, wait until no catalogue job runs, disconnect the databases. False: the user
    // database cannot be released now. Asked before the dialogs and again right before the file is touched
    // (nothing may run an event loop between that and the file change).
    virtual bool releaseUserData() = 0;
    // Before a restore: results still to come for entries of the old file (voices being
    // made) are dropped, never written into the new one.
    virtual void dropPendingWrites() {}
    // Save and open dialogs; an empty result is a cancel.
    virtual QString askSaveFile(const QString& title, const QString& folder, const QString& proposedName) = 0;
    virtual QString askOpenFile(const QString& title, const QString& folder) = 0;
    // "提示" boxes; problem: the message says that something failed.
    virtual bool askYesNo(const QString& text) = 0;
    virtual void tell(const QString& text, bool problem) = 0;
};

// Backup of data/u_Data.dat to a file the learner chooses, and restore from one.
class BackupFlow {
public:
    enum class Outcome { Cancelled, Done, Failed };
    struct Result {
        Outcome outcome = Outcome::Cancelled;
        QString path;    // the file written
        QString message; // what the learner was told
    };

    BackupFlow(Settings& settings, AppPaths paths, QByteArray password, BackupUi& ui);

    static QString SaveTitle() { return QStringLiteral("Vokabro资料备份"); }
    static QString OpenTitle() { return QStringLiteral("Vokabro资料恢复"); }
    static QString DoneBackupMessage() { return QStringLiteral("用户单词、句子资料已经备份完"); }
    static QString DoneRestoreMessage() { return QStringLiteral("用户单词、句子资料已经恢复完"); }
    static QString OverwriteQuestion() { return QStringLiteral("备份文件已经存在，是否进行覆盖？"); }
    // "Vokabro资料备份(yyyymmdd).dat"
    static QString ProposedFileName(const QDate& day);
    // The daily review's records travel beside a backup as "<name>.review".
    static QString ReviewCompanion(const QString& backupFile);

    // SystemSet/BackupPath: the app folder's Backup when the key is missing, the same
    // with a trailing separator when it is empty, else its value.
    QString backupFolder() const;

    Result backup(const QDate& today);
    Result restore();
    // The folder changes of a restore (tests put faults in them).
    void setFileMoves(FileMoves moves) { m_moves = std::move(moves); }

private:
    QString userDataFile() const;
    // The review file copied beside the backup / put back from beside the chosen file;
    // a failure's reason for the learner, empty when done or when there is nothing to copy.
    QString backupReviewFile(const QString& backupFile) const;
    QString restoreReviewFile(const QString& chosen) const;
    Result finish(Outcome outcome, const QString& path, const QString& message);

    Settings& m_settings;
    AppPaths m_paths;
    QByteArray m_password;
    BackupUi& m_ui;
    FileMoves m_moves = SystemFileMoves();
};
