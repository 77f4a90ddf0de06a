#pragma once
#include "app/ModuleDescriptor.h"

// The descriptor of sentence reading, with its factory.
namespace sentences {
ModuleDescriptor SentenceReadingModule(); // 7 "TextFrame01" 朗读句子
} // namespace sentences
