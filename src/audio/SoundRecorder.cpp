#include "audio/SoundRecorder.h"

#include "audio/AudioEngine.h"
#include "audio/Spectrum.h"

#include <SDL.h>

#include <QMetaObject>
#include <algorithm>
#include <cstring>

namespace {
constexpr int FftLength = 1024;
}

// The open capture device; its callback runs on SDL's audio thread.
struct SoundRecorder::Capture {
    SDL_AudioDeviceID device = 0;
    std::mutex mutex;
    std::vector<float> data;      // guarded by mutex
    std::vector<float> ring = std::vector<float>(FftLength, 0.f); // last mono samples
    size_t ringPos = 0;
    std::vector<float> bands = std::vector<float>(SpectrumBands, 0.f);
    float gain = 1.f;
    size_t limit = 0;             // samples

    static void callback(void* ud, Uint8* stream, int len) {
        auto* c = static_cast<Capture*>(ud);
        const float* in = reinterpret_cast<const float*>(stream);
        const size_t n = size_t(len) / sizeof(float);
        std::lock_guard<std::mutex> lock(c->mutex);
        const size_t room = c->limit > c->data.size() ? c->limit - c->data.size() : 0;
        const size_t take = std::min(room, n) / 2 * 2;
        const size_t at = c->data.size();
        c->data.resize(at + take);
        if (c->gain == 1.f)
            std::memcpy(c->data.data() + at, in, take * sizeof(float));
        else
            for (size_t i = 0; i < take; ++i)
                c->data[at + i] = in[i] * c->gain;
        for (size_t i = 0; i + 1 < n; i += 2) {
            c->ring[c->ringPos] = 0.5f * (in[i] + in[i + 1]) * c->gain;
            c->ringPos = (c->ringPos + 1) % c->ring.size();
        }
        std::vector<float> ordered(c->ring.size());
        for (size_t i = 0; i < ordered.size(); ++i)
            ordered[i] = c->ring[(c->ringPos + i) % c->ring.size()];
        c->bands = ::SpectrumBands(ordered.data(), int(ordered.size()), SampleRate, SoundRecorder::SpectrumBands);
    }
};

SoundRecorder::SoundRecorder(QObject* parent) : QObject(parent) {
    m_durationTimer.setInterval(100);
    connect(&m_durationTimer, &QTimer::timeout, this, &SoundRecorder::tickDuration);
    refreshDevices();
}

SoundRecorder::~SoundRecorder() {
    if (m_capture && m_capture->device)
        SDL_CloseAudioDevice(m_capture->device);
    AudioEngine::instance().stop(AudioEngine::RecorderVoice);
}

bool SoundRecorder::RecorderInit() {
    const bool ok = AudioEngine::instance().initSdl();
    refreshDevices();
    return ok;
}

void SoundRecorder::refreshDevices() {
    m_devices = {QStringLiteral("默认录音设备")};
    m_sdlNames = {QString()};
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        const int n = SDL_GetNumAudioDevices(1);
        for (int i = 0; i < n; ++i) {
            const char* name = SDL_GetAudioDeviceName(i, 1);
            if (!name)
                continue;
            m_devices << QString::fromUtf8(name);
            m_sdlNames << QString::fromUtf8(name);
        }
    }
    m_levels.resize(size_t(m_devices.size()), 100);
    if (m_selected >= m_devices.size())
        m_selected = 0;
}

int SoundRecorder::RecorderDeviceCount() const { return int(m_devices.size()); }

QString SoundRecorder::RecorderDeviceName(int device) const {
    return device >= 0 && device < m_devices.size() ? m_devices[device] : QString();
}

static SDL_AudioDeviceID openCapture(const QString& sdlName, void* ud, SDL_AudioCallback cb) {
    SDL_AudioSpec want{};
    want.freq = SoundRecorder::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = SoundRecorder::Channels;
    want.samples = 1024;
    want.callback = cb;
    want.userdata = ud;
    SDL_AudioSpec have{};
    const QByteArray name = sdlName.toUtf8();
    return SDL_OpenAudioDevice(sdlName.isEmpty() ? nullptr : name.constData(), 1, &want, &have, 0);
}

int SoundRecorder::RecorderSelectDevice(int device) {
    if (device < 0 || device >= m_devices.size() || !AudioEngine::instance().initSdl())
        return 1;
    if (m_recording && device == m_selected)
        return 0;
    // Accessible when it opens; it is closed again until a recording starts.
    Capture probe;
    const SDL_AudioDeviceID id = openCapture(m_sdlNames[device], &probe, &Capture::callback);
    if (!id)
        return 2;
    SDL_CloseAudioDevice(id);
    m_selected = device;
    return 0;
}

int SoundRecorder::RecorderChannelCount(int device) const {
    return device >= 0 && device < m_devices.size() ? 1 : 0;
}

QString SoundRecorder::RecorderChannelName(int device, int channel) const {
    return RecorderChannelCount(device) > channel && channel >= 0 ? QStringLiteral("默认") : QString();
}

int SoundRecorder::RecorderCurrentChannel(int device) const { return 0; }

int SoundRecorder::levelIndex(int device, int channel) const {
    if (device < 0 || device >= int(m_levels.size()) || channel != 0)
        return -1;
    return device;
}

int SoundRecorder::RecorderLevelUnavailable(int device, int channel) const {
    return levelIndex(device, channel) < 0 ? 1 : 0;
}

int SoundRecorder::RecorderLevel(int device, int channel) const {
    const int i = levelIndex(device, channel);
    return i < 0 ? 0 : m_levels[size_t(i)];
}

