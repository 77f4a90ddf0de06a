/*
 * Records from an SDL capture device into one preallocated memory buffer and plays the result back
 * through AudioEngine. SDL's audio thread appends samples with the gain applied and publishes how
 * many floats are final; the other methods read only up to that count. A 100 ms timer reports the
 * duration, readies buffer pages and notices a lost input or a full buffer. Stopping closes the
 * device first, then hands the same buffer to m_last, which playback, the spectrum and
 * lastRecording read. The finalisation and playback-done signals are queued, so they arrive after
 * the call that caused them has returned.
 */
#include "audio/SoundRecorder.h"

#include "audio/AudioEngine.h"
#include "audio/Spectrum.h"

#include "audio/SdlAudio.h"

#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#ifndef MADV_POPULATE_WRITE
// Older system headers lack this name. Whether the running kernel supports the request only shows
// when madvise is called.
#define MADV_POPULATE_WRITE 23
#endif
#endif

namespace {
// Must stay a power of two, as SpectrumBands requires; 1024 frames at 44 100 Hz cover about 23 ms.
constexpr int FftLength = 1024;
}

// The open capture device. Its callback runs on SDL's audio thread and shares
// nothing with the UI thread but the buffer, the published write position and
// the gain: it never locks, allocates or analyses.
struct SoundRecorder::Capture {
    SDL_AudioDeviceID device = 0;
    std::shared_ptr<float> data; // `capacity` floats, made before the input opens
    size_t capacity = 0;
    std::atomic<size_t> written{0}; // floats; what lies before it is final
    std::atomic<float> gain{1.f};
    size_t populated = 0;     // UI thread: pages made ready up to here
    bool lostForTest = false; // UI thread

    // The floats are deliberately not initialised, as zeroing them would touch every page here.
    // The array deleter matches new[]. Zero floats give a null buffer for which the callback takes
    // nothing.
    explicit Capture(size_t floats)
        : data(floats ? new float[floats] : nullptr, std::default_delete<float[]>()), capacity(floats) {}

    static void callback(void* ud, Uint8* stream, int len) {
        auto* c = static_cast<Capture*>(ud);
        const float* in = reinterpret_cast<const float*>(stream);
        const size_t at = c->written.load(std::memory_order_relaxed);
        // Takes the smaller of the free space and the block, rounded down to whole stereo frames:
        // with 5 floats free it takes 4. What does not fit is dropped.
        const size_t take = std::min(c->capacity - at, size_t(len) / sizeof(float)) / 2 * 2;
        if (take == 0)
            return;
        float* dst = c->data.get() + at;
        // Read once per block, so a level change takes effect from the next block and never in the
        // middle of one.
        const float g = c->gain.load(std::memory_order_relaxed);
        if (g == 1.f) {
            std::memcpy(dst, in, take * sizeof(float));
        } else {
            for (size_t i = 0; i < take; ++i)
                dst[i] = std::clamp(in[i] * g, -1.f, 1.f);
        }
        // The release store pairs with the acquire loads on the UI thread: whoever sees the new
        // count also sees the samples before it. Storing it before the copy would expose unwritten
        // floats.
        c->written.store(at + take, std::memory_order_release);
    }

    // The buffer's pages are left untouched when it is made (five minutes is
    // about 100 MB); the next two seconds are committed ahead of the callback,
    // so that it does not fault fresh pages in. Harmless where the kernel lacks
    // the call: the callback then faults them in itself.
    void populateAhead() {
#ifdef __linux__
        // Two seconds are 44100 * 2 * 2 = 176 400 floats beyond the write position, limited to the
        // end of the buffer.
        const size_t want =
            std::min(capacity, written.load(std::memory_order_acquire) + size_t(SampleRate) * 2 * 2);
        if (want <= populated)
            return;
        const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        const uintptr_t from = (uintptr_t(data.get() + populated) + page - 1) / page * page;
        const uintptr_t to = uintptr_t(data.get() + want) / page * page;
        if (to > from)
            madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        populated = want;
#endif
    }
};

SoundRecorder::SoundRecorder(QObject* parent) : QObject(parent) {
    m_durationTimer.setInterval(100);
    connect(&m_durationTimer, &QTimer::timeout, this, &SoundRecorder::tickDuration);
    refreshDevices();
}

