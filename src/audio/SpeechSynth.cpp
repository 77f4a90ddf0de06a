/*
 * Turns text into MP3 speech or German IPA on a worker thread, so that callers need not wait for
 * espeak-ng. Public calls put a request with a fresh token in a queue guarded by m_mutex; run
 * takes requests out in order, and serve passes each through speak, tidy and the MP3 encoder, or
 * through germanIpa. Results are posted back to this object's thread and emitted there. A second
 * lock guards the process-wide espeak-ng state, and a voice must be selected under the same hold
 * of it that uses the voice.
 */
#include "audio/SpeechSynth.h"

#include "audio/AudioFile.h"

#include <espeak-ng/speak_lib.h>

#include <QMetaObject>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Voice {
    const char* name;
    int wordsPerMinute;
};
constexpr Voice GermanVoice{"de", 140};
constexpr Voice ChineseVoice{"cmn-latn-pinyin+f2", 150};
constexpr int OutKbps = 64;

// espeak-ng is one state per process: every call goes through this lock, and
// the library is set up once, by the first request that needs it.
std::mutex& espeakLock() {
    static std::mutex m;
    return m;
}

int espeakRate = 0; // guarded by espeakLock; 0 not yet tried, -1 failed

// Called by espeak-ng from inside espeak_Synth with successive blocks of samples; user_data is the
// vector that speak passed in, so it is still alive. A null wav marks the end of the synthesis.
// Returning 0 lets the library go on.
int collect(short* wav, int n, espeak_EVENT* events) {
    if (wav && n > 0 && events && events->user_data)
        static_cast<std::vector<short>*>(events->user_data)
            ->insert(static_cast<std::vector<short>*>(events->user_data)->end(), wav, wav + n);
    return 0;
}

bool ensureEspeak(QString* error) {
    if (espeakRate == 0) {
        // DONT_EXIT: missing voice data must be an error here, not the end of the program.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        // A failure is stored as -1, so later requests report the error at once and do not start
        // the library again.
        espeakRate = rate > 0 ? rate : -1;
        if (espeakRate > 0)
            espeak_SetSynthCallback(&collect);
    }
    if (espeakRate < 0)
        *error = QStringLiteral("语音合成不可用（espeak-ng 无法启动）");
    return espeakRate > 0;
}

bool selectVoice(const Voice& v, QString* error) {
    if (espeak_SetVoiceByName(v.name) != EE_OK) {
        *error = QStringLiteral("语音合成缺少声音“%1”").arg(QLatin1String(v.name));
        return false;
    }
    espeak_SetParameter(espeakRATE, v.wordsPerMinute, 0);
    espeak_SetParameter(espeakPITCH, 50, 0);
    return true;
}

// Plain text only: no SSML, and [[ ]] is not phoneme input.
std::vector<short> speak(const Voice& v, const QString& text, int* rate, QString* error) {
    std::vector<short> samples;
    std::lock_guard<std::mutex> lock(espeakLock());
    if (!ensureEspeak(error) || !selectVoice(v, error))
        return samples;
    const QByteArray utf8 = text.toUtf8();
    // The size counts the terminating zero that QByteArray keeps after its data. With synchronous
    // output the call returns after collect has received the last block, so samples is complete
    // here.
    if (espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                     nullptr, &samples) != EE_OK) {
        *error = QStringLiteral("语音合成失败");
        samples.clear();
    }
    *rate = espeakRate;
    return samples;
}

QString germanIpa(const QString& text, QString* error) {
    std::lock_guard<std::mutex> lock(espeakLock());
    if (!ensureEspeak(error) || !selectVoice(GermanVoice, error))
        return {};
    const QByteArray utf8 = text.toUtf8();
    // The library moves this pointer past each clause and sets it to null at the end of the text,
    // which ends the loop. It points into utf8, which must outlive the loop.
    const void* at = utf8.constData();
    QStringList clauses;
    // One clause per call, up to a comma or the end of a sentence.
    while (at) {
        const char* ph = espeak_TextToPhonemes(&at, espeakCHARS_UTF8, espeakPHONEMES_IPA);
        const QString clause = QString::fromUtf8(ph ? ph : "").trimmed();
        if (!clause.isEmpty())
            clauses << clause;
    }
    if (clauses.isEmpty())
        *error = QStringLiteral("无法得到音标");
    return clauses.join(QLatin1Char(' '));
}

