#pragma once
#include <SDL.h>

#include "audio/SdlOpening.h"

// SDL's audio calls, with libSDL2 opened the first time one of them is made rather
// than by the loader at start: the library brings some thirty others (sound servers,
// X and Wayland helpers) that would be mapped and linked before the first window,
// though no sound can play before it is painted. Without the library each call
// answers as SDL does without a driver: no subsystem, no devices, nothing opened.
// Thread-safe; the audio callback never calls these.
namespace sdl {

bool Loaded(); // loads the library if not yet tried; false when it is missing
int InitSubSystem(Uint32 flags);
Uint32 WasInit(Uint32 flags);
SDL_bool SetHint(const char* name, const char* value);
int GetNumAudioDevices(int iscapture);
const char* GetAudioDeviceName(int index, int iscapture);
SDL_AudioDeviceID OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                  SDL_AudioSpec* obtained, int allowedChanges);
void CloseAudioDevice(SDL_AudioDeviceID dev);
void PauseAudioDevice(SDL_AudioDeviceID dev, int pauseOn);
void LockAudioDevice(SDL_AudioDeviceID dev);
void UnlockAudioDevice(SDL_AudioDeviceID dev);
SDL_AudioStatus GetAudioDeviceStatus(SDL_AudioDeviceID dev);

} // namespace sdl
