/*
 * Checks and copies files, and swaps the user database for a chosen backup, preparing the new
 * content under a temporary name first. ReplaceUserDatabase() checks the chosen file, copies it
 * beside the target and checks the copy. FileSwap then keeps the old file as .bak and puts the new
 * one in its place; if that does not open, the old one is put back. RecoverInterruptedRestore()
 * handles a .bak whose target is missing.
 */
#include "store/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "store/Database.h"

namespace {

FileOutcome refused(const QString& reason) {
    FileOutcome o;
    o.reason = reason;
    return o;
}

FileOutcome done(const QString& path) {
    FileOutcome o;
    o.ok = true;
    o.path = path;
    return o;
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A rename reaches the disk only with its folder.
void syncFolder(const QString& path) {
    // Best effort: a folder that cannot be opened or flushed is passed over, and callers are not
    // told.
    const int fd =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool renameOver(const QString& from, const QString& to) {
    // POSIX rename replaces an existing file in one step, so the name is never empty in between.
    // It works only within one file system, which is why temporary files are made beside their
    // target.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Whole copy of source into dest (created or truncated), flushed to disk.
bool writeCopy(const QString& source, const QString& dest, QString* error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error =
            QStringLiteral("无法读取文件 %1（%2）").arg(QDir::toNativeSeparators(source), in.errorString());
        return false;
    }
    QFile out(dest);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error =
            QStringLiteral("无法写入文件 %1（%2）").arg(QDir::toNativeSeparators(dest), out.errorString());
        return false;
    }
    QByteArray block;
    // Blocks of 1 MiB keep memory use independent of the file size. An empty block means the end
    // of the file or a read error; in.error() below tells them apart.
    while (!(block = in.read(1 << 20)).isEmpty()) {
        if (out.write(block) != block.size()) {
            *error = QStringLiteral("无法写入文件 %1（%2）")
                         .arg(QDir::toNativeSeparators(dest), out.errorString());
            out.close();
            QFile::remove(dest);
            return false;
        }
    }
    const bool readOk = in.error() == QFileDevice::NoError;
    // flush() must come first: it hands Qt's buffer to the system, and fsync() can only force out
    // what the system already has.
    const bool flushed = out.flush() && ::fsync(out.handle()) == 0;
    out.close();
    if (!readOk || !flushed) {
        *error =
            !readOk
                ? QStringLiteral("读取文件 %1 时出错（%2）")
                      .arg(QDir::toNativeSeparators(source), in.errorString())
                : QStringLiteral("无法写入文件 %1（%2）").arg(QDir::toNativeSeparators(dest), systemError());
        // An incomplete copy must not stay under dest, where it could pass for a whole one.
        QFile::remove(dest);
        return false;
    }
    return true;
}

struct TableColumns {
    const char* table;
    std::initializer_list<const char*> columns;
};

// What a file must contain to count as user data. Names are compared without regard to case and
// extra tables or columns are accepted; a column added here makes backups without it be refused.
const TableColumns kUserTables[] = {
    {"TB_cUnit", {"ID", "Book", "Unit"}},
    {"TB_cLesson", {"ID", "Book", "Unit", "Lesson"}},
    {"TB_Word",
     {"ID", "DanCi", "YinBiao", "CiXing", "CiYi", "Sound_Vk", "Sound_Chi", "Lesson", "Unit", "Book"}},
    {"TB_jUnit", {"ID", "Book", "Unit"}},
    {"TB_jLesson", {"ID", "Book", "Unit", "Lesson"}},
    {"TB_Sentence", {"ID", "JuZi", "JuYi", "Sound_Vk", "Sound_Chi", "Lesson", "Unit", "Book"}},
};

// One file replaced so that its name is never empty: the old file gets a second
// name (.bak) by a hard link, the new one is renamed over the name, and the old one is
// put back the same way. The old file's journal goes with it: it never belongs to the
// new file. Another file of a restore is one more FileSwap.
class FileSwap {
public:
    // Call keepOld() first, then putNew(); after both succeed, finish with either putBack() or
    // dropOld().
    FileSwap(QString target, const FileMoves& moves)
        : m_target(std::move(target)), m_bak(m_target + QStringLiteral(".bak")), m_moves(moves) {}

    // Without an old file this succeeds and does nothing; m_hadOld then tells putBack() to delete
    // the new file rather than restore one.
    bool keepOld(QString* error) {
        m_hadOld = QFileInfo::exists(m_target);
        if (!m_hadOld)
            return true;
        // link() fails if the new name exists, so leftovers of an earlier swap go first. A stale
        // journal here would also be taken for that of the file kept now.
        QFile::remove(m_bak);
        QFile::remove(m_bak + kJournal);
        // A folder without hard links (FAT) gets a flushed copy instead.
        if (!m_moves.link(m_target, m_bak) && !writeCopy(m_target, m_bak, error))
            return false;
        // SQLite finds a rollback journal by the database's name. Left in place, the old journal
        // could be played back into the new file; moved along, it can still roll back the old one.
        if (QFileInfo::exists(m_target + kJournal)) {
            if (!m_moves.rename(m_target + kJournal, m_bak + kJournal)) {
                *error = QStringLiteral("无法替换用户资料文件（%1）。").arg(systemError());
                QFile::remove(m_bak);
                return false;
            }
            m_movedJournal = true;
        }
        syncFolder(m_target);
        return true;
    }

    bool putNew(const QString& file, QString* error) {
        if (!m_moves.rename(file, m_target)) {
            *error = QStringLiteral("无法替换用户资料文件（%1）。").arg(systemError());
            // The old file still has its name: only its journal comes back.
            if (m_movedJournal)
                m_moves.rename(m_bak + kJournal, m_target + kJournal);
            QFile::remove(m_bak);
            return false;
        }
        syncFolder(m_target);
        return true;
    }

    // False: the old file could not take its name back; *error says where it is.
    bool putBack(QString* error) {
        bool ok = true;
        if (m_hadOld) {
            // The rename replaces the rejected file in one step. The journal follows only after
            // that succeeds, so it does not end up beside the new database.
            ok = m_moves.rename(m_bak, m_target);
            if (ok && QFileInfo::exists(m_bak + kJournal))
                ok = m_moves.rename(m_bak + kJournal, m_target + kJournal);
        } else {
            QFile::remove(m_target);
        }
        syncFolder(m_target);
        if (!ok)
            *error = QStringLiteral("原有的用户资料没能放回原处，它保存在 %1 中，请勿删除。")
                         .arg(QDir::toNativeSeparators(m_bak));
        return ok;
    }

    void dropOld() {
        // This gives up the way back, so it has to wait until the new database has been opened.
        QFile::remove(m_bak);
        QFile::remove(m_bak + kJournal);
    }

private:
    static inline const QString kJournal = QStringLiteral("-journal");
    QString m_target, m_bak;
    // Held by reference: the caller's moves must outlive the swap.
    const FileMoves& m_moves;
    bool m_hadOld = false;
    bool m_movedJournal = false;
};

} // namespace

// Goes from cheap to costly checks: the file exists and is readable, it opens with the password,
// it has the needed columns, and its whole content is consistent. The first check that fails
// decides the message.
FileOutcome CheckUserDatabaseFile(const QString& path, const QByteArray& password) {
    const QFileInfo info(path);
    if (!info.isFile())
        return refused(QStringLiteral("找不到所选文件。"));
    if (!info.isReadable())
        return refused(QStringLiteral("无法读取所选文件。"));
    Database db(DatabaseBinding{QStringLiteral("Check"), path, password, false});
    QString error;
    if (!db.connect(&error)) {
        // The store reports a wrong key or a foreign file as "not a database"; anything
        // else that stops the first read is a damaged or incomplete file.
        if (error.contains(QStringLiteral("不是数据库文件")))
            return refused(QStringLiteral(
                "所选文件不是Vokabro的用户资料备份（不是数据库文件，或无法用本软件的密码打开）。"));
        return refused(QStringLiteral("所选文件已损坏，可能不完整。"));
    }
    for (const TableColumns& t : kUserTables) {
        Query q(db);
        q.setSql({QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(t.table))});
        if (!q.exec())
            return refused(QStringLiteral("所选文件已损坏，无法使用。"));
        // For an unknown table, table_info returns no rows and no error, so a missing table shows
        // up here as missing columns.
        QStringList have;
        for (int r = 0; r < q.rowCount(); ++r)
            have << q.text(r, QStringLiteral("name")).toLower();
        for (const char* c : t.columns)
            if (!have.contains(QString::fromLatin1(c).toLower()))
                return refused(QStringLiteral(
                    "所选文件不是用户资料备份（其中没有用户单词与句子的表），可能是词库或其他资料文件。"));
    }
    Query check(db);
    check.setSql({QStringLiteral("PRAGMA integrity_check")});
    // SQLite answers with the single row "ok" or with rows describing problems, so the first row
    // is enough.
    if (!check.exec() || check.rowCount() == 0 ||
        check.text(0, QStringLiteral("integrity_check")) != QLatin1String("ok"))
        return refused(QStringLiteral("所选文件已损坏（完整性检查未通过），可能不完整。"));
    return done(path);
}

