/*
 * Binds SoundTouch's C functions at run time and wraps one of its instances in a
 * movable-by-pointer object. The function table is filled on first use and shared by all
 * instances; its create entry doubles as the sign that the library is usable. Make checks that
 * entry, so the other methods call through the table without a test. Frames go in with put, are
 * drawn with receive as they become ready, and flush releases what is still held back at the end.
 */
#include "audio/Stretcher.h"

#include "core/RuntimeLibrary.h"

// SoundTouch's C interface (SoundTouchDLL.h, not shipped by every distribution).
namespace {

using Handle = void*;
constexpr int kUseQuickSeek = 2; // SETTING_USE_QUICKSEEK

struct Api {
    Handle (*create)() = nullptr;
    void (*destroy)(Handle) = nullptr;
    void (*tempoChange)(Handle, float) = nullptr;
    void (*channels)(Handle, unsigned) = nullptr;
    void (*sampleRate)(Handle, unsigned) = nullptr;
    int (*setting)(Handle, int, int) = nullptr;
    void (*put)(Handle, const float*, unsigned) = nullptr;
    unsigned (*receive)(Handle, float*, unsigned) = nullptr;
    unsigned (*count)(Handle) = nullptr;
    void (*flush)(Handle) = nullptr;

    // The chain stops at the first missing symbol and leaves later pointers null. Clearing create
    // then makes a partly resolved table count as no library at all.
    Api() {
        // Static, so the library object outlives the pointers resolved from it.
        static const RuntimeLibrary so("libSoundTouchDll.so.1");
        const bool all = so.resolve(create, "soundtouch_createInstance") &&
                         so.resolve(destroy, "soundtouch_destroyInstance") &&
                         so.resolve(tempoChange, "soundtouch_setTempoChange") &&
                         so.resolve(channels, "soundtouch_setChannels") &&
                         so.resolve(sampleRate, "soundtouch_setSampleRate") &&
                         so.resolve(setting, "soundtouch_setSetting") &&
                         so.resolve(put, "soundtouch_putSamples") &&
                         so.resolve(receive, "soundtouch_receiveSamples") &&
                         so.resolve(count, "soundtouch_numSamples") && so.resolve(flush, "soundtouch_flush");
        if (!all)
            create = nullptr;
    }
};

const Api& api() {
    static const Api a; // opened once, thread-safely
    return a;
}

} // namespace

// The percentage is relative to normal speed: 0 leaves it, 50 plays at 1.5 times, -50 at half.
// Rate and channels are set before the first put.
std::unique_ptr<Stretcher> Stretcher::Make(int rate, int channels, float tempoChangePercent) {
    const Api& a = api();
    Handle h = a.create ? a.create() : nullptr;
    if (!h)
        return nullptr;
    a.sampleRate(h, unsigned(rate));
    a.channels(h, unsigned(channels));
    a.tempoChange(h, tempoChangePercent);
    a.setting(h, kUseQuickSeek, 1);
    return std::unique_ptr<Stretcher>(new Stretcher(h));
}

bool Stretcher::Available() {
    return api().create != nullptr;
}

// The private constructor is reached from Make with a non-null handle, and copying is deleted, so
// the handle is destroyed once.
Stretcher::~Stretcher() {
    api().destroy(m_handle);
}

void Stretcher::setTempoChange(float percent) {
    api().tempoChange(m_handle, percent);
}

void Stretcher::put(const float* frames, unsigned count) {
    api().put(m_handle, frames, count);
}

unsigned Stretcher::receive(float* frames, unsigned maxCount) {
    return api().receive(m_handle, frames, maxCount);
}

unsigned Stretcher::available() const {
    return api().count(m_handle);
}

void Stretcher::flush() {
    api().flush(m_handle);
}
