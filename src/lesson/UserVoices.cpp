/*
 * Gives saved user entries the German sound, transcription and Chinese sound they lack, and stores
 * the learner's own recordings. entrySaved() asks the synthesizer for each missing part and files
 * the request under its token in m_parts; answered() stores each result and emits entryVoiced when
 * the last part of the job is in. Recordings take another path: a worker thread encodes them and a
 * watcher stores the result. Both paths read the entry again before storing, because it may have
 * been edited or deleted meanwhile, and dropPending() disowns the work of both.
 */
#include "lesson/UserVoices.h"

#include <QFutureWatcher>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

#include "audio/AudioFile.h"
#include "audio/SpeechSynth.h"
#include "core/GermanIpa.h"
#include "core/HanziPinyin.h"
#include "core/Pinyin.h"
#include "store/UserLibrary.h"

namespace {

constexpr int kKbps = 64; // as the synthetic voices

QByteArray encodeRecording(const QVector<float>& stereo, QString* error) {
    QVector<qint16> pcm(stereo.size());
    // Samples beyond full scale are clamped rather than wrapped: 1.2 scales to about 39320 and is
    // stored as 32767.
    for (int i = 0; i < stereo.size(); ++i)
        pcm[i] = qint16(std::clamp(std::lround(stereo[i] * 32767.0f), -32768L, 32767L));
    return AudioFile::EncodeMp3(pcm, 2, 44100, 1, kKbps, error);
}

} // namespace

UserVoices::UserVoices(UserLibrary& library, QString readingsPath, QObject* parent)
    : QObject(parent), m_library(library), m_readingsPath(std::move(readingsPath)) {}

UserVoices::~UserVoices() = default;

SpeechSynth& UserVoices::synth() {
    // Created at the first request, so entries that need no synthesis never start one. Both
    // signals lead to answered(), each leaving the other's result empty.
    if (!m_synth) {
        m_synth = std::make_unique<SpeechSynth>();
        connect(m_synth.get(), &SpeechSynth::synthesized, this,
                [this](quint64 token, const QByteArray& mp3, const QString&) { answered(token, mp3, {}); });
        connect(m_synth.get(), &SpeechSynth::transcribed, this,
                [this](quint64 token, const QString& ipa, const QString&) { answered(token, {}, ipa); });
    }
    return *m_synth;
}

const HanziPinyin* UserVoices::readings() {
    if (!m_readingsTried) {
        // Set before loading, so a failed load is not tried again; later calls return null and the
        // Chinese part is left out.
        m_readingsTried = true;
        auto table = std::make_unique<HanziPinyin>();
        QString error;
        if (table->load(m_readingsPath, &error))
            m_readings = std::move(table);
        else // said once; Chinese is simply not voiced
            qInfo("Chinese of the learner's entries is not voiced: %s", qPrintable(error));
    }
    return m_readings.get();
}

QString UserVoices::chinesePinyin(const QString& meaning) {
    const HanziPinyin* table = readings();
    if (!table)
        return {};
    const QString pinyin = table->voicePinyin(meaning);
    const QVector<PinyinSyllable> syllables = PinyinSyllables(pinyin);
    // A text without a single toned syllable counts as having no pinyin, and entrySaved() then
    // asks for no Chinese sound.
    const bool any =
        std::any_of(syllables.begin(), syllables.end(), [](const PinyinSyllable& s) { return s.tone > 0; });
    return any ? pinyin : QString();
}

void UserVoices::entrySaved(CatalogueKind kind, qint64 id) {
    const std::optional<UserEntry> e = m_library.entry(kind, id);
    if (!e)
        return;
    auto job = std::make_shared<Job>();
    job->kind = kind;
    job->id = id;
    job->text = e->text;
    job->meaning = e->meaning;
    // The parts of one save share the job, and open counts those still unanswered. An entry
    // lacking all three parts gets three tokens and open = 3, and entryVoiced follows the third
    // answer.
    auto ask = [&](quint64 token, Part part) {
        m_parts.insert(token, {job, part});
        ++job->open;
    };
    if (!e->hasGermanSound)
        ask(synth().synthesize(SpeechSynth::German, e->text), Part::German);
    if (kind == CatalogueKind::Word && e->transcription.trimmed().isEmpty())
        ask(synth().transcribe(TranscribedPart(e->text)), Part::Transcription);
    if (!e->hasChineseSound) {
        const QString pinyin = chinesePinyin(e->meaning);
        if (!pinyin.isEmpty())
            ask(synth().synthesize(SpeechSynth::Chinese, pinyin), Part::Chinese);
    }
    if (job->open == 0) // nothing to make: said after the caller is back, as a result would be
        QMetaObject::invokeMethod(
            this, [this, kind, id] { emit entryVoiced(kind, id); }, Qt::QueuedConnection);
}

