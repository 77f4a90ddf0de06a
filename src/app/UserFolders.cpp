/*
 * Makes the learner's folders and whichever of the two databases is missing, then reports success
 * or a reason to show. The steps depend on their order: folders first, then the recovery of a
 * cut-off restore, and after that the test for missing files, so that a recovered library counts
 * as present. Keys are loaded only if something must be created.
 */
#include "app/UserFolders.h"

#include "core/AppPaths.h"
#include "store/Backup.h"
#include "store/ContentWriter.h"
#include "store/KeyFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

bool makeDir(const QString& dir, QString* error) {
    if (QFileInfo(dir).isDir() || QDir().mkpath(dir))
        return true;
    *error = QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(dir));
    return false;
}

} // namespace

bool PrepareUserFolders(const AppPaths& paths, QString* error) {
    if (!paths.separateUserFolders())
        return true;
    // makeDir and the code below write through error unchecked, so a null pointer is redirected
    // here first.
    QString dummy;
    if (!error)
        error = &dummy;
    if (!makeDir(paths.userDir(), error) || !makeDir(paths.tempDir(), error) ||
        !makeDir(paths.backupDir(), error) || !makeDir(QFileInfo(paths.configFile()).absolutePath(), error))
        return false;

    const QString user = paths.userFile(QStringLiteral("u_Data.dat"));
    const QString progress = paths.userFile(QStringLiteral("TempDB.dat"));
    RecoverInterruptedRestore(user); // never an empty library over a cut-off restore
    const bool needUser = !QFileInfo::exists(user), needProgress = !QFileInfo::exists(progress);
    if (!needUser && !needProgress)
        return true;
    StoreKeys keys;
    if (!LoadKeys(paths.dataDir(), &keys, error))
        return false;
    ContentWriter writer(keys);
    // The short-circuit creates just what is missing, and finish() is reached only if that worked.
    if ((needUser && !writer.createUserDb(user)) || (needProgress && !writer.createTempDb(progress)) ||
        !writer.finish()) {
        const QString why = writer.lastError();
        writer.discard();
        // Under 256 KiB free also counts as a full disk, whatever the writer's text says.
        const QStorageInfo disk(paths.userDir());
        if (why.contains(QLatin1String("disk is full"), Qt::CaseInsensitive) ||
            (disk.isValid() && disk.bytesAvailable() < 256 * 1024))
            *error = QStringLiteral(
                         "磁盘空间不足，无法在 %1 建立您的词库和学习进度文件。请腾出磁盘空间后重新启动。")
                         .arg(QDir::toNativeSeparators(paths.userDir()));
        else
            *error = why;
        return false;
    }
    return true;
}
