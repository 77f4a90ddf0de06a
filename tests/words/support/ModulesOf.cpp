/*
 * Maps three word window types to their module descriptors, so tests can name a module by its
 * type.
 */
#include "common/ModuleOf.h"

#include "words/WordModules.h"
#include "words/mini/MiniWordModule.h"

template <> ModuleDescriptor ModuleOf<TWordFrame01>() {
    return words::FirstMemoryModule();
}

template <> ModuleDescriptor ModuleOf<TWordFrame02>() {
    return words::ReviewModule();
}

template <> ModuleDescriptor ModuleOf<TMiniForm>() {
    return miniword::MiniWordModule();
}
