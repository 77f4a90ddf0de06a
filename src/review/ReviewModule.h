#pragma once
#include "app/ModuleDescriptor.h"

namespace review {
// "今日复习" in the word group, with a home-page slot and its due count on the button.
ModuleDescriptor DailyReviewDescriptor();
} // namespace review
