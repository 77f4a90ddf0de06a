/*
 * Works in two stages, folders first and then the databases inside them, and leaves as soon as
 * nothing is missing, so the keys are read only when a database has to be created.
 */
#include "app/UserFolders.h"

#include "core/AppPaths.h"
#include "store/ContentWriter.h"
#include "store/KeyFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool makeDir(const QString& dir, QString* error) {
    // A plain file of that name is not a folder and makes mkpath fail, which ends in the error
    // text.
    if (QFileInfo(dir).isDir() || QDir().mkpath(dir))
        return true;
    *error = QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(dir));
    return false;
}

} // namespace

bool PrepareUserFolders(const AppPaths& paths, QString* error) {
    if (!paths.separateUserFolders())
        return true;
    // Lets the caller pass null while the code below writes through the pointer freely.
    QString dummy;
    if (!error)
        error = &dummy;
    if (!makeDir(paths.userDir(), error) || !makeDir(paths.tempDir(), error) ||
        !makeDir(paths.backupDir(), error) || !makeDir(QFileInfo(paths.configFile()).absolutePath(), error))
        return false;

    const QString user = paths.userFile(QStringLiteral("u_Data.dat"));
    const QString progress = paths.userFile(QStringLiteral("TempDB.dat"));
    const bool needUser = !QFileInfo::exists(user), needProgress = !QFileInfo::exists(progress);
    if (!needUser && !needProgress)
        return true;
    StoreKeys keys;
    if (!LoadKeys(paths.dataDir(), &keys, error))
        return false;
    ContentWriter writer(keys);
    // Only the missing database is created, and finish() runs only when that worked. On failure
    // the reason is taken before discard().
    if ((needUser && !writer.createUserDb(user)) || (needProgress && !writer.createTempDb(progress)) ||
        !writer.finish()) {
        *error = writer.lastError();
        writer.discard();
        return false;
    }
    return true;
}
