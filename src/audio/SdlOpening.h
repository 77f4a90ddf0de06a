#pragma once

// Without SDL's headers, for the entry: libSDL2 is opened when sound is first needed
// (SdlAudio.h), and `prepare` runs once just before that (the entry quiets the
// diagnostics of the sound libraries SDL loads). Set it before the first SDL call.
namespace sdl {
void SetBeforeOpen(void (*prepare)());
} // namespace sdl
