/*
 * Replaces files so that an interruption leaves old content to fall back on. A single file is
 * written under a temporary name, synced and renamed over the target. A group is exchanged by
 * first renaming the old files aside, then moving the prepared parts in; a failed move is rolled
 * back at once, and RecoverReplacedFiles settles a set whose exchange was cut short. System error
 * codes are turned into short Chinese reasons for the user.
 */
#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Codes with the same meaning for the user share a text: an exceeded quota or file size limit
// reads as a full disk. 0 stands for a failure without a code.
QString WriteErrorText(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("磁盘空间不足");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("磁盘是只读的");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case EINVAL:
    case EILSEQ:
        return QStringLiteral("文件名含有磁盘不接受的字符");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在");
    case EISDIR:
        return QStringLiteral("同名的文件夹占用了文件名");
    case 0:
        return QStringLiteral("原因不明");
    default:
        return QStringLiteral("错误代码 %1").arg(error);
    }
}

namespace {

// Returns false so that callers can report and leave in one statement.
bool fail(int error, const QString& path, QString* out) {
    if (out)
        *out = QStringLiteral("%1 无法写入（%2）").arg(QFileInfo(path).fileName(), WriteErrorText(error));
    return false;
}

// A rename is a change to the folder, so the folder needs its own fsync to survive a power cut.
// "/a/b" gives "/a", "/b" gives "/", and "b" gives ".". Errors are ignored, as the file itself is
// already in place.
void syncFolderOf(const QByteArray& path) {
    QByteArray dir = path;
    const int slash = dir.lastIndexOf('/');
    dir = slash > 0 ? dir.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    const QFileInfo fi(path);
    if (fi.isDir())
        return fail(EISDIR, path, error);
    const QByteArray target = QFile::encodeName(fi.absoluteFilePath());
    // The temporary file lies in the target's folder because rename cannot cross file systems.
    // mkostemp overwrites the six X in this buffer with a unique ending.
    QByteArray temp = QFile::encodeName(fi.absolutePath() + QStringLiteral("/.") + fi.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno, path, error);
    // The code arrives by value, so close and unlink cannot change the errno being reported.
    auto abandon = [&](int e) {
        ::close(fd);
        ::unlink(temp.constData());
        return fail(e, path, error);
    };
    // The old file's permissions carry over; a new one gets the usual 0666 & ~umask.
    struct stat old;
    mode_t mode;
    if (::stat(target.constData(), &old) == 0) {
        // Keeps the permission bits and drops the file type. The mode has to be set explicitly
        // because mkostemp creates the file for its owner alone.
        mode = old.st_mode & 07777;
    } else {
        // umask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    // write may take fewer bytes than asked, so the loop continues from where it stopped. Empty
    // input skips it and yields an empty file.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        // No progress is treated as a full disk, which keeps the loop from spinning forever.
        if (n == 0)
            return abandon(ENOSPC);
        p += n;
        left -= n;
    }
    // Synced before the rename; otherwise a power cut could leave the final name on incomplete
    // data.
    if (::fsync(fd) != 0)
        return abandon(errno);
    // close can still report a write error. The descriptor is not closed a second time, so abandon
    // is not used here.
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.constData());
        return fail(e, path, error);
    }
    // The switch is one step: a reader opening the target gets the whole old file or the whole new
    // one.
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int e = errno;
        ::unlink(temp.constData());
        return fail(e, path, error);
    }
    syncFolderOf(target);
    return true;
}

// Also false when there is no file at path.
bool MoveDamagedAside(const QString& path) {
    const QString aside = path + QStringLiteral(".damaged");
    // rename(2) replaces an older damaged copy in one step.
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0)
        return false;
    syncFolderOf(QFile::encodeName(QFileInfo(aside).absoluteFilePath()));
    return true;
}

// "/a/x.dat" becomes "/a/.x.dat.old". The exchange and the recovery must both use this name to
// find each other's files.
QString ReplacedAsidePath(const QString& finalPath) {
    const QFileInfo fi(finalPath);
    return fi.dir().filePath(QLatin1Char('.') + fi.fileName() + QStringLiteral(".old"));
}

bool SyncFileByName(const QString& path, int* error) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // Saved before close can overwrite errno.
        const int e = errno;
        if (fd >= 0)
            ::close(fd);
        if (error)
            *error = e;
        return false;
    }
    ::close(fd);
    return true;
}

namespace {

// Gives 0 or the error code, the convention that ReplaceFilesTogether expects of a RenameFunction.
int plainRename(const char* from, const char* to) {
    return ::rename(from, to) == 0 ? 0 : errno;
}

// lstat does not follow links, so even a dangling link counts as existing; a folder does not.
bool existsAsFile(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace

bool ReplaceFilesTogether(const QList<FileReplacement>& files, int* error, RenameFunction renameFile) {
    const RenameFunction mv = renameFile ? renameFile : plainRename;
    auto name = [](const QString& p) { return QFile::encodeName(p); };
    auto failWith = [error](int e) {
        if (error)
            *error = e;
        return false;
    };
    // All parts are synced before anything moves, so a failure here leaves the finals untouched.
    for (const FileReplacement& f : files) {
        int e = 0;
        if (!f.part.isEmpty() && !SyncFileByName(f.part, &e))
            return failWith(e);
    }
    // The old finals step aside first, so that a failure can bring every one back.
    QList<int> aside, placed;
    // New files already placed are removed first, then the old ones return to their names. The two
    // lists record just the moves that succeeded.
    auto rollBack = [&] {
        for (int i : placed)
            ::unlink(name(files[i].finalPath).constData());
        for (int i : aside)
            mv(name(ReplacedAsidePath(files[i].finalPath)).constData(), name(files[i].finalPath).constData());
    };
    for (int i = 0; i < files.size(); ++i) {
        // A final that does not exist yet has nothing to step aside and nothing to restore.
        if (!existsAsFile(files[i].finalPath))
            continue;
        if (const int e = mv(name(files[i].finalPath).constData(),
                             name(ReplacedAsidePath(files[i].finalPath)).constData())) {
            rollBack();
            return failWith(e);
        }
        aside << i;
    }
    for (int i = 0; i < files.size(); ++i) {
        // An empty part means removal: the old file has stepped aside and nothing takes its place.
        if (files[i].part.isEmpty())
            continue;
        if (const int e = mv(name(files[i].part).constData(), name(files[i].finalPath).constData())) {
            rollBack();
            return failWith(e);
        }
        placed << i;
    }
    // The old files are deleted only once every part is in place, since rolling back depends on
    // them.
    for (int i : aside)
        ::unlink(name(ReplacedAsidePath(files[i].finalPath)).constData());
    if (!files.isEmpty())
        syncFolderOf(QFile::encodeName(QFileInfo(files.first().finalPath).absoluteFilePath()));
    return true;
}

// The whole set is judged before any file is touched. An old copy whose final is missing marks a
// broken exchange, and then every old copy goes back, even over a new final. With .A.old beside A,
// but .B.old without B, both old files return, so A and B match again. If no final is missing, the
// old copies are leftovers and are deleted.
void RecoverReplacedFiles(const QStringList& finals) {
    bool interrupted = false;
    for (const QString& f : finals)
        if (existsAsFile(ReplacedAsidePath(f)) && !existsAsFile(f))
            interrupted = true;
    for (const QString& f : finals) {
        const QString old = ReplacedAsidePath(f);
        if (!existsAsFile(old))
            continue;
        if (interrupted)
            ::rename(QFile::encodeName(old).constData(), QFile::encodeName(f).constData());
        else
            ::unlink(QFile::encodeName(old).constData());
    }
}
