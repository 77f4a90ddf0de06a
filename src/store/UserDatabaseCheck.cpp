/*
 * Checks the learner's library file and puts an empty one in its place when it is missing or
 * damaged, returning the text to show. An interrupted restore is settled first, then the file is
 * sorted into missing, unreadable, sound or damaged. A damaged one is moved aside together with
 * its journal before the new file is made under the same path. The connection is closed before
 * files are moved or created, because it would otherwise still hold the old file.
 */
#include "store/UserDatabaseCheck.h"

#include "store/UserLibrary.h"

#include "core/AtomicFile.h"
#include "store/Backup.h"
#include "store/ContentWriter.h"
#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// Makes an empty library; on failure *why says it for the learner.
bool createFresh(const Databases& databases, const QString& path, QString* why) {
    ContentWriter writer(databases.keys());
    if (writer.createUserDb(path) && writer.finish())
        return true;
    // The text is taken before discard, so the message does not depend on what discarding does to
    // the writer.
    const QString error = writer.lastError();
    writer.discard();
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    // Two signs count as a full disk: SQLite's own wording in the error, or less than 256 KiB
    // (262144 bytes) free in the folder. The second covers a failure whose text does not mention
    // the disk.
    const bool full = error.contains(QLatin1String("disk is full"), Qt::CaseInsensitive) ||
                      (disk.isValid() && disk.bytesAvailable() < 256 * 1024);
    *why = full ? QStringLiteral("磁盘空间不足") : error;
    return false;
}

QString cannotCreate(const QString& path, const QString& why) {
    // Compares with the exact text that createFresh puts into why; the two literals must be
    // changed together, or a full disk falls through to the general message.
    if (why == QLatin1String("磁盘空间不足"))
        return QStringLiteral("磁盘空间不足，无法建立您自己的词库文件 %1。\n"
                              "请腾出一些磁盘空间后重新启动『Vokabro』。")
            .arg(QDir::toNativeSeparators(path));
    return QStringLiteral("无法建立您自己的词库文件 %1（%2）。\n请检查数据文件夹是否可写。")
        .arg(QDir::toNativeSeparators(path), why);
}

} // namespace

QString LatestUserBackup(const QString& folder) {
    if (folder.isEmpty())
        return {};
    // QDir::Time sorts by modification time with the newest first, so the first entry is the
    // latest.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.dat")}, QDir::Files | QDir::Readable, QDir::Time);
    return files.isEmpty() ? QString() : files.first().absoluteFilePath();
}

QString GroupNameClashNotice(Database& user) {
    QStringList lines;
    for (const CatalogueKind kind : {CatalogueKind::Word, CatalogueKind::Sentence})
        for (const QString& group : UserLibrary::ClashingGroups(user, kind))
            lines << QStringLiteral("“%1”中的组『 %2 』").arg(UserLibrary::BookOf(kind), group);
    if (lines.isEmpty())
        return {};
    return QStringLiteral("您的词库里有几个组名称相同，它们的内容会混在一起：\n") +
           lines.join(QLatin1Char('\n')) + QStringLiteral("\n请在“用户单词”或“用户句子”中将其中一个组改名。");
}

QString RenewDamagedUserDatabase(Databases& databases, const QString& backupFolder) {
    Database& db = databases.get(DbName::UserData);
    const QString path = db.binding().path;
    if (path.isEmpty())
        return {};
    QString why;
    // Must come before the test for existence: a library still lying under another name would look
    // missing, and an empty one would be created at its path.
    if (RecoverInterruptedRestore(path))
        qInfo("The library of a cut-off restore took its name back: %s", qPrintable(path));
    const QFileInfo info(path);
    if (!info.exists()) {
        db.disconnect();
        return createFresh(databases, path, &why) ? QString() : cannotCreate(path, why);
    }
    if (!info.isFile() || !info.isReadable())
        return {}; // not ours to move: the catalogue says it cannot be opened
    if (CheckUserDatabaseFile(path, databases.keys().dbPassword).ok)
        return GroupNameClashNotice(db);

    db.disconnect();
    const QString name = info.fileName();
    // A journal left beside it belongs to the damaged file, never to the fresh one.
    const QString journal = path + QStringLiteral("-journal");
    // SQLite looks for a journal by the database's name and could roll this one back into the new
    // file. QFile::rename does not overwrite, so one set aside earlier is removed first.
    if (QFileInfo::exists(journal)) {
        const QString aside = path + QStringLiteral(".damaged-journal");
        QFile::remove(aside);
        QFile::rename(journal, aside);
    }
    if (!MoveDamagedAside(path))
        return QStringLiteral("您自己的词库文件 %1 已损坏，无法使用，也无法改名保存。\n"
                              "请检查数据文件夹是否可写，然后点击状态栏的“恢复”从备份恢复。")
            .arg(QDir::toNativeSeparators(path));
    if (!createFresh(databases, path, &why))
        return QStringLiteral("您自己的词库文件已损坏，已改名为 %1.damaged。\n").arg(name) +
               cannotCreate(path, why);
    QString text = QStringLiteral("您自己的词库（用户单词与句子）文件已损坏，无法使用。\n"
                                  "损坏的文件已改名为 %1.damaged，并已新建一个空的词库。\n")
                       .arg(name);
    const QString backup = LatestUserBackup(backupFolder);
    if (!backup.isEmpty())
        text += QStringLiteral("请点击状态栏的“恢复”，选择最近的备份\n%1\n恢复您的单词和句子。")
                    .arg(QDir::toNativeSeparators(backup));
    else
        text += QStringLiteral("如果您做过备份，请点击状态栏的“恢复”，选择备份文件恢复您的单词和句子。");
    return text;
}
