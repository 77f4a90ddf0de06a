#pragma once
#include <memory>

// Tempo change without a change of pitch: SoundTouch through its C interface
// (libSoundTouchDll), opened with the first stretcher rather than at start. Made,
// changed and destroyed on any thread outside the audio callback; the callback only
// puts, receives, counts and flushes.
class Stretcher {
public:
    // Null when the library is missing: the sound then plays at its own tempo.
    static std::unique_ptr<Stretcher> Make(int rate, int channels, float tempoChangePercent);
    // Opens the library now (the player does it with the sound device, so that a
    // first change of tempo does not wait for the loader).
    static bool Available();
    ~Stretcher();
    Stretcher(const Stretcher&) = delete;
    Stretcher& operator=(const Stretcher&) = delete;

    void setTempoChange(float percent);
    void put(const float* frames, unsigned count);
    unsigned receive(float* frames, unsigned maxCount);
    unsigned available() const;
    void flush();

private:
    explicit Stretcher(void* handle) : m_handle(handle) {}
    void* m_handle;
};