void SoundRecorder::RecorderSetLevel(int device, int channel, int level) {
    const int i = levelIndex(device, channel);
    if (i < 0)
        return;
    m_levels[size_t(i)] = std::clamp(level, 0, 100);
    if (m_capture && m_recording && device == m_selected) {
        std::lock_guard<std::mutex> lock(m_capture->mutex);
        m_capture->gain = float(m_levels[size_t(i)]) / 100.f;
    }
}

int SoundRecorder::RecorderStart(int device, int channel) {
    stopPlayback();
    if (m_recording)
        stopCapture(false);
    m_last.reset();
    const int d = (device >= 0 && device < m_devices.size()) ? device : m_selected;
    auto cap = std::make_unique<Capture>();
    cap->gain = float(m_levels[size_t(d)]) / 100.f;
    cap->limit = size_t(MaxSeconds) * SampleRate * Channels;
    cap->data.reserve(size_t(SampleRate) * Channels * 10);
    if (AudioEngine::instance().initSdl())
        cap->device = openCapture(m_sdlNames[d], cap.get(), &Capture::callback);
    if (!cap->device) {
        QMetaObject::invokeMethod(this, [this] { emit recordingFinalizationDone(1); }, Qt::QueuedConnection);
        return 1;
    }
    m_capture = std::move(cap);
    m_recording = true;
    SDL_PauseAudioDevice(m_capture->device, 0);
    m_durationTimer.start();
    return 0;
}

int SoundRecorder::recordedMs() const {
    if (m_recording && m_capture) {
        std::lock_guard<std::mutex> lock(m_capture->mutex);
        return int(qint64(m_capture->data.size() / Channels) * 1000 / SampleRate);
    }
    return m_last ? int(qint64(m_last->size() / Channels) * 1000 / SampleRate) : 0;
}

void SoundRecorder::tickDuration() {
    if (!m_recording) {
        // Playing back: a lost output device ends the playback (and reports it).
        if (m_playing)
            AudioEngine::instance().checkDevice();
        else
            m_durationTimer.stop();
        return;
    }
    const int ms = recordedMs();
    // An input that went away (unplugged) ends the recording with what came in.
    const bool lost =
        m_capture && m_capture->device && SDL_GetAudioDeviceStatus(m_capture->device) == SDL_AUDIO_STOPPED;
    emit recordingDuration(ms);
    if (m_recording && (lost || ms >= MaxSeconds * 1000))
        RecorderHalt();
}

void SoundRecorder::stopCapture(bool finalise) {
    if (!m_capture)
        return;
    m_durationTimer.stop();
    if (m_capture->device)
        SDL_CloseAudioDevice(m_capture->device); // waits for a running callback
    m_capture->device = 0;
    auto data = std::make_shared<std::vector<float>>(std::move(m_capture->data));
    m_capture.reset();
    m_recording = false;
    if (finalise) {
        m_last = data;
        const int result = data->empty() ? 1 : 0;
        QMetaObject::invokeMethod(this, [this, result] { emit recordingFinalizationDone(result); },
                                  Qt::QueuedConnection);
    }
}

void SoundRecorder::stopPlayback() {
    if (!m_playing)
        return;
    AudioEngine::instance().stop(AudioEngine::RecorderVoice);
    m_playing = false;
    QMetaObject::invokeMethod(this, [this] { emit playbackDone(); }, Qt::QueuedConnection);
}

void SoundRecorder::RecorderHalt() {
    if (m_recording)
        stopCapture(true);
    stopPlayback();
}

void SoundRecorder::RecorderReset() { stopPlayback(); }

void SoundRecorder::RecorderDiscard() {
    stopPlayback();
    if (m_recording)
        stopCapture(false);
    m_last.reset();
}

void SoundRecorder::RecorderPlayback() {
    stopPlayback();
    AudioEngine& e = AudioEngine::instance();
    const quint64 token = ++m_playToken;
    m_playing = true;
    if (!m_last || m_last->empty() || !e.open()) {
        stopPlayback(); // nothing to hear: done at once
        return;
    }
    m_playClock.start();
    m_durationTimer.start(); // also watches the output device while playing back
    e.start(AudioEngine::RecorderVoice, recordingSound().play(), 1.f, 0.f, token, [this](uint64_t t) {
        QMetaObject::invokeMethod(
            this,
            [this, t] {
                if (m_playing && t == m_playToken) {
                    m_playing = false;
                    emit playbackDone();
                }
            },
            Qt::QueuedConnection);
    });
}

QVector<float> SoundRecorder::lastRecording() const {
    if (!m_last)
        return {};
    return QVector<float>(m_last->begin(), m_last->end());
}

Sound SoundRecorder::recordingSound() const {
    Sound s;
    if (m_last && m_last->size() >= 2) {
        s.frames = m_last->size() / 2;
        s.pcm = std::shared_ptr<const float>(m_last, m_last->data());
    }
    return s;
}

QVector<float> SoundRecorder::spectrum() const {
    if (m_playing && m_last && m_playClock.isValid()) {
        // Where the playback is now, by the clock (close enough for a display).
        const size_t frames = m_last->size() / Channels;
        const size_t at = size_t(m_playClock.elapsed()) * SampleRate / 1000;
        if (at + FftLength <= frames) {
            std::vector<float> mono(FftLength);
            for (int i = 0; i < FftLength; ++i)
                mono[size_t(i)] = 0.5f * ((*m_last)[(at + size_t(i)) * 2] + (*m_last)[(at + size_t(i)) * 2 + 1]);
            const std::vector<float> b = ::SpectrumBands(mono.data(), FftLength, SampleRate, SpectrumBands);
            return QVector<float>(b.begin(), b.end());
        }
    }
    if (!m_recording || !m_capture)
        return QVector<float>(SpectrumBands, 0.f);
    std::lock_guard<std::mutex> lock(m_capture->mutex);
    return QVector<float>(m_capture->bands.begin(), m_capture->bands.end());
}
