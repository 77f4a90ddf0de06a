#pragma once
#include "app/ModuleDescriptor.h"

namespace games {
ModuleDescriptor PuzzleModule();   // "单词拆图", code 12
ModuleDescriptor MatchingModule(); // "单词连线", code 13
} // namespace games