SoundRecorder::~SoundRecorder() {
    // The device has to be closed before m_capture is destroyed, because the callback writes
    // through a raw pointer to it.
    if (m_capture && m_capture->device)
        sdl::CloseAudioDevice(m_capture->device);
    AudioEngine::instance().stop(AudioEngine::RecorderVoice);
}

bool SoundRecorder::RecorderInit() {
    const bool ok = AudioEngine::instance().initSdl();
    refreshDevices();
    return ok;
}

void SoundRecorder::refreshDevices() {
    // m_devices and m_sdlNames are parallel lists. A device without a name is skipped in both, so
    // an index here need not be SDL's index plus one.
    m_devices = {QStringLiteral("默认录音设备")};
    m_sdlNames = {QString()};
    m_sdlCaptureCount = 0;
    if (sdl::WasInit(SDL_INIT_AUDIO)) {
        // The argument 1 asks for capture devices. SDL may answer -1 when it cannot list them; the
        // loop then does not run and only the default entry remains.
        const int n = sdl::GetNumAudioDevices(1);
        m_sdlCaptureCount = n;
        for (int i = 0; i < n; ++i) {
            const char* name = sdl::GetAudioDeviceName(i, 1);
            if (!name)
                continue;
            m_devices << QString::fromUtf8(name);
            m_sdlNames << QString::fromUtf8(name);
        }
    }
    // Levels belong to list positions: existing entries keep their value and added ones start at
    // unity.
    m_levels.resize(size_t(m_devices.size()), UnityLevel);
    if (m_selected >= m_devices.size())
        m_selected = 0;
}

int SoundRecorder::RecorderDeviceCount() const {
    return int(m_devices.size());
}

QString SoundRecorder::RecorderDeviceName(int device) const {
    return device >= 0 && device < m_devices.size() ? m_devices[device] : QString();
}

// Returns 0 on failure. A null name selects the default input, and allowing no changes (the last
// 0) makes SDL convert to the requested format, so the callback can rely on stereo float at 44 100
// Hz. The device opens paused.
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
    return sdl::OpenAudioDevice(sdlName.isEmpty() ? nullptr : name.constData(), 1, &want, &have, 0);
}

int SoundRecorder::RecorderSelectDevice(int device) {
    if (device < 0 || device >= m_devices.size() || !AudioEngine::instance().initSdl())
        return 1;
    // The input is already open for the running recording, which shows that it is accessible; no
    // second open is tried.
    if (m_recording && device == m_selected)
        return 0;
    // Accessible when it opens; it is closed again until a recording starts.
    Capture probe(0);
    const SDL_AudioDeviceID id = openCapture(m_sdlNames[device], &probe, &Capture::callback);
    if (!id)
        return 2;
    sdl::CloseAudioDevice(id);
    m_selected = device;
    return 0;
}

int SoundRecorder::RecorderChannelCount(int device) const {
    return device >= 0 && device < m_devices.size() ? 1 : 0;
}

QString SoundRecorder::RecorderChannelName(int device, int channel) const {
    return RecorderChannelCount(device) > channel && channel >= 0 ? QStringLiteral("默认") : QString();
}

int SoundRecorder::RecorderCurrentChannel(int /*device*/) const {
    return 0;
} // one channel per device

// Returns the index into m_levels, or -1 for an unknown device or for a channel other than 0.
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

// Linear below unity and exponential above, meeting at exactly 1 for level 50, which lets the
// callback copy without scaling. Level 25 gives 0.5, 75 gives 10^0.5, about 3.16, and 100 gives
// 10.
float SoundRecorder::LevelGain(int level) {
    level = std::clamp(level, 0, 100);
    if (level <= UnityLevel)
        return float(level) / float(UnityLevel);
    return std::pow(10.f, float(level - UnityLevel) / float(100 - UnityLevel)); // up to +20 dB
}

void SoundRecorder::RecorderSetLevel(int device, int channel, int level) {
    const int i = levelIndex(device, channel);
    if (i < 0)
        return;
    m_levels[size_t(i)] = std::clamp(level, 0, 100);
    if (m_capture && m_recording && device == m_selected)
        m_capture->gain.store(LevelGain(m_levels[size_t(i)]));
}

