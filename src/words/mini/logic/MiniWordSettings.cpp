#include "words/mini/logic/MiniWordSettings.h"

namespace miniword {

// Once each, two seconds between: the strip is read while the learner does something else.
MiniWordSettings::MiniWordSettings(Settings& settings)
    : lesson::ReadingSettings(settings, key::Section, {.germanCount = 1, .chineseCount = 1, .pause = 2}) {}

} // namespace miniword
