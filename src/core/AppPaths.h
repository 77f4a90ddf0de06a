#pragma once
#include <QString>

// The app folder: the executable's folder by default, or --home DIR / VOKABRO_HOME.
// data, Temp, Backup, MuteData, Help, Config.ini and the prompt sounds live there.
class AppPaths {
public:
    AppPaths() = default;
    explicit AppPaths(QString home) : m_home(std::move(home)) {}

    // From argv (--home DIR), then VOKABRO_HOME, then the executable's folder.
    static AppPaths fromArguments(const QStringList& args, const QString& executableDir);

    QString home() const { return m_home; }
    QString file(const QString& name) const;      // home/name (case-insensitive lookup of an existing entry)
    QString dataDir() const { return file(QStringLiteral("data")); }
    QString dataFile(const QString& name) const;  // data/name, case-insensitive like the rest
    QString tempDir() const { return file(QStringLiteral("Temp")); }
    QString backupDir() const { return file(QStringLiteral("Backup")); }
    QString muteDir() const { return file(QStringLiteral("MuteData")); }
    QString configFile() const { return file(QStringLiteral("Config.ini")); }

    // Creates Temp when it is missing; false when it cannot be created.
    bool ensureTemp() const;

private:
    QString m_home;
};
