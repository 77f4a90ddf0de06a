#pragma once
#include <espeak-ng/speak_lib.h>

// The calls SpeechSynth makes into libespeak-ng, with the library opened the first
// time one is made rather than by the loader at start (it brings the sound servers'
// client libraries along). Without the library Loaded() is false and every call
// fails as the library does when it cannot start.
namespace espeak {

bool Loaded();
int Initialize(espeak_AUDIO_OUTPUT output, int buflength, const char* path, int options);
void SetSynthCallback(t_espeak_callback* callback);
espeak_ERROR SetVoiceByName(const char* name);
espeak_ERROR SetParameter(espeak_PARAMETER parameter, int value, int relative);
espeak_ERROR Synth(const void* text, size_t size, unsigned int position, espeak_POSITION_TYPE positionType,
                   unsigned int endPosition, unsigned int flags, unsigned int* uniqueIdentifier,
                   void* userData);
const char* TextToPhonemes(const void** text, int textMode, int phonemeMode);

} // namespace espeak
