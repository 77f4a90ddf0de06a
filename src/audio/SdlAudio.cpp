/*
 * Routes SDL's audio calls through a table of function pointers that is filled once, on first use.
 * The first wrapper to reach lib() runs the prepare hook, opens the library and resolves its
 * symbols; later calls test ok and jump through the pointer. If a symbol is missing, ok stays
 * false for the rest of the run and the wrappers give their fixed fallback answers.
 */
#include "audio/SdlAudio.h"

#include "core/RuntimeLibrary.h"

#include <atomic>

namespace sdl {

namespace {

std::atomic<bool> opened{false}; // the library was looked for
// Atomic because the thread that sets it need not be the one that makes the first call; null means
// there is no hook.
std::atomic<void (*)()> beforeOpen{nullptr};

// decltype takes each signature from SDL's header without referring to the symbol itself, so
// nothing here needs linking with SDL.
struct Library {
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_WasInit) wasInit = nullptr;
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_GetNumAudioDevices) getNumAudioDevices = nullptr;
    decltype(&SDL_GetAudioDeviceName) getAudioDeviceName = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_LockAudioDevice) lockAudioDevice = nullptr;
    decltype(&SDL_UnlockAudioDevice) unlockAudioDevice = nullptr;
    decltype(&SDL_GetAudioDeviceStatus) getAudioDeviceStatus = nullptr;
    bool ok = false;

    Library() {
        // Runs inside the initialisation of the static in lib(), so the hook must not call a
        // wrapper that loads: it would re-enter that initialisation.
        if (void (*prepare)() = beforeOpen.load())
            prepare();
        // A local, destroyed when the constructor ends while the pointers live on, so
        // RuntimeLibrary must leave the library mapped.
        const RuntimeLibrary so("libSDL2-2.0.so.0");
        // The chain stops at the first symbol not found and leaves the later pointers null, so
        // test ok before using one.
        ok = so.resolve(initSubSystem, "SDL_InitSubSystem") && so.resolve(wasInit, "SDL_WasInit") &&
             so.resolve(setHint, "SDL_SetHint") && so.resolve(getNumAudioDevices, "SDL_GetNumAudioDevices") &&
             so.resolve(getAudioDeviceName, "SDL_GetAudioDeviceName") &&
             so.resolve(openAudioDevice, "SDL_OpenAudioDevice") &&
             so.resolve(closeAudioDevice, "SDL_CloseAudioDevice") &&
             so.resolve(pauseAudioDevice, "SDL_PauseAudioDevice") &&
             so.resolve(lockAudioDevice, "SDL_LockAudioDevice") &&
             so.resolve(unlockAudioDevice, "SDL_UnlockAudioDevice") &&
             so.resolve(getAudioDeviceStatus, "SDL_GetAudioDeviceStatus");
        // Set even when resolving failed: it records the attempt, and ok the result.
        opened = true;
    }
};

const Library& lib() {
    static const Library l; // made once, thread-safely
    return l;
}

} // namespace

void SetBeforeOpen(void (*prepare)()) {
    beforeOpen = prepare;
}

bool Loaded() {
    return lib().ok;
}

int InitSubSystem(Uint32 flags) {
    return Loaded() ? lib().initSubSystem(flags) : -1;
}

// Nothing can have been set up before the library is there: the question alone
// does not load it (the recorder asks when it is made, long before sound is needed).
Uint32 WasInit(Uint32 flags) {
    return opened && Loaded() ? lib().wasInit(flags) : 0;
}

SDL_bool SetHint(const char* name, const char* value) {
    return Loaded() ? lib().setHint(name, value) : SDL_FALSE;
}

int GetNumAudioDevices(int iscapture) {
    return Loaded() ? lib().getNumAudioDevices(iscapture) : 0;
}

const char* GetAudioDeviceName(int index, int iscapture) {
    return Loaded() ? lib().getAudioDeviceName(index, iscapture) : nullptr;
}

SDL_AudioDeviceID OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                  SDL_AudioSpec* obtained, int allowedChanges) {
    // 0 is never a valid device id in SDL, so callers see an ordinary failed open.
    return Loaded() ? lib().openAudioDevice(device, iscapture, desired, obtained, allowedChanges) : 0;
}

void CloseAudioDevice(SDL_AudioDeviceID dev) {
    if (Loaded())
        lib().closeAudioDevice(dev);
}

void PauseAudioDevice(SDL_AudioDeviceID dev, int pauseOn) {
    if (Loaded())
        lib().pauseAudioDevice(dev, pauseOn);
}

void LockAudioDevice(SDL_AudioDeviceID dev) {
    if (Loaded())
        lib().lockAudioDevice(dev);
}

void UnlockAudioDevice(SDL_AudioDeviceID dev) {
    if (Loaded())
        lib().unlockAudioDevice(dev);
}

SDL_AudioStatus GetAudioDeviceStatus(SDL_AudioDeviceID dev) {
    return Loaded() ? lib().getAudioDeviceStatus(dev) : SDL_AUDIO_STOPPED;
}

} // namespace sdl
