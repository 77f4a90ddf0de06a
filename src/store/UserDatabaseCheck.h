#pragma once
#include <QString>

class Database;
class Databases;

// The learner's own library (User_Data, u_Data.dat) at start. Reinstalling never
// brings it back, so a damaged file is never left in the way nor deleted: it is
// moved aside as "u_Data.dat.damaged" (its journal beside it), a fresh empty
// library is made, and the message points to "恢复" with the latest backup found
// in backupFolder. A missing file is made silently. When the fresh file cannot be
// made the message says why ("磁盘空间不足" on a full disk).
// A sound file whose groups share names (kept unique since) gets the notice below.
// Returns the message for the learner, empty when there is nothing to say.
QString RenewDamagedUserDatabase(Databases& databases, const QString& backupFolder);

// Names the groups of the library that share one name (a file from before group names
// were kept unique; their rows cannot be told apart). Empty when there are none.
QString GroupNameClashNotice(Database& user);

// The newest backup file (*.dat) in folder, empty when there is none.
QString LatestUserBackup(const QString& folder);