void UserVoices::answered(quint64 token, const QByteArray& sound, const QString& ipa) {
    const auto it = m_parts.constFind(token);
    if (it == m_parts.constEnd())
        return;
    // Copied out of the map, so the job outlives the erase even when this was its last token.
    const auto [job, part] = *it;
    m_parts.erase(it);
    --job->open;
    const std::optional<UserEntry> now = m_library.entry(job->kind, job->id);
    // Made for the entry as it was when it was saved, and not overwriting what came since.
    const bool sameText = now && now->text == job->text;
    const bool made = part == Part::Transcription ? !ipa.isEmpty() : !sound.isEmpty();
    // A failed part still counts as answered: open was lowered above, so entryVoiced comes even
    // when nothing was stored.
    if (!made)
        report(SynthesisFailed);
    bool stored = true;
    switch (part) {
    case Part::German:
        if (sameText && !now->hasGermanSound && made)
            stored = m_library.storeSounds(job->kind, job->id, sound, QByteArray());
        break;
    case Part::Chinese:
        // The Chinese sound depends on the meaning, not the text, so an edit to the text alone
        // does not discard it.
        if (now && now->meaning == job->meaning && !now->hasChineseSound && made)
            stored = m_library.storeSounds(job->kind, job->id, QByteArray(), sound);
        break;
    case Part::Transcription:
        if (sameText && now->transcription.trimmed().isEmpty() && made)
            stored = m_library.storeSounds(job->kind, job->id, QByteArray(), QByteArray(),
                                           QLatin1Char('[') + BookIpa(ipa) + QLatin1Char(']'));
        break;
    }
    if (!stored)
        report(StoreFailed);
    if (job->open == 0)
        emit entryVoiced(job->kind, job->id);
}

void UserVoices::storeRecording(CatalogueKind kind, qint64 id, const QVector<float>& stereo) {
    const std::optional<UserEntry> e = m_library.entry(kind, id);
    // Answered through the event loop, so recordingStored never arrives before this call has
    // returned.
    if (!e || stereo.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this, kind, id] { emit recordingStored(kind, id, false); }, Qt::QueuedConnection);
        return;
    }
    ++m_recordings;
    auto* watcher = new QFutureWatcher<QByteArray>(this);
    // Connected before setFuture(), so that a quick encoding cannot finish unnoticed. The text and
    // the generation are captured now, to be compared when the result is in.
    connect(watcher, &QFutureWatcher<QByteArray>::finished, this,
            [this, watcher, kind, id, text = e->text, generation = m_generation] {
                watcher->deleteLater();
                // dropPending() has already set m_recordings to 0, so a recording from before it
                // must not lower the count again.
                if (generation != m_generation) {
                    emit recordingStored(kind, id, false);
                    return;
                }
                --m_recordings;
                const QByteArray mp3 = watcher->result();
                if (mp3.isEmpty())
                    report(EncodingFailed);
                const std::optional<UserEntry> now = m_library.entry(kind, id);
                // Unlike answered(), this does not ask whether the entry already has a German
                // sound. The store is tried only when the earlier conditions hold, and a changed
                // text or a deleted entry gives false without a problem message.
                const bool ok = !mp3.isEmpty() && now && now->text == text &&
                                m_library.storeSounds(kind, id, mp3, QByteArray());
                if (!mp3.isEmpty() && now && now->text == text && !ok)
                    report(StoreFailed);
                emit recordingStored(kind, id, ok);
            });
    // The samples are captured by value and the worker uses no member, so it does not depend on
    // this object's lifetime.
    watcher->setFuture(QtConcurrent::run([stereo] {
        QString error;
        return encodeRecording(stereo, &error);
    }));
}

void UserVoices::dropPending() {
    // Requests already under way still answer, but answered() no longer finds their tokens and
    // ignores them, so their jobs emit no entryVoiced.
    m_parts.clear();
    m_recordings = 0;
    ++m_generation;
}

void UserVoices::report(Problem p) {
    // m_told keeps a bit for each kind already emitted, so a run of failures of one kind produces
    // one message.
    if (m_told & p)
        return;
    m_told |= p;
    switch (p) {
    case SynthesisFailed:
        emit problem(QStringLiteral("语音合成没有成功，有的词条暂时没有朗读声音。"));
        break;
    case StoreFailed:
        emit problem(QStringLiteral("声音没能存入用户词库（磁盘已满或文件不可写？）。"));
        break;
    case EncodingFailed:
        emit problem(QStringLiteral("录音没能转换成 MP3，没有保存。"));
        break;
    }
}
