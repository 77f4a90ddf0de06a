/*
 * Specialises ModuleOf for TReadTranFrame by forwarding to the descriptor that ReadTranModule
 * returns.
 */
#include "common/ModuleOf.h"

#include "translate/ReadTranModule.h"

template <> ModuleDescriptor ModuleOf<TReadTranFrame>() {
    return translate::ReadTranModule();
}
