/*
 * Plays sounds in numbered slots through the shared audio engine and analyses their waveforms.
 * Each load goes through install(), which stops the slot, swaps the sound and gives it a new
 * generation number. PlayerPlay marks one done as owed under a new token; either finishPlay or
 * PlayerStop then settles it, whichever comes first. Voice ends and the results of threaded
 * analyses are queued to this object's thread, where the slot state is changed, and the token or
 * generation tells whether they still apply.
 */
#include "audio/SoundPlay.h"

#include "audio/AudioEngine.h"
#include "audio/SoundRecorder.h"
#include "audio/WaveShape.h"

#include <QFile>
#include <QMetaObject>
#include <algorithm>

SoundPlay::SoundPlay(QObject* parent) : QObject(parent) {
    // Runs only while a slot is playing: PlayerPlay starts it, and the first tick that finds all
    // slots idle stops it.
    m_watch.setInterval(500);
    connect(&m_watch, &QTimer::timeout, this, [this] {
        // A lost device ends the playing sounds (each reports done) and is opened again.
        if (AudioEngine::instance().checkDevice())
            noteDevice(AudioEngine::instance().hasDevice());
        bool any = false;
        for (const SlotState& s : m_slots)
            any = any || s.playing;
        if (!any)
            m_watch.stop();
    });
}

// Voices stop first because their end callbacks hold this object. All analyses are told to cancel
// before the first join, so they wind down side by side, and they must be joined because
// destroying a joinable std::thread ends the program.
SoundPlay::~SoundPlay() {
    for (int i = 0; i < SlotCount; ++i) {
        AudioEngine::instance().stop(i);
        cancelAnalysis(i);
    }
    for (Analysis& a : m_retired)
        a.thread.join();
}

bool SoundPlay::PlayerInit(int) {
    const bool ok = AudioEngine::instance().open();
    noteDevice(ok);
    return ok;
}

// Signals only the change from available to unavailable: three failed plays in a row give one
// signal. Being queued, it also reaches a listener connected just after PlayerInit returns.
void SoundPlay::noteDevice(bool available) {
    if (available) {
        m_outage = false;
    } else if (!m_outage) {
        m_outage = true;
        QMetaObject::invokeMethod(
            this, [this] { emit outputUnavailable(); }, Qt::QueuedConnection);
    }
}

bool SoundPlay::hasDevice() const {
    return AudioEngine::instance().hasDevice();
}

// Stopping comes first so that the old sound's owed done is posted before its state is replaced.
// False for an empty sound still means the slot was changed; only an invalid slot leaves things as
// they were.
bool SoundPlay::install(int slot, Sound sound) {
    if (!valid(slot))
        return false;
    PlayerStop(slot);
    cancelAnalysis(slot);
    SlotState& s = m_slots[size_t(slot)];
    s.sound = std::move(sound);
    s.generation = ++m_nextGeneration;
    s.peaks.clear();
    s.peakMs = 0;
    return !s.sound.empty();
}