void SoundRecorder::setLengthCapMs(int ms) {
    // The lower bound of 1 ms still yields a usable buffer: 44100 / 1000 = 44 frames, or 88
    // floats.
    m_capMs = std::clamp(ms, 1, MaxSeconds * 1000);
}

void SoundRecorder::simulateDeviceLoss() {
    if (m_capture)
        m_capture->lostForTest = true;
}

QString SoundRecorder::StartFailureText(int result) {
    switch (result) {
    case StartOk:
        return QString();
    case StartNoDevice:
        return QStringLiteral("没有找到录音设备");
    default:
        return QStringLiteral("无法打开录音设备");
    }
}

// Drops the previous recording first; one still running is cut off without a finalisation signal.
// On failure the caller gets the result code and, later, a queued recordingFinalizationDone(1).
int SoundRecorder::RecorderStart(int device, int /*channel*/) { // one channel per device
    stopPlayback();
    if (m_recording)
        stopCapture(false);
    m_last = Sound();
    // An index out of range falls back to the selected device rather than failing.
    const int d = (device >= 0 && device < m_devices.size()) ? device : m_selected;
    // The whole buffer exists before the input opens.
    auto cap = std::make_unique<Capture>(size_t(qint64(m_capMs) * SampleRate / 1000) * Channels);
    cap->gain.store(LevelGain(m_levels[size_t(d)]));
    cap->populateAhead();
    int listed = 0;
    if (AudioEngine::instance().initSdl()) {
        // Serves only to tell the two failures apart: nothing listed, or listed but not openable.
        listed = sdl::GetNumAudioDevices(1);
        cap->device = openCapture(m_sdlNames[d], cap.get(), &Capture::callback);
    }
    if (!cap->device) {
        QMetaObject::invokeMethod(
            this, [this] { emit recordingFinalizationDone(1); }, Qt::QueuedConnection);
        return listed > 0 ? StartOpenFailed : StartNoDevice;
    }
    // Only the pointer moves; the Capture stays at the same address, so the userdata given to SDL
    // remains valid.
    m_capture = std::move(cap);
    m_recording = true;
    // The device was opened paused, so samples begin to arrive only here, once the state above is
    // in place.
    sdl::PauseAudioDevice(m_capture->device, 0);
    m_durationTimer.start();
    return StartOk;
}

// Counts what the callback has published while recording, otherwise the finished recording. The
// 64-bit step matters: five minutes are 13 230 000 frames, and times 1000 that overflows an int.
int SoundRecorder::recordedMs() const {
    if (m_recording && m_capture)
        return int(qint64(m_capture->written.load(std::memory_order_acquire) / Channels) * 1000 / SampleRate);
    return m_last.durationMs();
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
    // Each tick moves the prepared region on, keeping it ahead of the write position.
    m_capture->populateAhead();
    const int ms = recordedMs();
    // An input that went away (unplugged) ends the recording with what came in.
    const bool lost =
        m_capture->lostForTest ||
        (m_capture->device && sdl::GetAudioDeviceStatus(m_capture->device) == SDL_AUDIO_STOPPED);
    const bool full = m_capture->written.load(std::memory_order_acquire) >= m_capture->capacity;
    emit recordingDuration(ms);
    // m_recording is tested again because a slot connected directly to recordingDuration may have
    // halted the recording, which also releases m_capture.
    if (m_recording && (lost || full)) {
        // The halt only queues recordingFinalizationDone, so the direct emit below reaches
        // listeners first. If the input was lost and the buffer is full, the loss is reported.
        RecorderHalt();
        emit recordingStoppedByItself(lost ? StoppedDeviceLost : StoppedLengthCap);
    }
}

