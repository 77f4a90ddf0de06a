/*
 * Forwards each espeak call through a table of function pointers that is filled on first use.
 * Every wrapper asks Loaded() first, which triggers the loading, and gives a failure value or does
 * nothing when the table is incomplete.
 */
#include "audio/EspeakLibrary.h"

#include "core/RuntimeLibrary.h"

namespace espeak {

namespace {

// The pointer types come from the header's declarations through decltype, which needs no linking
// against the library.
struct Library {
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&espeak_SetParameter) setParameter = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
    decltype(&espeak_TextToPhonemes) textToPhonemes = nullptr;
    bool ok = false;

    Library() {
        // The pointers are used after this local is gone, so the library must stay mapped beyond
        // its destructor.
        const RuntimeLibrary so("libespeak-ng.so.1");
        // The chain stops at the first missing symbol and leaves the later pointers null, so none
        // may be called unless ok is true.
        ok = so.resolve(initialize, "espeak_Initialize") &&
             so.resolve(setSynthCallback, "espeak_SetSynthCallback") &&
             so.resolve(setVoiceByName, "espeak_SetVoiceByName") &&
             so.resolve(setParameter, "espeak_SetParameter") && so.resolve(synth, "espeak_Synth") &&
             so.resolve(textToPhonemes, "espeak_TextToPhonemes");
    }
};

// A failed load is kept as well: later calls do not try again.
const Library& lib() {
    static const Library l; // made once, thread-safely
    return l;
}

} // namespace

bool Loaded() {
    return lib().ok;
}

int Initialize(espeak_AUDIO_OUTPUT output, int buflength, const char* path, int options) {
    return Loaded() ? lib().initialize(output, buflength, path, options) : -1;
}

void SetSynthCallback(t_espeak_callback* callback) {
    if (Loaded())
        lib().setSynthCallback(callback);
}

espeak_ERROR SetVoiceByName(const char* name) {
    return Loaded() ? lib().setVoiceByName(name) : EE_INTERNAL_ERROR;
}

espeak_ERROR SetParameter(espeak_PARAMETER parameter, int value, int relative) {
    return Loaded() ? lib().setParameter(parameter, value, relative) : EE_INTERNAL_ERROR;
}

espeak_ERROR Synth(const void* text, size_t size, unsigned int position, espeak_POSITION_TYPE positionType,
                   unsigned int endPosition, unsigned int flags, unsigned int* uniqueIdentifier,
                   void* userData) {
    return Loaded() ? lib().synth(text, size, position, positionType, endPosition, flags, uniqueIdentifier,
                                  userData)
                    : EE_INTERNAL_ERROR;
}

const char* TextToPhonemes(const void** text, int textMode, int phonemeMode) {
    // A null *text is also how the library marks the end of the text, so a loop over clauses ends
    // here too.
    if (!Loaded()) {
        *text = nullptr;
        return nullptr;
    }
    return lib().textToPhonemes(text, textMode, phonemeMode);
}

} // namespace espeak
