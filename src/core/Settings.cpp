#include "core/Settings.h"

#include "core/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <sys/stat.h>

static QString decodeConfig(const QByteArray& bytes);

// Not an INI file: control bytes no text editor writes, or lines of text of which
// none is a section header or a key entry.
static bool looksDamaged(const QByteArray& bytes) {
    if (bytes.trimmed().isEmpty())
        return false;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != 0x1a) || u == 0x7f)
            return true;
    }
    const QStringList lines = decodeConfig(bytes).split('\n');
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if ((t.startsWith('[') && t.endsWith(']') && t.size() > 2) ||
            (line.indexOf('=') > 0 && !t.startsWith(';') && !t.startsWith('#')))
            return false;
    }
    return true;
}

Settings::Settings(QString filePath) : m_path(std::move(filePath)) {
    QFile f(m_path);
    if (f.open(QIODevice::ReadOnly) && looksDamaged(f.read(1 << 20))) {
        f.close();
        m_setAside = MoveDamagedAside(m_path);
    }
}

void Settings::setWriteFailureHandler(std::function<void(const QString&)> handler) {
    std::lock_guard lock(m_mutex);
    m_onWriteFailed = std::move(handler);
}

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

// A Config.ini carried over from an older install may be in GBK: when the bytes
// are not valid UTF-8 they are read as GB18030 (a superset) and the next write
// stores UTF-8.
static QString decodeConfig(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder gb("GB18030");
        if (gb.isValid())
            text = gb.decode(bytes);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Re-reads the file when it changed on disk, so that two settings objects on the
// same file (tests, a second window) see each other's writes.
void Settings::loadLocked() const {
    const qint64 stamp = stampOf(m_path);
    if (stamp == m_loadedStamp)
        return;
    m_loadedStamp = stamp;
    m_sections.clear();
    m_sections.append(Section{}); // lines before the first header
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QStringList lines = decodeConfig(f.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line break
    for (QString line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.startsWith('[') && t.endsWith(']')) {
            m_sections.append(Section{t.mid(1, t.size() - 2).trimmed(), true, line, {}});
            continue;
        }
        Line l{line, {}, {}};
        const int eq = line.indexOf('=');
        if (eq > 0 && !t.startsWith(';') && !t.startsWith('#')) {
            l.key = line.left(eq).trimmed();
            l.value = line.mid(eq + 1);
        }
        m_sections.last().lines.append(l);
    }
}

const QString* Settings::findLocked(const QString& section, const QString& key) const {
    loadLocked();
    for (const Section& s : m_sections) {
        if (!s.hasHeader || s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const Line& l : s.lines)
            if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0)
                return &l.value;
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

int Settings::ReadIntegerIn(const QString& section, const QString& key, int def, int lo, int hi) const {
    return std::clamp(ReadInteger(section, key, def), lo, hi);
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

QStringList Settings::sectionNames() const {
    std::lock_guard lock(m_mutex);
    loadLocked();
    QStringList out;
    for (const Section& s : m_sections)
        if (s.hasHeader)
            out << s.name;
    return out;
}

bool Settings::WriteInteger(const QString& section, const QString& key, int value) {
    return write(section, key, QString::number(value));
}

bool Settings::WriteBool(const QString& section, const QString& key, bool value) {
    return write(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Settings::WriteString(const QString& section, const QString& key, const QString& value) {
    // A line break would split the entry into a bogus key on the next read.
    QString v = value;
    v.replace('\r', ' ').replace('\n', ' ');
    return write(section, key, v);
}

// The handler runs after the lock is let go: it may read settings.
bool Settings::write(const QString& section, const QString& key, const QString& value) {
    QString failure;
    std::function<void(const QString&)> handler;
    bool ok;
    {
        std::lock_guard lock(m_mutex);
        ok = writeLocked(section, key, value, &failure);
        if (!ok && !failure.isEmpty())
            handler = m_onWriteFailed;
    }
    if (handler)
        handler(failure);
    return ok;
}

bool Settings::writeLocked(const QString& section, const QString& key, const QString& value,
                           QString* failure) {
    loadLocked();
    QVector<Section> next = m_sections;
    Section* sec = nullptr;
    for (Section& s : next)
        if (s.hasHeader && s.name.compare(section, Qt::CaseInsensitive) == 0) {
            sec = &s;
            break;
        }
    if (!sec) {
        // Keep one blank line between the old last section and the new one.
        Section& last = next.last();
        if (!last.lines.isEmpty() && !last.lines.last().raw.trimmed().isEmpty())
            last.lines.append(Line{});
        next.append(Section{section, true, '[' + section + ']', {}});
        sec = &next.last();
    }
    bool found = false;
    for (Line& l : sec->lines)
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            l.value = value;
            l.raw = l.key + '=' + value;
            found = true;
            break;
        }
    if (!found) {
        // A new key goes after the section's last non-blank line.
        int at = sec->lines.size();
        while (at > 0 && sec->lines[at - 1].raw.trimmed().isEmpty())
            --at;
        sec->lines.insert(at, Line{key + '=' + value, key, value});
    }

    QByteArray out;
    for (const Section& s : next) {
        if (s.hasHeader)
            out += s.header.toUtf8() + '\n';
        for (const Line& l : s.lines)
            out += l.raw.toUtf8() + '\n';
    }
    // A temporary file, every write and the fsync checked, then a rename over the
    // old one: a kill or a full disk at any moment leaves the old or the new file,
    // never a torn or empty one.
    const QFileInfo fi(m_path);
    if (fi.exists() && !fi.isWritable())
        return false; // a read-only Config.ini stays as the user made it, without a complaint
    if (!WriteFileAtomically(m_path, out, failure))
        return false;
    m_sections = next;
    m_loadedStamp = stampOf(m_path);
    return true;
}
