#pragma once
#include "app/ModuleDescriptor.h"

namespace pronunciation {

ModuleDescriptor SpeechSoundModule(); // "德语语音", code 1
ModuleDescriptor AlphabetModule();    // "德语字母", code 2
ModuleDescriptor SymbolModule();      // "字母拼合", code 3
ModuleDescriptor GrammarModule();     // "语法学习", code 11

} // namespace pronunciation
