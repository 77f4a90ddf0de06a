/*
 * Gives the shared reading settings their defaults for sentences and adds the practice mode and
 * the prompt sound switch.
 */
#include "sentences/logic/SentenceSettings.h"

#include <QtGlobal>

#include "core/Settings.h"

namespace sentences {

// German three times, Chinese once, one second between; sound off until the learner
// turns it on.
SentenceSettings::SentenceSettings(Settings& settings)
    : lesson::ReadingSettings(settings, key::Section,
                              {.germanCount = 3, .chineseCount = 1, .pause = 1, .mute = true}) {}

int SentenceSettings::learnMode() const {
    return settings().ReadIntegerIn(section(), key::LearnMode, 1, 1, 3);
}

bool SentenceSettings::promptSounds() const {
    return settings().ReadBool(key::PromptSection, key::PromptSounds, true);
}

void SentenceSettings::setCount(const QString& countKey, const QString& spinText) {
    bool ok = false;
    const int n = spinText.trimmed().toInt(&ok);
    // Text that is not a whole number, such as an empty box, leaves the stored count as it was.
    if (ok)
        lesson::ReadingSettings::setCount(countKey, n);
}

void SentenceSettings::setLearnMode(int mode) {
    // Clamped before it is written: 0 is stored as 1, 7 as 3.
    settings().WriteInteger(section(), key::LearnMode, qBound(1, mode, 3));
}

} // namespace sentences
