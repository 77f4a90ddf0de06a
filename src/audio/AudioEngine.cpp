/*
 * Mixes up to five voices into one SDL output stream and tells their owners when a sound ends. The
 * UI thread changes voices through start, stop, setGain and setTempo, while SDL calls mix on its
 * audio thread; the device lock guards the voice state they share. Sound runs from a voice's
 * cursor, through a stretcher if it has one, into the sum. initSdl() creates the voices and must
 * come before start. Objects are built before the lock is taken and destroyed after it is
 * released, which keeps the callback from waiting on them.
 */
#include "audio/AudioEngine.h"

#include "audio/Sound.h"

#include "audio/SdlAudio.h"
#include "audio/Stretcher.h"

#include <algorithm>
#include <cstring>

struct AudioEngine::Voice {
    std::unique_ptr<SoundCursor> cursor;
    std::unique_ptr<Stretcher> st;
    // Counted after the stretcher, so it measures what was sent out and not the position in the
    // source. Silence put in for a late stream is not counted.
    uint64_t played = 0; // output frames taken
    float gain = 1.f;
    bool active = false;
    bool flushed = false;
    uint64_t token = 0;
    EndFn onEnd;
};

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

// Closing the device ends the callbacks before the voices they read are destroyed.
AudioEngine::~AudioEngine() {
    if (m_device)
        sdl::CloseAudioDevice(m_device);
    m_device = 0;
}

// The voices are made even when SDL finds no driver, so their indexes are valid from the first
// call on.
bool AudioEngine::initSdl() {
    if (m_voices.empty())
        for (int i = 0; i < Voices; ++i)
            m_voices.push_back(std::make_unique<Voice>());
    // A driver that was missing (a sound server not yet up) may be there now.
    sdl::SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // SIGTERM/SIGINT are the shell's, not swallowed here
    if (!m_sdl) {
        m_sdl = sdl::InitSubSystem(SDL_INIT_AUDIO) == 0;
        Stretcher::Available();
    }
    return m_sdl;
}

bool AudioEngine::open() {
    if (m_device)
        return true;
    if (!initSdl())
        return false;
    // After injectOpenFailures(2) two calls return false here and the third goes on to the device.
    if (m_failOpens > 0) {
        --m_failOpens;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = Rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512; // about 12 ms: short enough for a prompt start
    want.callback = &AudioEngine::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The final 0 allows no change of format: SDL converts for the hardware itself, and mix can
    // rely on stereo float at Rate.
    m_device = sdl::OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_device)
        return false;
    // Done while the new device is still paused, so mix never meets unsized buffers. With 512
    // samples each holds 512 * 8 = 4096 floats, which is 2048 stereo frames.
    m_scratch.assign(size_t(std::max<int>(have.samples, 512)) * 8, 0.f);
    m_input.assign(m_scratch.size(), 0.f);
    sdl::PauseAudioDevice(m_device, 0);
    return true;
}

// Without a device no callback runs, so there is nothing to lock against.
void AudioEngine::lock() const {
    if (m_device)
        sdl::LockAudioDevice(m_device);
}
void AudioEngine::unlock() const {
    if (m_device)
        sdl::UnlockAudioDevice(m_device);
}

namespace {
std::unique_ptr<Stretcher> MakeStretcher(float tempo) {
    return Stretcher::Make(AudioEngine::Rate, 2, std::clamp(tempo, -50.f, 50.f));
}
} // namespace

void AudioEngine::start(int voice, std::unique_ptr<SoundCursor> cursor, float gain, float tempo,
                        uint64_t token, EndFn onEnd) {
    if (voice < 0 || voice >= Voices || m_voices.empty())
        return;
    std::unique_ptr<Stretcher> st;
    if (tempo != 0.f)
        st = MakeStretcher(tempo);
    // These locals carry the new cursor and onEnd in and, after the swaps, the old ones out. A
    // sound that is replaced this way ends without its onEnd.
    std::unique_ptr<Stretcher> old;
    std::unique_ptr<SoundCursor> oldCursor = std::move(cursor);
    EndFn oldEnd = std::move(onEnd);
    lock();
    Voice& v = *m_voices[size_t(voice)];
    old = std::move(v.st);
    std::swap(v.cursor, oldCursor);
    std::swap(v.onEnd, oldEnd);
    v.st = std::move(st);
    v.played = 0;
    v.gain = gain;
    v.flushed = false;
    // The token goes back with onEnd, so the receiver can tell which start an end belongs to.
    v.token = token;
    v.active = true;
    unlock();
    // The old cursor goes here, outside the audio lock (a stream joins its decoder).
}

// Once the lock is released the callback sees an inactive voice, and the locals can destroy its
// parts at the return.
void AudioEngine::stop(int voice) {
    if (voice < 0 || voice >= int(m_voices.size()))
        return;
    std::unique_ptr<Stretcher> old;
    std::unique_ptr<SoundCursor> oldCursor;
    EndFn oldEnd;
    lock();
    Voice& v = *m_voices[size_t(voice)];
    v.active = false;
    old = std::move(v.st);
    oldCursor = std::move(v.cursor);
    oldEnd = std::move(v.onEnd);
    unlock();
}

void AudioEngine::setGain(int voice, float gain) {
    if (voice < 0 || voice >= int(m_voices.size()))
        return;
    lock();
    m_voices[size_t(voice)]->gain = gain;
    unlock();
}

