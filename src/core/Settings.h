#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <mutex>

// The one settings object on Config.ini. Reads return the default whenever the
// file, section or key is missing or the value does not parse; every write
// reaches the disk (atomically: temporary file, fsync, rename) before it returns.
// A file that cannot be written (full disk, failing device) is left as it was, the
// write returns false and the failure handler hears why; the program goes on.
// A file that is not an INI file at all (binary bytes, or text without one section
// or key line) is moved aside as "Config.ini.damaged" on construction, so the run
// starts from the defaults instead of carrying the garbage along in every write.
class Settings {
public:
    explicit Settings(QString filePath);

    // True when the constructor found the file damaged and moved it aside.
    bool damagedFileSetAside() const { return m_setAside; }
    // Called (on the writing thread, after the write) with the reason whenever a
    // write did not reach the disk. The handler must not write settings itself.
    void setWriteFailureHandler(std::function<void(const QString& reason)> handler);

    int ReadInteger(const QString& section, const QString& key, int def) const;
    // The value clamped to [lo, hi]: a hand-edited file never drives a control's
    // logic past the range the control itself can show.
    int ReadIntegerIn(const QString& section, const QString& key, int def, int lo, int hi) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;

    // Return false when the file could not be written (callers may ignore it).
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    bool WriteString(const QString& section, const QString& key, const QString& value);

    QString filePath() const { return m_path; }
    // The names of the file's sections, in file order.
    QStringList sectionNames() const;

private:
    // Every line of the file is kept as read, so comments, lines without "=" and
    // keys before the first section survive a write; only an entry's own line changes.
    struct Line {
        QString raw;
        QString key; // empty for anything that is not a key=value entry
        QString value;
    };
    struct Section {
        QString name; // empty for the lines before the first section header
        bool hasHeader = false;
        QString header; // the header line as written
        QVector<Line> lines;
    };
    void loadLocked() const;
    bool writeLocked(const QString& section, const QString& key, const QString& value, QString* failure);
    bool write(const QString& section, const QString& key, const QString& value);
    const QString* findLocked(const QString& section, const QString& key) const;

    QString m_path;
    mutable std::mutex m_mutex;
    mutable QVector<Section> m_sections;
    mutable qint64 m_loadedStamp = -2; // file mtime+size seen at the last load
    bool m_setAside = false;
    std::function<void(const QString&)> m_onWriteFailed;
};
