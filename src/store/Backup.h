#pragma once
#include <QByteArray>
#include <QString>

// File side of backing up and restoring the user database (u_Data.dat). The
// database must not be connected while these run.

struct FileOutcome {
    bool ok = false;
    QString path;   // the file written
    QString reason; // why not, for the learner (Chinese)
};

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
// copied beside the target, flushed and checked again; the old file is kept as
// target + ".bak" until the new one has opened, and put back when anything fails.
// Anything but a good user database is refused with the reason, the old file untouched.
FileOutcome ReplaceUserDatabase(const QString& chosen, const QString& target, const QByteArray& password);