void SoundRecorder::stopCapture(bool finalise) {
    if (!m_capture)
        return;
    m_durationTimer.stop();
    // Has to come before the count is read: once the device is closed no callback can add to it.
    if (m_capture->device)
        sdl::CloseAudioDevice(m_capture->device); // waits for a running callback
    m_capture->device = 0;
    Sound recording;
    recording.frames = m_capture->written.load(std::memory_order_acquire) / Channels;
    if (recording.frames > 0)
        recording.pcm = m_capture->data; // kept as it is: no copy
    // m_last shares the buffer when finalising, so it outlives the Capture. Otherwise the last
    // reference goes when this function returns, and the recording is freed.
    m_capture.reset();
    m_recording = false;
    if (finalise) {
        m_last = recording;
        const int result = recording.empty() ? 1 : 0;
        QMetaObject::invokeMethod(
            this, [this, result] { emit recordingFinalizationDone(result); }, Qt::QueuedConnection);
    }
}

void SoundRecorder::stopPlayback() {
    if (!m_playing)
        return;
    AudioEngine::instance().stop(AudioEngine::RecorderVoice);
    // Clearing the flag makes an end-of-voice notification still in the queue a no-op, so
    // playbackDone is not sent twice.
    m_playing = false;
    QMetaObject::invokeMethod(
        this, [this] { emit playbackDone(); }, Qt::QueuedConnection);
}

void SoundRecorder::RecorderHalt() {
    if (m_recording)
        stopCapture(true);
    stopPlayback();
}

void SoundRecorder::RecorderReset() {
    stopPlayback();
}

void SoundRecorder::RecorderDiscard() {
    stopPlayback();
    if (m_recording)
        stopCapture(false);
    m_last = Sound();
}

void SoundRecorder::RecorderPlayback() {
    stopPlayback();
    AudioEngine& e = AudioEngine::instance();
    // The new token marks this playback; a late end notification from an earlier one no longer
    // matches it.
    const quint64 token = ++m_playToken;
    m_playing = true;
    if (m_last.empty() || !e.open()) {
        // m_playing was set above so that this call still queues playbackDone, even with nothing
        // to play.
        stopPlayback(); // nothing to hear: done at once
        return;
    }
    m_playClock.start();
    m_durationTimer.start(); // also watches the output device while playing back
    e.start(AudioEngine::RecorderVoice, recordingSound().play(), 1.f, 0.f, token, [this](uint64_t t) {
        QMetaObject::invokeMethod(
            this,
            [this, t] {
                // Runs on this object's thread, where m_playing and m_playToken can be read
                // without a lock.
                if (m_playing && t == m_playToken) {
                    m_playing = false;
                    emit playbackDone();
                }
            },
            Qt::QueuedConnection);
    });
}

QVector<float> SoundRecorder::lastRecording() const {
    if (m_last.empty())
        return {};
    return QVector<float>(m_last.pcm.get(), m_last.pcm.get() + m_last.frames * Channels);
}

Sound SoundRecorder::recordingSound() const {
    return m_last;
}

QVector<float> SoundRecorder::spectrum() const {
    std::vector<float> mono(FftLength, 0.f);
    if (m_playing && !m_last.empty() && m_playClock.isValid()) {
        // Where the playback is now, by the clock (close enough for a display).
        const size_t at = size_t(m_playClock.elapsed()) * SampleRate / 1000;
        // With less than a full block left to play, the display falls to zero instead of reading
        // past the recording.
        if (at + FftLength > m_last.frames)
            return QVector<float>(SpectrumBands, 0.f);
        const float* f = m_last.pcm.get() + at * Channels;
        for (int i = 0; i < FftLength; ++i)
            mono[size_t(i)] = 0.5f * (f[2 * i] + f[2 * i + 1]);
    } else if (m_recording && m_capture) {
        // The last block the callback has published; silence before the first.
        const size_t frames = m_capture->written.load(std::memory_order_acquire) / Channels;
        // A short first block is placed at the end of mono with zeros before it: 300 frames fill
        // entries 724 to 1023.
        const size_t n = std::min<size_t>(frames, FftLength);
        const float* f = m_capture->data.get() + (frames - n) * Channels;
        for (size_t i = 0; i < n; ++i)
            mono[FftLength - n + i] = 0.5f * (f[2 * i] + f[2 * i + 1]);
    } else {
        return QVector<float>(SpectrumBands, 0.f);
    }
    // The leading :: is needed because the class constant SpectrumBands hides the free function of
    // the same name.
    const std::vector<float> b = ::SpectrumBands(mono.data(), FftLength, SampleRate, SpectrumBands);
    return QVector<float>(b.begin(), b.end());
}
