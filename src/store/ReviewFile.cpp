#include "store/ReviewFile.h"

#include "store/Database.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace review {

namespace {

// The first column of the statement's first row as text; false when it has no row.
bool FirstValue(sqlite3* db, const char* sql, QByteArray* value) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return false;
    }
    const bool row = sqlite3_step(s) == SQLITE_ROW;
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into
    // the QByteArray first.
    if (row)
        *value = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return row;
}

} // namespace

int ReviewFileVersion(sqlite3* db) {
    QByteArray v;
    return FirstValue(db, "PRAGMA user_version", &v) ? v.toInt() : -1;
}

bool ReviewFileIntact(sqlite3* db) {
    QByteArray v;
    // A sound database answers with the single row "ok", a damaged one with rows naming the
    // problems, so the first row is enough to decide.
    return FirstValue(db, "PRAGMA quick_check", &v) && v == "ok";
}

bool ReviewFileHasTables(sqlite3* db) {
    QByteArray v;
    return FirstValue(db,
                      "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                      "('ReviewCard','ReviewLog')",
                      &v) &&
           v.toInt() == 2;
}

bool SettleReviewFile(const QString& path) {
    if (!QFileInfo::exists(path))
        return false;
    Database db(DatabaseBinding{QStringLiteral("ReviewCopy"), path, {}, false});
    if (!db.connect())
        return false;
    sqlite3_exec(db.handle(), "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr,
                 nullptr, nullptr);
    db.disconnect();
    return true;
}

bool IsReviewFile(const QString& path, QString* why) {
    Database db(DatabaseBinding{QStringLiteral("ReviewCheck"), path, {}, false});
    auto refuse = [&](const QString& text) {
        if (why)
            *why = text;
        db.disconnect();
        return false;
    };
    if (!db.connect())
        return refuse(QStringLiteral("复习记录文件无法打开。"));
    // SQLite reports version 0 for a file that never set one, and the helper gives -1 when it
    // cannot be read; both fall below 1 and are refused.
    if (!ReviewFileHasTables(db.handle()) || ReviewFileVersion(db.handle()) < 1)
        return refuse(QStringLiteral("文件不是复习记录。"));
    if (ReviewFileVersion(db.handle()) > ReviewSchemaVersion)
        return refuse(QStringLiteral("复习记录文件由较新版本的Vokabro建立。"));
    if (!ReviewFileIntact(db.handle()))
        return refuse(QStringLiteral("复习记录文件已损坏。"));
    db.disconnect();
    return true;
}

} // namespace review
