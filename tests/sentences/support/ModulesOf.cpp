/*
 * Specialises ModuleOf for the three sentence frames, so that test code can get a module's
 * descriptor from its frame class.
 */
#include "common/ModuleOf.h"

#include "sentences/ListenModules.h"
#include "sentences/SentenceModules.h"

template <> ModuleDescriptor ModuleOf<TTextFrame01>() {
    return sentences::SentenceReadingModule();
}

template <> ModuleDescriptor ModuleOf<TVoiceRepeatFrame>() {
    return sentences::RepeaterModule();
}

template <> ModuleDescriptor ModuleOf<TVoiceOutFrame>() {
    return sentences::VoiceOutModule();
}
