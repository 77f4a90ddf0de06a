#pragma once
#include <QString>

// The app folder: the executable's folder by default, or --home DIR / VOKABRO_HOME.
// data, Temp, Backup, MuteData, Help, Config.ini and the prompt sounds live there.
//
// Installed (the executable in <prefix>/bin beside <prefix>/share/vokabro/data and
// without a data folder of its own) the content is read from <prefix>/share/vokabro
// and the learner's files live in the XDG folders: Config.ini in
// $XDG_CONFIG_HOME/vokabro, u_Data.dat, TempDB.dat, WZStrList.dat, Temp and Backup
// in $XDG_DATA_HOME/vokabro, the pictures kept between runs in $XDG_CACHE_HOME/vokabro.
class AppPaths {
public:
    AppPaths() = default;
    explicit AppPaths(QString home) : m_home(std::move(home)) {}
    // The installed layout: content in `shared`, the learner's files in `userDir`, Config.ini in `configDir`.
    AppPaths(QString shared, QString userDir, QString configDir, QString cacheDir = {})
        : m_home(std::move(shared)), m_userDir(std::move(userDir)), m_configDir(std::move(configDir)),
          m_cacheDir(std::move(cacheDir)) {}

    // From argv (--home DIR), then VOKABRO_HOME, then the installed layout, then the executable's folder.
    // A --home without a folder, or naming a folder that does not exist (a typing
    // slip would otherwise make a new, empty one), sets *error (for stderr, in Chinese);
    // the start is then refused.
    static AppPaths fromArguments(const QStringList& args, const QString& executableDir,
                                  QString* error = nullptr);
    // <prefix>/share/vokabro when executableDir is <prefix>/bin of an installed layout, else empty.
    static QString installedShareDir(const QString& executableDir);

    QString home() const { return m_home; }  // the content: data, MuteData, Help, prompt sounds
    QString file(const QString& name) const; // home/name (case-insensitive lookup of an existing entry)
    QString dataDir() const { return file(QStringLiteral("data")); }
    QString dataFile(const QString& name) const; // data/name, case-insensitive like the rest
    QString muteDir() const { return file(QStringLiteral("MuteData")); }

    // The learner's own files.
    bool separateUserFolders() const { return !m_userDir.isEmpty(); }
    QString userDir() const { return separateUserFolders() ? m_userDir : m_home; }
    QString
    userFile(const QString& name) const; // u_Data.dat, TempDB.dat, WZStrList.dat: data/name or userDir/name
    QString tempDir() const;
    QString backupDir() const;
    QString configFile() const;
    // What the program keeps between runs to start faster, and may lose at any time:
    // the installed layout's cache folder, else Cache beside the learner's files.
    QString cacheDir() const;

    // Creates Temp when it is missing; false when it cannot be created.
    bool ensureTemp() const;

private:
    QString m_home;
    QString m_userDir; // empty: everything in m_home
    QString m_configDir;
    QString m_cacheDir;
};
