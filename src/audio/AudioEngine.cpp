#include "audio/AudioEngine.h"

#include <SDL.h>
#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cstring>

struct AudioEngine::Voice {
    std::shared_ptr<const std::vector<float>> samples;
    std::unique_ptr<soundtouch::SoundTouch> st;
    size_t pos = 0;      // frames handed out (or fed to SoundTouch)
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

AudioEngine::~AudioEngine() {
    if (m_device)
        SDL_CloseAudioDevice(m_device);
    m_device = 0;
}

bool AudioEngine::initSdl() {
    if (m_sdlTried)
        return m_sdl;
    m_sdlTried = true;
    m_voices.clear();
    for (int i = 0; i < Voices; ++i)
        m_voices.push_back(std::make_unique<Voice>());
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // SIGTERM/SIGINT are the shell's, not swallowed here
    m_sdl = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return m_sdl;
}

bool AudioEngine::open() {
    if (m_device)
        return true;
    if (!initSdl())
        return false;
    SDL_AudioSpec want{};
    want.freq = Rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;   // about 12 ms: short enough for a prompt start
    want.callback = &AudioEngine::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_device)
        return false;
    m_scratch.assign(size_t(std::max<int>(have.samples, 512)) * 8, 0.f);
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void AudioEngine::lock() const {
    if (m_device)
        SDL_LockAudioDevice(m_device);
}
void AudioEngine::unlock() const {
    if (m_device)
        SDL_UnlockAudioDevice(m_device);
}

void AudioEngine::start(int voice, std::shared_ptr<const std::vector<float>> samples, float gain, float tempo,
                        uint64_t token, EndFn onEnd) {
    if (voice < 0 || voice >= Voices || m_voices.empty())
        return;
    std::unique_ptr<soundtouch::SoundTouch> st;
    if (tempo != 0.f) {
        st = std::make_unique<soundtouch::SoundTouch>();
        st->setSampleRate(Rate);
        st->setChannels(2);
        st->setTempoChange(std::clamp(tempo, -50.f, 50.f));
        st->setSetting(SETTING_USE_QUICKSEEK, 1);
    }
    std::unique_ptr<soundtouch::SoundTouch> old;
    lock();
    Voice& v = *m_voices[size_t(voice)];
    old = std::move(v.st);
    v.samples = std::move(samples);
    v.st = std::move(st);
    v.pos = 0;
    v.played = 0;
    v.gain = gain;
    v.flushed = false;
    v.token = token;
    v.onEnd = std::move(onEnd);
    v.active = true;
    unlock();
}

void AudioEngine::stop(int voice) {
    if (voice < 0 || voice >= int(m_voices.size()))
        return;
    std::unique_ptr<soundtouch::SoundTouch> old;
    std::shared_ptr<const std::vector<float>> oldSamples;
    EndFn oldEnd;
    lock();
    Voice& v = *m_voices[size_t(voice)];
    v.active = false;
    old = std::move(v.st);
    oldSamples = std::move(v.samples);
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

bool AudioEngine::active(int voice) const {
    if (voice < 0 || voice >= int(m_voices.size()))
        return false;
    lock();
    const bool a = m_voices[size_t(voice)]->active;
    unlock();
    return a;
}

bool AudioEngine::checkDevice() {
    if (!m_device || SDL_GetAudioDeviceStatus(m_device) != SDL_AUDIO_STOPPED)
        return false;
    std::vector<std::pair<EndFn, uint64_t>> ends;
    std::vector<std::unique_ptr<soundtouch::SoundTouch>> old;
    lock();
    for (auto& vp : m_voices) {
        if (vp->active && vp->onEnd)
            ends.emplace_back(std::move(vp->onEnd), vp->token);
        vp->active = false;
        vp->samples.reset();
        old.push_back(std::move(vp->st));
    }
    unlock();
    SDL_CloseAudioDevice(m_device);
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

void AudioEngine::callback(void* ud, uint8_t* stream, int len) {
    static_cast<AudioEngine*>(ud)->mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

void AudioEngine::mix(float* out, int frames) {
    std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
    if (m_scratch.size() < size_t(frames) * 2)
        m_scratch.resize(size_t(frames) * 2); // only if SDL asks for more than it said
    for (auto& vp : m_voices) {
        Voice& v = *vp;
        if (!v.active || !v.samples)
            continue;
        const std::vector<float>& s = *v.samples;
        const size_t total = s.size() / 2;
        bool ended = false;
        if (!v.st) {
            const size_t n = std::min<size_t>(size_t(frames), total - std::min(total, v.pos));
            const float* src = s.data() + v.pos * 2;
            const float g = v.gain;
            if (g == 1.f) {
                for (size_t i = 0; i < n * 2; ++i)
                    out[i] += src[i];
            } else if (g != 0.f) {
                for (size_t i = 0; i < n * 2; ++i)
                    out[i] += src[i] * g;
            }
            v.pos += n;
            v.played += n;
            ended = v.pos >= total;
        } else {
            while (int(v.st->numSamples()) < frames && !v.flushed) {
                const size_t n = std::min<size_t>(2048, total - std::min(total, v.pos));
                if (n > 0)
                    v.st->putSamples(s.data() + v.pos * 2, uint32_t(n));
                v.pos += n;
                if (v.pos >= total) {
                    v.st->flush();
                    v.flushed = true;
                }
            }
            const uint32_t got = v.st->receiveSamples(m_scratch.data(), uint32_t(frames));
            v.played += got;
            const float g = v.gain;
            if (g != 0.f)
                for (size_t i = 0; i < size_t(got) * 2; ++i)
                    out[i] += m_scratch[i] * g;
            ended = v.flushed && v.st->numSamples() == 0;
        }
        if (ended) {
            v.active = false;
            if (v.onEnd)
                v.onEnd(v.token);
        }
    }
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.f, 1.f);
    if (m_observer)
        m_observer(out, frames);
}