bool SoundPlay::PlayerLoadFile(int slot, const QString& path) {
    if (!valid(slot))
        return false;
    QFile f(path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // A file that cannot be opened goes on as empty bytes, so the slot loses its old sound instead
    // of keeping it.
    return PlayerLoadMemory(slot, bytes);
}

bool SoundPlay::PlayerLoadMemory(int slot, const QByteArray& bytes) {
    if (!valid(slot))
        return false;
    return install(slot, Sound::fromFileImage(bytes, m_streamingFromMs));
}

bool SoundPlay::PlayerLoadRecording(int slot, const SoundRecorder& recorder) {
    return install(slot, recorder.recordingSound()); // shared, not copied
}

bool SoundPlay::PlayerLoadSamples(int slot, const QVector<float>& stereo) {
    return install(slot, Sound::fromStereo(std::vector<float>(stereo.begin(), stereo.end())));
}

bool SoundPlay::PlayerLoadFeed(int slot, std::shared_ptr<PcmFeed> feed) {
    // Only live is set, which is enough for empty() to be false; a null feed leaves the slot empty
    // and returns false.
    Sound s;
    s.live = std::move(feed);
    return install(slot, std::move(s));
}

// Emits without looking at owed, so the caller must have cleared it first.
void SoundPlay::postDone(int slot) {
    QMetaObject::invokeMethod(
        this, [this, slot] { emit soundPlaybackDone(slot); }, Qt::QueuedConnection);
}

// Drops ends that were overtaken. If play 7 ends and PlayerPlay issues token 8 before the queued
// call runs, PlayerStop has already posted the done for 7, and this call finds 8 and returns.
void SoundPlay::finishPlay(int slot, quint64 token) {
    SlotState& s = m_slots[size_t(slot)];
    if (!s.owed || s.token != token)
        return;
    // Cleared before the signal, since a directly connected listener may call PlayerPlay from it
    // and the new play's state must not be overwritten.
    s.owed = false;
    s.playing = false;
    emit soundPlaybackDone(slot);
}

// Called on the audio thread, so it touches no slot state and only passes the numbers on.
void SoundPlay::onVoiceEnded(int slot, quint64 token) {
    QMetaObject::invokeMethod(
        this, [this, slot, token] { finishPlay(slot, token); }, Qt::QueuedConnection);
}

void SoundPlay::PlayerPlay(int slot) {
    if (!valid(slot))
        return;
    PlayerStop(slot); // a running sound ends (and reports) first
    SlotState& s = m_slots[size_t(slot)];
    const quint64 token = ++m_nextToken;
    s.token = token;
    s.owed = true;
    AudioEngine& e = AudioEngine::instance();
    // A device that went away (or never opened) is tried again at every play, once.
    if (!e.checkDevice() && !e.hasDevice())
        e.open();
    noteDevice(e.hasDevice());
    // playing stays false here. A PlayerStop before the queued call settles the done itself, and
    // the call then finds nothing owed.
    if (s.sound.empty() || !e.hasDevice()) {
        // Nothing to hear: still one done, so a chain moves on.
        QMetaObject::invokeMethod(
            this, [this, slot, token] { finishPlay(slot, token); }, Qt::QueuedConnection);
        return;
    }
    s.playing = true;
    // Volume becomes a linear factor (70 gives 0.7), while tempo is passed on in percent.
    e.start(slot, s.sound.play(), float(s.volume) / 100.f, s.tempo, token,
            [this, slot](uint64_t t) { onVoiceEnded(slot, t); });
    if (!m_watch.isActive())
        m_watch.start();
}

void SoundPlay::PlayerStop(int slot) {
    if (!valid(slot))
        return;
    SlotState& s = m_slots[size_t(slot)];
    AudioEngine::instance().stop(slot);
    s.playing = false;
    // Still true when the voice has ended but its queued finishPlay has not run; clearing it here
    // makes that call do nothing, so one done results either way.
    if (s.owed) {
        s.owed = false;
        postDone(slot);
    }
}

void SoundPlay::PlayerClose(int slot) {
    if (!valid(slot))
        return;
    // An empty sound replaces the old one; volume and tempo stay.
    install(slot, Sound());
}

int SoundPlay::PlayerState(int slot) const {
    if (!valid(slot))
        return 0;
    const SlotState& s = m_slots[size_t(slot)];
    if (!s.playing)
        return 0;
    // The voice may have ended with its done still queued: it is idle then.
    return AudioEngine::instance().active(slot) ? 1 : 0;
}

void SoundPlay::PlayerSetVolume(int slot, int volume) {
    if (!valid(slot))
        return;
    SlotState& s = m_slots[size_t(slot)];
    s.volume = std::clamp(volume, 0, 100);
    if (s.playing)
        AudioEngine::instance().setGain(slot, float(s.volume) / 100.f);
}

void SoundPlay::PlayerSetTempo(int slot, float percent) {
    if (!valid(slot))
        return;
    m_slots[size_t(slot)].tempo = std::clamp(percent, -50.f, 50.f);
}

void SoundPlay::PlayerSetTempoNow(int slot, float percent) {
    if (!valid(slot))
        return;
    PlayerSetTempo(slot, percent);
    // Uses the stored value, already clamped: 80 reaches the engine as 50.
    if (m_slots[size_t(slot)].playing)
        AudioEngine::instance().setTempo(slot, m_slots[size_t(slot)].tempo);
}

int SoundPlay::PlayerVolume(int slot) const {
    return valid(slot) ? m_slots[size_t(slot)].volume : 0;
}
float SoundPlay::PlayerTempo(int slot) const {
    return valid(slot) ? m_slots[size_t(slot)].tempo : 0.f;
}

int SoundPlay::PlayerDurationMs(int slot) const {
    if (!valid(slot))
        return 0;
    return m_slots[size_t(slot)].sound.durationMs();
}

bool SoundPlay::PlayerLoaded(int slot) const {
    return valid(slot) && !m_slots[size_t(slot)].sound.empty();
}

bool SoundPlay::PlayerStreamed(int slot) const {
    return valid(slot) && m_slots[size_t(slot)].sound.streamed();
}

void SoundPlay::cancelAnalysis(int slot) {
    // Never waits for a running analysis: it is told to stop and joined once it has.
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        // The flag is the last thing the thread sets, so this join hardly waits.
        if (it->finished->load()) {
            it->thread.join();
            it = m_retired.erase(it);
        } else {
            ++it;
        }
    }
    Analysis& a = m_slots[size_t(slot)].analysis;
    // An analysis that ended normally is still joinable, so it too is retired here and joined on a
    // later call or in the destructor.
    if (!a.thread.joinable())
        return;
    a.cancelled->store(true);
    m_retired.push_back(std::move(a));
    a = Analysis();
}

