#include "audio/SpeechSynth.h"

#include "audio/AudioFile.h"
#include "audio/PcmFeed.h"

#include "audio/EspeakLibrary.h"

#include <QMetaObject>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

struct Voice {
    const char* name;
    int wordsPerMinute;
};
constexpr Voice GermanVoice{"de", 140};
constexpr Voice ChineseVoice{"cmn-latn-pinyin+f2", 150};
constexpr int OutKbps = 64;

// Taken in the order asked for: a reading that takes it again for each of its
// pieces must not starve the other synthesisers of the run (a plain mutex may
// hand it straight back to the thread that just let it go).
class FairLock {
public:
    void lock() {
        std::unique_lock<std::mutex> l(m_mutex);
        const quint64 ticket = m_next++;
        m_turn.wait(l, [&] { return m_serving == ticket; });
    }
    void unlock() {
        std::lock_guard<std::mutex> l(m_mutex);
        ++m_serving;
        m_turn.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_turn;
    quint64 m_next = 0, m_serving = 0;
};

// espeak-ng is one state per process: every call goes through this lock, and
// the library is set up once, by the first request that needs it.
FairLock& espeakLock() {
    static FairLock m;
    return m;
}

int espeakRate = 0; // guarded by espeakLock; 0 not yet tried, -1 failed

// Where the library's buffers go: false gives up the utterance.
using Sink = std::function<bool(const short*, int)>;

int collect(short* wav, int n, espeak_EVENT* events) {
    if (!events || !events->user_data)
        return 0;
    if (wav && n > 0 && !(*static_cast<Sink*>(events->user_data))(wav, n))
        return 1;
    return 0;
}

bool ensureEspeak(QString* error) {
    if (espeakRate == 0) {
        // DONT_EXIT: missing voice data must be an error here, not the end of the program.
        const int rate = espeak::Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        espeakRate = rate > 0 ? rate : -1;
        if (espeakRate > 0)
            espeak::SetSynthCallback(&collect);
    }
    if (espeakRate < 0)
        *error = QStringLiteral("语音合成不可用（espeak-ng 无法启动）");
    return espeakRate > 0;
}

bool selectVoice(const Voice& v, QString* error) {
    if (espeak::SetVoiceByName(v.name) != EE_OK) {
        *error = QStringLiteral("语音合成缺少声音“%1”").arg(QLatin1String(v.name));
        return false;
    }
    espeak::SetParameter(espeakRATE, v.wordsPerMinute, 0);
    espeak::SetParameter(espeakPITCH, 50, 0);
    return true;
}

// Plain text only: no SSML, and [[ ]] is not phoneme input. The caller holds espeakLock.
bool speakInto(const QString& text, Sink& sink, QString* error) {
    const QByteArray utf8 = text.toUtf8();
    const espeak_ERROR e = espeak::Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                         espeakCHARS_UTF8, nullptr, &sink);
    if (e != EE_OK)
        *error = QStringLiteral("语音合成失败");
    return e == EE_OK;
}

std::vector<short> speak(const Voice& v, const QString& text, int* rate, QString* error) {
    std::vector<short> samples;
    std::lock_guard<FairLock> lock(espeakLock());
    if (!ensureEspeak(error) || !selectVoice(v, error))
        return samples;
    Sink sink = [&samples](const short* wav, int n) {
        samples.insert(samples.end(), wav, wav + n);
        return true;
    };
    if (!speakInto(text, sink, error))
        samples.clear();
    *rate = espeakRate;
    return samples;
}

