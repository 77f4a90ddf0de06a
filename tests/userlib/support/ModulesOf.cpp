/*
 * Ties the two user-library frame types to their module descriptors through ModuleOf.
 */
#include "common/ModuleOf.h"

#include "userlib/UserLibModules.h"

template <> ModuleDescriptor ModuleOf<TUserWordFrame>() {
    return userlib::UserWordModule();
}

template <> ModuleDescriptor ModuleOf<TUserSentenceFrame>() {
    return userlib::UserSentenceModule();
}
