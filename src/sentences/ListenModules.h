#pragma once
#include "app/ModuleDescriptor.h"

// The descriptors of the two listening tools, with their factories.
namespace sentences {
ModuleDescriptor RepeaterModule(); // 8 "VoiceRepeatFrame" 语音复读
ModuleDescriptor VoiceOutModule(); // 9 "VoiceOutFrame" MP3制作
} // namespace sentences