QString germanIpa(const QString& text, QString* error) {
    std::lock_guard<FairLock> lock(espeakLock());
    if (!ensureEspeak(error) || !selectVoice(GermanVoice, error))
        return {};
    const QByteArray utf8 = text.toUtf8();
    const void* at = utf8.constData();
    QStringList clauses;
    // One clause per call, up to a comma or the end of a sentence.
    while (at) {
        const char* ph = espeak::TextToPhonemes(&at, espeakCHARS_UTF8, espeakPHONEMES_IPA);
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

// tidy() for a reading that is heard while it is made: the silence before a
// piece's first loud sample is cut to the lead-in, a quiet stretch is held back
// until the next loud sample shows it is a pause within the piece, and the end
// keeps the tail only. The level cannot wait for the peak: a fixed gain brings
// the library's usual peak (23 000 to 29 000 for these voices) near -1 dBFS,
// clipped above.
class StreamTrim {
public:
    static constexpr double Gain = 1.1;

    explicit StreamTrim(int rate) : m_lead(size_t(rate) * 40 / 1000), m_tail(size_t(rate) * 120 / 1000) {}

    // Appends what can be passed on now to `out`.
    void push(const short* in, int n, std::vector<int16_t>& out) {
        for (int i = 0; i < n; ++i) {
            const int16_t s = int16_t(std::clamp(std::lround(in[i] * Gain), -32768L, 32767L));
            if (std::abs(int(in[i])) > Threshold) {
                out.insert(out.end(), m_held.begin(), m_held.end());
                m_held.clear();
                out.push_back(s);
                m_heard = true;
                continue;
            }
            m_held.push_back(s);
            if (!m_heard && m_held.size() > 2 * m_lead) // before the first sound only the lead-in is kept
                m_held.erase(m_held.begin(), m_held.end() - std::ptrdiff_t(m_lead));
        }
    }
    // The piece is over: its tail goes out, the next piece starts afresh.
    void endPiece(std::vector<int16_t>& out) {
        if (m_heard)
            out.insert(out.end(), m_held.begin(),
                       m_held.begin() + std::ptrdiff_t(std::min(m_tail, m_held.size())));
        m_held.clear();
        m_heard = false;
    }

private:
    static constexpr int Threshold = 328; // as tidy()
    const size_t m_lead, m_tail;
    std::vector<int16_t> m_held;
    bool m_heard = false;
};

} // namespace

SpeechSynth::SpeechSynth(QObject* parent) : QObject(parent) {
    m_thread = std::thread([this] { run(); });
}

SpeechSynth::~SpeechSynth() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        if (m_streaming)
            m_streaming->cancel();
        for (const Request& r : m_queue)
            if (r.feed) {
                r.feed->cancel();
                r.feed->close(); // nobody will fill it: a cursor on it ends
            }
        m_queue.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

quint64 SpeechSynth::queue(Request r) {
    std::lock_guard<std::mutex> lock(m_mutex);
    r.token = ++m_nextToken;
    const quint64 token = r.token;
    m_queue.push_back(std::move(r));
    m_wake.notify_all();
    return token;
}

quint64 SpeechSynth::synthesize(Language language, const QString& text) {
    Request r;
    r.language = language;
    r.text = text;
    return queue(std::move(r));
}

quint64 SpeechSynth::transcribe(const QString& germanText) {
    Request r;
    r.kind = Ipa;
    r.text = germanText;
    return queue(std::move(r));
}

quint64 SpeechSynth::stream(Language language, const QStringList& pieces, std::shared_ptr<PcmFeed> feed,
                            std::shared_ptr<AudioFile> writer) {
    Request r;
    r.kind = Stream;
    r.language = language;
    r.pieces = pieces;
    r.feed = std::move(feed);
    r.writer = std::move(writer);
    return queue(std::move(r));
}

void SpeechSynth::run() {
    while (true) {
        Request r;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                return;
            r = std::move(m_queue.front());
            m_queue.pop_front();
            m_streaming = r.feed;
        }
        if (r.kind == Stream)
            serveStream(r);
        else
            serve(r);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_streaming.reset();
    }
}

void SpeechSynth::serve(const Request& r) {
    QString error;
    const QString text = r.text.simplified();
    if (r.kind == Ipa) {
        const QString ipa = text.isEmpty() ? QString() : germanIpa(text, &error);
        if (text.isEmpty())
            error = QStringLiteral("没有可转写的文字");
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

void SpeechSynth::serveStream(const Request& r) {
    PcmFeed& feed = *r.feed;
    QString error;
    bool completed = false, writerFailed = false, started = false;
    int rate = 0;
    {
        std::lock_guard<FairLock> lock(espeakLock());
        if (ensureEspeak(&error))
            rate = espeakRate;
    }
    if (rate > 0) {
        feed.setRate(rate);
        if (r.writer)
            r.writer->WriterSetInput(1, rate);
        StreamTrim trim(rate);
        std::vector<int16_t> out;
        QVector<qint16> block;
        // What the trim lets through goes to the feed (heard at once) and the file.
        const auto pass = [&] {
            if (out.empty())
                return;
            feed.append(out.data(), out.size());
            if (r.writer && !writerFailed) {
                block = QVector<qint16>(out.begin(), out.end());
                writerFailed = !r.writer->WriterWrite(block);
            }
            out.clear();
            if (!started) {
                started = true;
                QMetaObject::invokeMethod(
                    this, [this, token = r.token] { emit streamStarted(token); }, Qt::QueuedConnection);
            }
        };
        Sink sink = [&](const short* wav, int n) {
            if (feed.cancelled())
                return false;
            trim.push(wav, n, out);
            pass();
            return true;
        };
        completed = true;
        for (const QString& piece : r.pieces) {
            const QString text = piece.simplified();
            if (text.isEmpty())
                continue;
            // The lock is taken a piece at a time: other voices of the run are not
            // held up for the whole of a long reading. The voice is set each time,
            // as another request may have changed it in between.
            std::lock_guard<FairLock> lock(espeakLock());
            if (feed.cancelled() ||
                !selectVoice(r.language == Chinese ? ChineseVoice : GermanVoice, &error) ||
                !speakInto(text, sink, &error)) {
                completed = false;
                break;
            }
            trim.endPiece(out);
            pass();
        }
        completed = completed && !feed.cancelled();
    }
    if (r.writer && !r.writer->WriterClose())
        writerFailed = true;
    feed.close();
    QMetaObject::invokeMethod(
        this,
        [this, token = r.token, completed, writerFailed, error] {
            emit streamFinished(token, completed, writerFailed, error);
        },
        Qt::QueuedConnection);
}
