#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// File side of backing up and restoring the user database (u_Data.dat). The
// database must not be connected while these run.

struct FileOutcome {
    bool ok = false;
    QString path;   // the file written
    QString reason; // why not, for the learner (Chinese)
    // A failed replace: the old file is in its place again (or was never moved). False
    // when putting it back failed too; reason then says where it is.
    bool untouched = true;
};

// The folder changes a replace makes, one call each; tests put faults between them.
struct FileMoves {
    std::function<bool(const QString& from, const QString& to)> rename;      // replaces `to`
    std::function<bool(const QString& existing, const QString& alias)> link; // a second name
};
FileMoves SystemFileMoves();

// The file opens with the key, holds the user tables with their columns and passes
// PRAGMA integrity_check. The file is only read.
FileOutcome CheckUserDatabaseFile(const QString& path, const QByteArray& password);

// "name (2).ext", "name (3).ext", ...: the first name beside path that is free.
QString FreeNameBeside(const QString& path);

// Copies source to target through a temporary file beside it, flushed to disk before
// it takes its name. overwrite false and target present: the copy takes a free name
// beside it (FreeNameBeside) and the existing file stays as it is.
FileOutcome CopyFileSafely(const QString& source, const QString& target, bool overwrite);

// Replaces target by a checked copy of chosen: the chosen file is checked first; it is
// copied beside the target, flushed and checked again; the old file gets the second
// name target + ".bak" (a hard link, else a copy) and the copy is renamed over target,
// so target names a whole library at every moment. The .bak goes once the new file has
// opened; when anything fails the old file is put back. Anything but a good user
// database is refused with the reason, the old file untouched.
FileOutcome ReplaceUserDatabase(const QString& chosen, const QString& target, const QByteArray& password,
                                const FileMoves& moves = SystemFileMoves());

// At start: a target + ".bak" standing without target is the old file of a restore
// that was cut off; it takes its name back (with its journal). True when it did.
bool RecoverInterruptedRestore(const QString& target);
