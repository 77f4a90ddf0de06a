#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>
#include <functional>

#include "content/Speech.h"

// What a recording is made of.
enum class RecordingKind {
    SpeechMp3, // words, sentences, sample words, voice samples: 44.1 kHz mono 64 kbit/s
    ModelWav,  // letter and phonetic-symbol models: 16-bit mono WAV
};

// Every recording of the build. Synthetic ones are cached in the cache folder under a
// hash of (pipeline version, espeak-ng version, voice, kind, text), so an unchanged
// entry never runs espeak again; a human recording named by id replaces the synthetic one.
class Recordings {
public:
    explicit Recordings(QString cacheDir);

    // Registers a recording; the same request twice gives the same handle.
    int add(const VoiceSpec& voice, const QString& text, RecordingKind kind);
    // A human recording (a file of the content folder) instead of a synthetic one.
    int addFile(const QString& path);

    int count() const { return int(m_items.size()); }
    int missingCount() const; // synthetic recordings not yet in the cache

    // Makes every missing recording, in parallel (jobs threads). progress(done, total)
    // is called from worker threads. False with *error naming the failing text.
    bool makeMissing(int jobs, const std::function<void(int, int)>& progress, QString* error);

    // The file image of a recording (read from the cache or the content file).
    QByteArray bytes(int handle) const;
    // A short identity of the recording's content, for the inputs hash of a file.
    QByteArray identity(int handle) const;
    // Where the recording lives.
    QString path(int handle) const;

    // Cache folder entries not used by this build are left alone; this is the count made by the last
    // makeMissing().
    int madeCount() const { return m_made; }

private:
    struct Item {
        VoiceSpec voice;
        QString text;
        RecordingKind kind = RecordingKind::SpeechMp3;
        QString file;     // human recording, or the cache file
        QByteArray ident; // cache key, or the file's hash
        bool human = false;
    };
    bool makeOne(const Item& item, QString* error) const;

    QString m_cacheDir;
    QVector<Item> m_items;
    QHash<QByteArray, int> m_byKey;
    int m_made = 0;
};

// Bumped whenever trimming, normalising or encoding changes, so cached files are remade.
inline constexpr int kRecordingPipelineVersion = 4;
