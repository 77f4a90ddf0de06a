/*
 * Specialises ModuleOf so that each game frame type yields its module's descriptor.
 */
#include "common/ModuleOf.h"

#include "games/GameModules.h"

template <> ModuleDescriptor ModuleOf<TGameFrame1>() {
    return games::PuzzleModule();
}

template <> ModuleDescriptor ModuleOf<TGameFrame2>() {
    return games::MatchingModule();
}
