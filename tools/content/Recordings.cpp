/*
 * Keeps a list of recordings, spoken by the synthesiser or supplied as files, and hands out an
 * integer handle for each. Synthesised ones live in a cache whose file names are hashes of
 * everything that shapes the sound, so an existing file is never made again. Callers first add
 * entries, then run makeMissing to fill the cache in parallel, and only then read the bytes;
 * handles are indexes into m_items, so its order must not change.
 */
#include "content/Recordings.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <cstdio>

Recordings::Recordings(QString cacheDir) : m_cacheDir(std::move(cacheDir)) {}

// The key hashes the pipeline and speech versions, voice, format and text, so a change to one of
// them leads to a new file instead of a stale one. The newlines keep neighbouring fields from
// running together. Adding the same combination again returns the first handle.
int Recordings::add(const VoiceSpec& voice, const QString& text, RecordingKind kind) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QByteArray::number(kRecordingPipelineVersion));
    h.addData("\n");
    h.addData(Speech::version().toUtf8());
    h.addData("\n");
    h.addData(voice.signature());
    h.addData("\n");
    h.addData(kind == RecordingKind::SpeechMp3 ? "mp3-44100-mono-64" : "wav-mono-16");
    h.addData("\n");
    h.addData(text.toUtf8());
    const QByteArray key = h.result().toHex();
    auto it = m_byKey.constFind(key);
    if (it != m_byKey.constEnd())
        return *it;
    Item item;
    item.voice = voice;
    item.text = text;
    item.kind = kind;
    item.ident = key;
    // The first two hex digits name a subfolder, so a key starting with 3f is stored under 3f/ and
    // no single folder has to hold the whole cache.
    item.file =
        QDir(m_cacheDir)
            .filePath(QString::fromLatin1(key.left(2)) + u'/' + QString::fromLatin1(key) +
                      (kind == RecordingKind::SpeechMp3 ? QStringLiteral(".mp3") : QStringLiteral(".wav")));
    m_items.append(item);
    m_byKey.insert(key, int(m_items.size() - 1));
    return int(m_items.size() - 1);
}

int Recordings::addFile(const QString& path) {
    // The prefix keeps path keys apart from the plain hex keys of add(). The identity below comes
    // from the file's content instead, so replacing the recording under the same name changes it.
    const QByteArray key = "file:" + QFileInfo(path).absoluteFilePath().toUtf8();
    auto it = m_byKey.constFind(key);
    if (it != m_byKey.constEnd())
        return *it;
    Item item;
    item.human = true;
    item.file = path;
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha1);
    if (f.open(QIODevice::ReadOnly))
        h.addData(&f);
    item.ident = "human:" + h.result().toHex();
    m_items.append(item);
    m_byKey.insert(key, int(m_items.size() - 1));
    return int(m_items.size() - 1);
}

int Recordings::missingCount() const {
    int n = 0;
    for (const Item& i : m_items)
        if (!i.human && !QFileInfo::exists(i.file))
            ++n;
    return n;
}

// Runs on several worker threads at once, so it must not touch shared members; error must not be
// null here.
bool Recordings::makeOne(const Item& item, QString* error) const {
    Pcm raw;
    if (!Speech::synthesize(item.voice, item.text, &raw, error))
        return false;
    const Pcm clean = TrimAndNormalise(raw);
    // These encoder settings are spelled out in the key built by add(). Change them there too, or
    // raise kRecordingPipelineVersion, or old cache files will still be used.
    const QByteArray bytes =
        item.kind == RecordingKind::SpeechMp3 ? EncodeMp3(clean, 44100, 64, 1) : WavBytes(clean);
    if (bytes.isEmpty()) {
        *error = QStringLiteral("encoding failed for \"%1\"").arg(item.text);
        return false;
    }
    // A cache file needs no sync: written under a temporary name and renamed, it is
    // either whole or absent.
    QDir().mkpath(QFileInfo(item.file).path());
    const QString part = item.file + QStringLiteral(".part");
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        *error = QStringLiteral("cannot write %1").arg(part);
        return false;
    }
    out.close();
    // POSIX rename replaces atomically (QFile::rename refuses an existing target).
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(item.file).constData()) != 0) {
        QFile::remove(part);
        *error = QStringLiteral("cannot write %1").arg(item.file);
        return false;
    }
    return true;
}

bool Recordings::makeMissing(int jobs, const std::function<void(int, int)>& progress, QString* error) {
    // Entries with the same text share one cache file: make it once, or two workers
    // would write and rename the same temporary file.
    QVector<int> todo;
    QSet<QString> queued;
    for (int i = 0; i < m_items.size(); ++i)
        if (!m_items[i].human && !QFileInfo::exists(m_items[i].file) && !queued.contains(m_items[i].file)) {
            queued.insert(m_items[i].file);
            todo.append(i);
        }
    // Reset before the early return, so a run with nothing to do counts zero recordings.
    m_made = 0;
    if (todo.isEmpty())
        return true;
    QString err;
    if (!Speech::init(&err)) {
        if (error)
            *error = err;
        return false;
    }
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, jobs));
    QAtomicInt done = 0;
    QMutex errLock;
    QString firstError;
    const int total = int(todo.size());
    QtConcurrent::blockingMap(&pool, todo, [&](int index) {
        {
            // After a failure the remaining items return at once, while those already under way
            // finish. Completed files stay in the cache, so the next run makes only the rest.
            QMutexLocker l(&errLock);
            if (!firstError.isEmpty())
                return;
        }
        QString e;
        if (!makeOne(m_items[index], &e)) {
            QMutexLocker l(&errLock);
            if (firstError.isEmpty())
                firstError = e;
            return;
        }
        // fetchAndAddRelaxed returns the old value, hence the + 1. Each worker gets its own
        // number, but the calls may arrive out of order, such as 6 before 5.
        const int n = done.fetchAndAddRelaxed(1) + 1;
        if (progress)
            progress(n, total);
    });
    m_made = done.loadRelaxed();
    if (!firstError.isEmpty()) {
        if (error)
            *error = firstError;
        return false;
    }
    return true;
}

QByteArray Recordings::bytes(int handle) const {
    if (handle < 0 || handle >= m_items.size())
        return {};
    QFile f(m_items[handle].file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Reads no file, so identities are available before makeMissing has produced the sound. An unknown
// handle gives an empty value.
QByteArray Recordings::identity(int handle) const {
    return handle >= 0 && handle < m_items.size() ? m_items[handle].ident : QByteArray();
}

QString Recordings::path(int handle) const {
    return handle >= 0 && handle < m_items.size() ? m_items[handle].file : QString();
}
