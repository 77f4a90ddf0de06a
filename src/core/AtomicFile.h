#pragma once
#include <QByteArray>
#include <QString>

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