void SoundPlay::WaveAnalyse(int slot, int detail) {
    if (!valid(slot))
        return;
    // Also needed before the thread is assigned below: assigning over a joinable std::thread ends
    // the program.
    cancelAnalysis(slot);
    SlotState& s = m_slots[size_t(slot)];
    if (!s.sound.streamed()) {
        const WavePeaks p = AnalysePeaks(s.sound.pcm.get(), s.sound.frames, SampleRate, detail);
        s.peaks = p.columns;
        s.peakMs = p.peakMs;
        const int n = int(s.peaks.size()), ms = s.peakMs;
        QMetaObject::invokeMethod(
            this, [this, slot, n, ms] { emit waveAnalysisStop(slot, n, ms); }, Qt::QueuedConnection);
        return;
    }
    // A long sound: decoded once more, away from the UI thread.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // Both flags are shared, because the thread and the slot or m_retired each need them and
    // either may let go first.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    s.analysis.cancelled = cancelled;
    s.analysis.finished = finished;
    const quint64 generation = s.generation;
    // The bytes are captured by value, so the slot can be reloaded while the thread still decodes
    // them.
    s.analysis.thread = std::thread([this, slot, generation, cancelled, finished, bytes = s.sound.encoded,
                                     frames = s.sound.frames, detail] {
        YieldToTheUiThread(10); // nothing waits for it in real time
        PeakAnalyser analyser(frames, SampleRate, detail);
        DecodeStereoBlocks(bytes, [&](const float* block, size_t n) {
            analyser.add(block, n);
            // Cancelling takes effect after the current block, which bounds how long the
            // destructor waits.
            return !cancelled->load();
        });
        if (cancelled->load()) {
            finished->store(true);
            return;
        }
        // finish() runs here on the worker as the capture is made; only the finished peaks travel
        // to the object's thread.
        QMetaObject::invokeMethod(
            this,
            [this, slot, generation, p = analyser.finish()] {
                SlotState& st = m_slots[size_t(slot)];
                // Catches a load that came after the cancelled test above, when the result was
                // already on its way.
                if (st.generation != generation)
                    return; // another sound was loaded meanwhile
                st.peaks = p.columns;
                st.peakMs = p.peakMs;
                emit waveAnalysisStop(slot, int(st.peaks.size()), st.peakMs);
            },
            Qt::QueuedConnection);
        finished->store(true);
    });
}

std::vector<float> SoundPlay::WavePeakColumns(int slot) const {
    return valid(slot) ? m_slots[size_t(slot)].peaks : std::vector<float>();
}
