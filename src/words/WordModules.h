#pragma once
#include "app/ModuleDescriptor.h"

// The descriptors of the two word modules, with their factories.
namespace words {
ModuleDescriptor FirstMemoryModule(); // 4 "WordFrame01" 单词初记
ModuleDescriptor ReviewModule();      // 5 "WordFrame02" 单词复习
} // namespace words
