#include "core/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>

Settings::Settings(QString filePath) : m_path(std::move(filePath)) {}

// Inode, nanosecond mtime and size: every atomic save renames a new file into
// place, so two writes within one millisecond still give different stamps.
static qint64 stampOf(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    quint64 h = quint64(st.st_ino);
    h = h * 1000003u + quint64(st.st_mtim.tv_sec);
    h = h * 1000003u + quint64(st.st_mtim.tv_nsec);
    h = h * 1000003u + quint64(st.st_size);
    return qint64(h & 0x7fffffffffffffffull);
}

// Re-reads the file when it changed on disk, so that two settings objects on the
// same file (tests, a second window) see each other's writes.
void Settings::loadLocked() const {
    const qint64 stamp = stampOf(m_path);
    if (stamp == m_loadedStamp)
        return;
    m_loadedStamp = stamp;
    m_sections.clear();
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(f.readAll());
    Section* current = nullptr;
    for (QString line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(';') || t.startsWith('#'))
            continue;
        if (t.startsWith('[') && t.endsWith(']')) {
            m_sections.append(Section{t.mid(1, t.size() - 2).trimmed(), {}});
            current = &m_sections.last();
            continue;
        }
        const int eq = line.indexOf('=');
        if (eq < 0 || !current)
            continue;
        current->entries.append(Entry{line.left(eq).trimmed(), line.mid(eq + 1)});
    }
}

const QString* Settings::findLocked(const QString& section, const QString& key) const {
    loadLocked();
    for (const Section& s : m_sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const Entry& e : s.entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return &e.value;
    }
    return nullptr;
}

static bool parseInt(const QString& s, int* out) {
    bool ok = false;
    const int v = s.trimmed().toInt(&ok, 10);
    if (ok)
        *out = v;
    return ok;
}

int Settings::ReadInteger(const QString& section, const QString& key, int def) const {
    std::lock_guard lock(m_mutex);
    const QString* v = findLocked(section, key);
    int out = def;
    if (v && parseInt(*v, &out))
        return out;
    return def;
}

bool Settings::ReadBool(const QString& section, const QString& key, bool def) const {
    std::lock_guard lock(m_mutex);
    const QString* v = findLocked(section, key);
    int out = 0;
    if (v && parseInt(*v, &out))
        return out != 0;
    return def;
}

QString Settings::ReadString(const QString& section, const QString& key, const QString& def) const {
    std::lock_guard lock(m_mutex);
    const QString* v = findLocked(section, key);
    return v ? *v : def;
}

bool Settings::WriteInteger(const QString& section, const QString& key, int value) {
    std::lock_guard lock(m_mutex);
    return writeLocked(section, key, QString::number(value));
}

bool Settings::WriteBool(const QString& section, const QString& key, bool value) {
    std::lock_guard lock(m_mutex);
    return writeLocked(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Settings::WriteString(const QString& section, const QString& key, const QString& value) {
    std::lock_guard lock(m_mutex);
    // A line break would split the entry into a bogus key on the next read.
    QString v = value;
    v.replace('\r', ' ').replace('\n', ' ');
    return writeLocked(section, key, v);
}

bool Settings::writeLocked(const QString& section, const QString& key, const QString& value) {
    loadLocked();
    QVector<Section> next = m_sections;
    Section* sec = nullptr;
    for (Section& s : next)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) {
            sec = &s;
            break;
        }
    if (!sec) {
        next.append(Section{section, {}});
        sec = &next.last();
    }
    bool found = false;
    for (Entry& e : sec->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            found = true;
            break;
        }
    if (!found)
        sec->entries.append(Entry{key, value});

    QByteArray out;
    for (const Section& s : next) {
        out += '[' + s.name.toUtf8() + "]\n";
        for (const Entry& e : s.entries)
            out += e.key.toUtf8() + '=' + e.value.toUtf8() + '\n';
        out += '\n';
    }
    // QSaveFile writes a temporary file, flushes and renames it over the old one,
    // so a kill at any moment leaves the old or the new file, never a torn one.
    const QFileInfo fi(m_path);
    if (fi.exists() && !fi.isWritable())
        return false; // a read-only Config.ini stays as the user made it
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(out) != out.size()) {
        f.cancelWriting();
        return false;
    }
    if (!f.commit())
        return false;
    m_sections = next;
    m_loadedStamp = stampOf(m_path);
    return true;
}
