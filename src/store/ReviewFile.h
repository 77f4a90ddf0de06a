#pragma once
// The daily review's file beside u_Data.dat, as a file: its name, its schema version and
// the checks that backup and restore need without the review store itself.
#include <QString>

struct sqlite3;

namespace review {

inline QString ReviewFileName() {
    return QStringLiteral("ReviewDB.dat");
}
constexpr int ReviewSchemaVersion = 1;

// Makes the file whole for copying (a write-ahead log folded in), without the connection
// of the run: call with the store closed. False when the file does not exist.
bool SettleReviewFile(const QString& path);
// The file opens as a review store and passes its check (restore refuses anything else).
bool IsReviewFile(const QString& path, QString* why = nullptr);

// On an open connection: PRAGMA user_version (-1 when unreadable), quick_check passed,
// both review tables present.
int ReviewFileVersion(sqlite3* db);
bool ReviewFileIntact(sqlite3* db);
bool ReviewFileHasTables(sqlite3* db);

} // namespace review
