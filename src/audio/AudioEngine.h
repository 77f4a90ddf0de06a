#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class SoundCursor;

// The process's one SDL output device and the mixer behind it: voices 0..3 are
// the player's slots, voice 4 plays the recorder's recording back. Voices play
// stereo float at 44 100 Hz; a voice with a tempo runs through SoundTouch in
// the audio callback. onEnd runs on the audio thread (it only posts).
class AudioEngine {
public:
    static constexpr int Voices = 5;
    static constexpr int RecorderVoice = 4;
    static constexpr int Rate = 44100;

    static AudioEngine& instance();

    bool initSdl(); // SDL audio subsystem (output and capture); false without any driver; retried
    bool open();    // the output device; idempotent; false when there is none (tried again next time)
    bool hasDevice() const { return m_device != 0; }

    using EndFn = std::function<void(uint64_t token)>;
    // UI thread. The cursor is released on the UI thread (at the next start or
    // stop of the voice), never in the audio callback.
    void start(int voice, std::unique_ptr<SoundCursor> cursor, float gain, float tempo, uint64_t token,
               EndFn onEnd);
    void stop(int voice); // silently: no onEnd
    void setGain(int voice, float gain);
    // UI thread: the playing voice changes tempo from its next buffer on (what
    // SoundTouch holds is kept). Any allocation happens here, not in the callback.
    void setTempo(int voice, float tempo);
    bool active(int voice) const;
    // Output frames the voice's last sound has taken so far (its length as played).
    uint64_t playedFrames(int voice) const;

    // UI thread, while something plays and before a play: when the output device
    // has gone away (unplugged, server restarted) every playing voice ends (its
    // onEnd runs) and the default device is opened again. True when that
    // happened; hasDevice() then tells whether the reopen worked.
    bool checkDevice();

    // Test seams: the next `count` opens fail as if there were no device; the
    // open device is taken for lost at the next checkDevice().
    void injectOpenFailures(int count) { m_failOpens = count; }
    void injectDeviceLoss() { m_lostForTest = true; }

    // Called on the audio thread with every mixed buffer (benchmarks, diagnostics).
    void setMixObserver(std::function<void(const float* stereo, int frames)> fn);

    ~AudioEngine();

private:
    AudioEngine() = default;
    struct Voice;
    static void callback(void* ud, uint8_t* stream, int len);
    void mix(float* out, int frames);
    void lock() const;
    void unlock() const;

    uint32_t m_device = 0;
    bool m_sdl = false;
    int m_failOpens = 0;
    bool m_lostForTest = false;
    std::vector<std::unique_ptr<Voice>> m_voices;
    std::vector<float> m_scratch; // SoundTouch's output
    std::vector<float> m_input;   // what a cursor hands over
    std::function<void(const float*, int)> m_observer;
};
