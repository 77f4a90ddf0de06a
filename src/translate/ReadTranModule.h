#pragma once
#include "app/ModuleDescriptor.h"

namespace translate {
// "阅读翻译", code 10, in the listening group.
ModuleDescriptor ReadTranModule();
} // namespace translate
