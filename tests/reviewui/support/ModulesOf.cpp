/*
 * Specialises ModuleOf so that asking by TReviewFrame yields the daily review descriptor.
 */
#include "common/ModuleOf.h"

#include "review/ReviewModule.h"

template <> ModuleDescriptor ModuleOf<TReviewFrame>() {
    return review::DailyReviewDescriptor();
}
