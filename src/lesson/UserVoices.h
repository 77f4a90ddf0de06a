#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>
#include <memory>

#include "store/Catalogue.h"

class HanziPinyin;
class SpeechSynth;
class UserLibrary;

// Voices for the learner's own words and sentences, so that user lessons are heard
// like the built-in ones: an entry saved without a German or a Chinese sound gets
// one from espeak-ng (the Chinese read from the pinyin of its meaning), and a word
// without a transcription gets espeak-ng's IPA. Nothing here makes a save wait: the
// requests run on the synthesiser's thread and each result is stored when it
// arrives, unless the entry is gone, its text or meaning is no longer the one the
// result was made for, or it got that sound meanwhile (the learner's own recording).
// Without the reading table German is still voiced and Chinese is left out.
class UserVoices : public QObject {
    Q_OBJECT
public:
    // readingsPath: the reading table of HanziPinyin (read when first needed).
    UserVoices(UserLibrary& library, QString readingsPath, QObject* parent = nullptr);
    ~UserVoices() override;

    // An entry was added or modified: what it lacks is queued. Returns at once.
    void entrySaved(CatalogueKind kind, qint64 id);
    // The learner's own German recording (interleaved stereo float, 44.1 kHz) replaces
    // the entry's German sound; it is encoded off the UI thread.
    void storeRecording(CatalogueKind kind, qint64 id, const QVector<float>& stereo);

    // The pinyin the Chinese voice reads for a meaning; empty when there is nothing to
    // read (no Han character the table holds, or no table).
    QString chinesePinyin(const QString& meaning);
    // Forgets every result not in yet (the library file is about to be replaced): they
    // are never stored; recordings being encoded report recordingStored(false).
    void dropPending();
    // Results not in yet.
    int pending() const { return int(m_parts.size()) + m_recordings; }

signals:
    // Every result asked for by entrySaved arrived and was stored or dropped.
    void entryVoiced(CatalogueKind kind, qint64 id);
    // storeRecording is done; ok when the recording is the entry's German sound now.
    void recordingStored(CatalogueKind kind, qint64 id, bool ok);
    // Something the learner should know went wrong (no voice could be made, a sound could
    // not be stored, a recording could not be encoded); each kind is said once a run.
    void problem(const QString& message);

private:
    enum class Part { German, Chinese, Transcription };
    struct Job {
        CatalogueKind kind = CatalogueKind::Word;
        qint64 id = 0;
        QString text, meaning; // what the results are made for
        int open = 0;
    };
    SpeechSynth& synth();
    const HanziPinyin* readings();
    void answered(quint64 token, const QByteArray& sound, const QString& ipa);
    enum Problem { SynthesisFailed = 1, StoreFailed = 2, EncodingFailed = 4 };
    void report(Problem p);

    UserLibrary& m_library;
    QString m_readingsPath;
    std::unique_ptr<SpeechSynth> m_synth;
    std::unique_ptr<HanziPinyin> m_readings;
    bool m_readingsTried = false;
    QHash<quint64, std::pair<std::shared_ptr<Job>, Part>> m_parts;
    int m_recordings = 0;
    int m_generation = 0; // bumped by dropPending
    int m_told = 0;       // Problem bits said this run
};
