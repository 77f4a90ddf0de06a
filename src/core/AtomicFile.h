#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Writes a whole small file of the learner's (Config.ini, WZStrList.dat) so that a
// crash, a full disk or a failing device never leaves it torn or empty: the bytes go
// to a hidden temporary file beside it, every write, the fsync and the close are
// checked, and only then is it renamed over the old one (and the folder synced).
// On any failure the temporary file is removed, the old file stays as it was, and
// false is returned with errno's reason in *error (for the learner, in Chinese).
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The learner's words for a failed write's errno ("磁盘空间不足", "没有写入权限", ...).
QString WriteErrorText(int error);

// Moves a damaged file aside as "<path>.damaged" (replacing an older one). False
// when it could not be moved; the file is then left where it is.
bool MoveDamagedAside(const QString& path);

// One file of a group put in place together: `part` (a finished file beside it) is
// renamed over `finalPath`; an empty `part` removes `finalPath` with the others.
struct FileReplacement {
    QString part;
    QString finalPath;
};

// rename(2) as the group replacement calls it: 0 or the errno. Tests pass a failing one.
using RenameFunction = int (*)(const char* from, const char* to);

// Puts a group of files (an MP3 and its lyric file) in place so that either every
// final is new or every one is as it was: the parts are synced first, the old finals
// are moved aside as hidden "<name>.old" beside them, then the parts are renamed over;
// on any failure the new finals go and the old ones come back. A crash half-way leaves
// the ".old" files, which RecoverReplacedFiles settles. False with errno in *error.
bool ReplaceFilesTogether(const QList<FileReplacement>& files, int* error = nullptr,
                          RenameFunction renameFile = nullptr);

// After a replacement that never finished (a crash): when a final of the group is
// missing beside its ".old", every ".old" goes back (the group is old again);
// otherwise the ".old" files are removed (the group was complete).
void RecoverReplacedFiles(const QStringList& finals);

// The hidden name an old final waits under during a replacement.
QString ReplacedAsidePath(const QString& finalPath);

// fsync of a closed file by its name; false with errno.
bool SyncFileByName(const QString& path, int* error = nullptr);