void AudioEngine::setTempo(int voice, float tempo) {
    if (voice < 0 || voice >= int(m_voices.size()))
        return;
    Voice& v = *m_voices[size_t(voice)];
    // A voice without a stretcher gets one; one that has it keeps it (tempo 0 passes through).
    std::unique_ptr<Stretcher> fresh = MakeStretcher(tempo);
    // A stretcher that turns out not to be needed is still in fresh and is destroyed after unlock.
    lock();
    if (!v.active) {
        unlock();
        return;
    }
    if (v.st) {
        v.st->setTempoChange(std::clamp(tempo, -50.f, 50.f));
    } else if (tempo != 0.f) {
        std::swap(v.st, fresh);
        v.flushed = false;
    }
    unlock();
}

bool AudioEngine::active(int voice) const {
    if (voice < 0 || voice >= int(m_voices.size()))
        return false;
    lock();
    const bool a = m_voices[size_t(voice)]->active;
    unlock();
    return a;
}

bool AudioEngine::checkDevice() {
    if (!m_device || (!m_lostForTest && sdl::GetAudioDeviceStatus(m_device) != SDL_AUDIO_STOPPED))
        return false;
    m_lostForTest = false;
    // The end functions are collected under the lock and called after the reopening, so they run
    // on the caller's thread, outside the lock, and can already ask hasDevice().
    std::vector<std::pair<EndFn, uint64_t>> ends;
    std::vector<std::unique_ptr<Stretcher>> old;
    std::vector<std::unique_ptr<SoundCursor>> oldCursors;
    lock();
    for (auto& vp : m_voices) {
        if (vp->active && vp->onEnd)
            ends.emplace_back(std::move(vp->onEnd), vp->token);
        vp->active = false;
        oldCursors.push_back(std::move(vp->cursor));
        old.push_back(std::move(vp->st));
    }
    unlock();
    sdl::CloseAudioDevice(m_device);
    m_device = 0;
    open();
    for (auto& e : ends)
        e.first(e.second);
    return true;
}

uint64_t AudioEngine::playedFrames(int voice) const {
    if (voice < 0 || voice >= int(m_voices.size()))
        return 0;
    lock();
    const uint64_t n = m_voices[size_t(voice)]->played;
    unlock();
    return n;
}

void AudioEngine::setMixObserver(std::function<void(const float*, int)> fn) {
    lock();
    m_observer = std::move(fn);
    unlock();
}

// SDL counts bytes: 4096 bytes / (2 channels * 4 bytes) = 512 frames.
void AudioEngine::callback(void* ud, uint8_t* stream, int len) {
    static_cast<AudioEngine*>(ud)->mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

// SDL holds the device lock during the callback, so nothing is locked here.
void AudioEngine::mix(float* out, int frames) {
    std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
    // Sized by open() for the device's buffer; SDL never asks for more than it said.
    const size_t chunk = std::min(m_input.size(), m_scratch.size()) / 2;
    for (auto& vp : m_voices) {
        Voice& v = *vp;
        if (!v.active || !v.cursor)
            continue;
        bool ended = false;
        const float g = v.gain;
        if (!v.st) {
            size_t done = 0;
            while (done < size_t(frames) && !ended) {
                const size_t n =
                    v.cursor->read(m_input.data(), std::min(chunk, size_t(frames) - done), &ended);
                float* dst = out + done * 2;
                if (g == 1.f) {
                    for (size_t i = 0; i < n * 2; ++i)
                        dst[i] += m_input[i];
                } else if (g != 0.f) {
                    for (size_t i = 0; i < n * 2; ++i)
                        dst[i] += m_input[i] * g;
                }
                done += n;
                v.played += n;
                if (n == 0)
                    break; // a stream is behind: silence until it catches up
            }
        } else {
            // Feeds the stretcher until it can fill this buffer. At the cursor's end flush()
            // pushes out what it still holds, and flushed prevents any further reading.
            while (v.st->available() < uint32_t(frames) && !v.flushed) {
                const size_t n = v.cursor->read(m_input.data(), chunk, &ended);
                if (n > 0)
                    v.st->put(m_input.data(), uint32_t(n));
                if (ended) {
                    v.st->flush();
                    v.flushed = true;
                } else if (n == 0) {
                    break;
                }
            }
            const uint32_t got = v.st->receive(m_scratch.data(), uint32_t(std::min<size_t>(frames, chunk)));
            v.played += got;
            if (g != 0.f)
                for (size_t i = 0; i < size_t(got) * 2; ++i)
                    out[i] += m_scratch[i] * g;
            // The cursor's end is not yet the voice's end: the voice lasts until the stretcher has
            // been emptied, or the last part of the sound would be cut off.
            ended = v.flushed && v.st->available() == 0;
        }
        // The cursor and stretcher stay in the voice; start, stop or checkDevice takes them out
        // later on the UI thread.
        if (ended) {
            v.active = false;
            if (v.onEnd)
                v.onEnd(v.token);
        }
    }
    // Voices are simply added, so two at 0.7 reach 1.4 and are cut to 1.0 here, before the
    // observer sees them.
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.f, 1.f);
    if (m_observer)
        m_observer(out, frames);
}
