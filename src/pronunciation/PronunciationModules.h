#pragma once
#include "app/ModuleDescriptor.h"

namespace pronunciation {

ModuleDescriptor SpeechSoundModule(); // "德语语音", code 1
ModuleDescriptor GrammarModule();     // "语法学习", code 11

} // namespace pronunciation