// The silence espeak leaves at both ends goes (a short lead-in and tail stay);
// the peak is brought to -1 dBFS, as the built recordings are.
QVector<qint16> tidy(const std::vector<short>& in, int rate) {
    const int threshold = 328; // 1 % of full scale
    const auto loud = [&](short s) { return std::abs(int(s)) > threshold; };
    const auto first = std::find_if(in.begin(), in.end(), loud);
    // All quiet: serve turns the empty result into an error.
    if (first == in.end())
        return {};
    const auto last = std::find_if(in.rbegin(), in.rend(), loud).base();
    // At 22050 Hz the lead-in is 882 samples and the tail 2646. With the first loud sample at 5000
    // the copy starts at 4118; with one at 500 it starts at 0.
    const size_t lead = size_t(rate) * 40 / 1000, tail = size_t(rate) * 120 / 1000;
    const size_t from = size_t(first - in.begin()) > lead ? size_t(first - in.begin()) - lead : 0;
    const size_t to = std::min(in.size(), size_t(last - in.begin()) + tail);
    int peak = 0;
    for (size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(int(in[i])));
    // The target peak is about 29204, so a peak of 10000 is multiplied by about 2.92. The range
    // holds at least one sample above the threshold, which keeps the gain below 89.
    const double gain = 32767.0 * std::pow(10.0, -1.0 / 20.0) / std::max(peak, 1);
    QVector<qint16> out(qsizetype(to - from));
    for (size_t i = from; i < to; ++i)
        out[qsizetype(i - from)] = qint16(std::clamp(std::lround(in[i] * gain), -32768L, 32767L));
    return out;
}

} // namespace

SpeechSynth::SpeechSynth(QObject* parent) : QObject(parent) {
    m_thread = std::thread([this] { run(); });
}

SpeechSynth::~SpeechSynth() {
    {
        // The flag is set under the mutex so that run cannot miss the wake-up between testing it
        // and going to sleep. The lock is released before the join because run needs it to see the
        // flag.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

quint64 SpeechSynth::synthesize(Language language, const QString& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const quint64 token = ++m_nextToken;
    m_queue.push_back({token, false, language, text});
    m_wake.notify_all();
    return token;
}

quint64 SpeechSynth::transcribe(const QString& germanText) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const quint64 token = ++m_nextToken;
    m_queue.push_back({token, true, German, germanText});
    m_wake.notify_all();
    return token;
}

void SpeechSynth::run() {
    while (true) {
        Request r;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                return;
            r = m_queue.front();
            m_queue.pop_front();
        }
        serve(r);
    }
}

void SpeechSynth::serve(const Request& r) {
    QString error;
    const QString text = r.text.simplified();
    if (r.ipa) {
        const QString ipa = text.isEmpty() ? QString() : germanIpa(text, &error);
        if (text.isEmpty())
            error = QStringLiteral("没有可转写的文字");
        // The lambda holds copies because r is gone by the time it runs. Qt drops the posted call
        // if this object is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, token = r.token, ipa, error] { emit transcribed(token, ipa, error); },
            Qt::QueuedConnection);
        return;
    }
    QByteArray mp3;
    if (text.isEmpty()) {
        error = QStringLiteral("没有可朗读的文字");
    } else {
        int rate = 0;
        const std::vector<short> raw =
            speak(r.language == Chinese ? ChineseVoice : GermanVoice, text, &rate, &error);
        const QVector<qint16> voice = raw.empty() ? QVector<qint16>() : tidy(raw, rate);
        if (error.isEmpty() && voice.isEmpty())
            error = QStringLiteral("语音合成没有产生声音");
        if (error.isEmpty())
            mp3 = AudioFile::EncodeMp3(voice, 1, rate, 1, OutKbps, &error);
    }
    QMetaObject::invokeMethod(
        this, [this, token = r.token, mp3, error] { emit synthesized(token, mp3, error); },
        Qt::QueuedConnection);
}
