/*
 * Settles where the program's files live and turns names into paths. fromArguments picks one home
 * folder, or separate content, user, config and cache folders when the installed layout is found.
 * The path methods then pass names through one lookup that accepts an existing entry in another
 * letter case, so callers need not know which layout is in use.
 */
#include "core/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

// For /usr/bin the result is /usr/share/vokabro, provided that it contains a data folder.
QString AppPaths::installedShareDir(const QString& executableDir) {
    const QDir exe(executableDir);
    if (QFileInfo(exe.filePath(QStringLiteral("data"))).isDir())
        return {}; // an app folder of its own (the build folder)
    if (exe.dirName() != QLatin1String("bin"))
        return {};
    const QString share = QDir::cleanPath(exe.absoluteFilePath(QStringLiteral("../share/vokabro")));
    return QFileInfo(share + QStringLiteral("/data")).isDir() ? share : QString();
}

// A bad --home sets *error but still returns a path, so the caller has to test the error. On
// success *error is not touched; pass it in empty.
AppPaths AppPaths::fromArguments(const QStringList& args, const QString& executableDir, QString* error) {
    auto given = [&](const QString& dir) {
        if (error && dir.isEmpty())
            *error = QStringLiteral("--home 后面缺少文件夹。用法：--home 文件夹");
        else if (error && !QFileInfo(dir).isDir())
            *error = QStringLiteral("--home 指定的文件夹不存在：%1").arg(QDir::toNativeSeparators(dir));
        return AppPaths(QDir(dir).absolutePath());
    };
    // This form is searched through all arguments first, so it wins over an earlier --home=DIR.
    for (int i = 0; i < args.size(); ++i)
        if (args[i] == QLatin1String("--home"))
            return given(i + 1 < args.size() ? args[i + 1] : QString());
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("--home=")))
            return given(a.mid(7));
    const QString env = qEnvironmentVariable("VOKABRO_HOME");
    if (!env.isEmpty())
        return AppPaths(QDir(env).absolutePath());
    const QString share = installedShareDir(executableDir);
    if (!share.isEmpty()) {
        const QString sub = QStringLiteral("/vokabro");
        return AppPaths(share, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + sub,
                        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + sub,
                        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + sub);
    }
    return AppPaths(QDir(executableDir).absolutePath());
}

// File names are compared without regard to case: an existing "temp" serves for "Temp".
static QString lookup(const QString& dir, const QString& name) {
    // The exact name wins over other spellings and saves listing the folder.
    const QString exact = dir + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir + QLatin1Char('/') + e;
    // Nothing matches: the path in the requested spelling is returned, ready for creating the
    // entry.
    return exact;
}

QString AppPaths::file(const QString& name) const {
    return lookup(m_home, name);
}

QString AppPaths::dataFile(const QString& name) const {
    return lookup(dataDir(), name);
}

// With a single home folder the learner's files sit in data, among the content.
QString AppPaths::userFile(const QString& name) const {
    return separateUserFolders() ? lookup(m_userDir, name) : dataFile(name);
}

QString AppPaths::tempDir() const {
    return lookup(userDir(), QStringLiteral("Temp"));
}

QString AppPaths::backupDir() const {
    return lookup(userDir(), QStringLiteral("Backup"));
}

QString AppPaths::cacheDir() const {
    // A cache folder given to the constructor is used as it stands, without the lookup.
    return m_cacheDir.isEmpty() ? lookup(userDir(), QStringLiteral("Cache")) : m_cacheDir;
}

QString AppPaths::configFile() const {
    return lookup(separateUserFolders() ? m_configDir : m_home, QStringLiteral("Config.ini"));
}

// A plain file named Temp makes this false, as mkpath cannot create a folder over it.
bool AppPaths::ensureTemp() const {
    const QString t = tempDir();
    return QFileInfo(t).isDir() || QDir().mkpath(t);
}