QString FreeNameBeside(const QString& path) {
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // With data.db and "data (2).db" present, asking for data.db gives "data (3).db". The name is
    // looked up, not reserved.
    for (int n = 2;; ++n) {
        const QString candidate = dir + QLatin1Char('/') + base + QStringLiteral(" (%1)").arg(n) + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

FileOutcome CopyFileSafely(const QString& source, const QString& target, bool overwrite) {
    if (!QFileInfo(source).isFile())
        return refused(QStringLiteral("找不到文件 %1。").arg(QDir::toNativeSeparators(source)));
    // The copy is completed under this name before the target is touched, so a failed copy leaves
    // an existing target as it was.
    const QString part = target + QStringLiteral(".part");
    QString error;
    if (!writeCopy(source, part, &error))
        return refused(error);
    // Without overwrite, a taken name is no error: the file lands under a free name beside it, and
    // the outcome's path says which.
    QString dest = target;
    bool moved;
    if (overwrite || !QFileInfo::exists(target)) {
        moved = renameOver(part, dest);
    } else {
        // QFile::rename never replaces an existing file.
        dest = FreeNameBeside(target);
        moved = QFile::rename(part, dest);
    }
    if (!moved) {
        error = QStringLiteral("无法写入文件 %1（%2）").arg(QDir::toNativeSeparators(dest), systemError());
        QFile::remove(part);
        return refused(error);
    }
    syncFolder(dest);
    return done(dest);
}

FileMoves SystemFileMoves() {
    return {renameOver, [](const QString& existing, const QString& alias) {
                return ::link(QFile::encodeName(existing).constData(),
                              QFile::encodeName(alias).constData()) == 0;
            }};
}

FileOutcome ReplaceUserDatabase(const QString& chosen, const QString& target, const QByteArray& password,
                                const FileMoves& moves) {
    FileOutcome check = CheckUserDatabaseFile(chosen, password);
    if (!check.ok)
        return check;

    const QString temp = target + QStringLiteral(".restoring");
    QString error;
    if (!writeCopy(chosen, temp, &error))
        return refused(error);
    // The copy is what becomes the database, so it has to pass the same check as its source. The
    // old database is still in place here.
    check = CheckUserDatabaseFile(temp, password);
    if (!check.ok) {
        QFile::remove(temp);
        return refused(QStringLiteral("复制所选文件时出错：") + check.reason);
    }

    FileSwap swap(target, moves);
    // The order matters: if keepOld() fails, putNew() is not tried, so no new file goes in without
    // the old one kept. In both failures temp still has its own name and is removed.
    if (!swap.keepOld(&error) || !swap.putNew(temp, &error)) {
        QFile::remove(temp);
        return refused(error);
    }

    Database opened(DatabaseBinding{QStringLiteral("Restored"), target, password, false});
    if (!opened.connect()) {
        // Disconnected before putBack() renames or deletes the file it was opened on.
        opened.disconnect();
        FileOutcome o = refused(QStringLiteral("恢复后的用户资料文件无法打开。"));
        if (!swap.putBack(&error)) {
            // The one refusal here that clears untouched: the way back failed, and the added text
            // names the .bak file to keep.
            o.untouched = false;
            o.reason += error;
        }
        return o;
    }
    opened.disconnect();
    swap.dropOld();
    return done(target);
}

bool RecoverInterruptedRestore(const QString& target) {
    const QString bak = target + QStringLiteral(".bak");
    // Acts only when the target is missing and .bak is a file; an existing target is left alone
    // even with a .bak beside it.
    if (QFileInfo::exists(target) || !QFileInfo(bak).isFile())
        return false;
    const QString journal = QStringLiteral("-journal");
    if (!renameOver(bak, target))
        return false;
    // Database first, journal second: if the first rename fails, both still carry their .bak names
    // and remain a pair.
    if (QFileInfo::exists(bak + journal))
        renameOver(bak + journal, target + journal);
    syncFolder(target);
    return true;
}
