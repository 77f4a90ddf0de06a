#pragma once
#include "app/ModuleDescriptor.h"

// The descriptor of the mini word window, with its factory.
namespace miniword {
ModuleDescriptor MiniWordModule(); // 6 "MiniForm" 迷你单词
} // namespace miniword
