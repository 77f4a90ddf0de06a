#include "audio/SdlAudio.h"

#include <dlfcn.h>
#include <type_traits>

namespace sdl {

namespace {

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
        // Kept open for the run: devices and threads of the library live until exit.
        void* h = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!h)
            return;
        const auto get = [h](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(h, name));
            return fn != nullptr;
        };
        ok = get(initSubSystem, "SDL_InitSubSystem") && get(wasInit, "SDL_WasInit") &&
             get(setHint, "SDL_SetHint") && get(getNumAudioDevices, "SDL_GetNumAudioDevices") &&
             get(getAudioDeviceName, "SDL_GetAudioDeviceName") &&
             get(openAudioDevice, "SDL_OpenAudioDevice") && get(closeAudioDevice, "SDL_CloseAudioDevice") &&
             get(pauseAudioDevice, "SDL_PauseAudioDevice") && get(lockAudioDevice, "SDL_LockAudioDevice") &&
             get(unlockAudioDevice, "SDL_UnlockAudioDevice") &&
             get(getAudioDeviceStatus, "SDL_GetAudioDeviceStatus");
    }
};

const Library& lib() {
    static const Library l; // made once, thread-safely
    return l;
}

} // namespace

bool Loaded() {
    return lib().ok;
}

int InitSubSystem(Uint32 flags) {
    return Loaded() ? lib().initSubSystem(flags) : -1;
}

Uint32 WasInit(Uint32 flags) {
    return Loaded() ? lib().wasInit(flags) : 0;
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
