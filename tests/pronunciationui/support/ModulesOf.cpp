/*
 * Binds each pronunciation frame type to its module's descriptor by specialising ModuleOf, so that
 * code which knows just the frame type can reach the descriptor, including its code.
 */
#include "common/ModuleOf.h"

#include "pronunciation/PronunciationModules.h"

template <> ModuleDescriptor ModuleOf<pronunciation::TVoiceFrame1>() {
    return pronunciation::SpeechSoundModule();
}

template <> ModuleDescriptor ModuleOf<pronunciation::TVoiceFrame2>() {
    return pronunciation::AlphabetModule();
}

template <> ModuleDescriptor ModuleOf<pronunciation::TVoiceFrame3>() {
    return pronunciation::SymbolModule();
}

template <> ModuleDescriptor ModuleOf<pronunciation::TGrammarFrame>() {
    return pronunciation::GrammarModule();
}
