#pragma once
#include <QString>

#include "lesson/ReadingSettings.h"

class Settings;

namespace sentences {

// Section "Sentence" of Config.ini and the keys sentence reading keeps there.
namespace key {
inline const QString Section = QStringLiteral("Sentence");
// VkSpeakCiShu ... Mute: the keys every reading module keeps
using namespace lesson::readkey;
inline const QString LearnMode = QStringLiteral("TXie_Learn_Mode");
// Prompt sounds of input practice: section "System", never written.
inline const QString PromptSection = QStringLiteral("System");
inline const QString PromptSounds = QStringLiteral("Sound_TS");
} // namespace key

// The settings of sentence reading, read at every use. The counts and the
// interval have one default each, the one the spin boxes show (3, 1, 1); opening
// the module writes them when they are missing, so the auto-play chain, which
// reads the keys itself, plays what the boxes show. The ranges are every reading
// module's (1..99, a pause of 1..9 s).
class SentenceSettings : public lesson::ReadingSettings {
public:
    explicit SentenceSettings(Settings& settings);

    int learnMode() const; // 1..3
    bool promptSounds() const;

    using lesson::ReadingSettings::setCount;
    void setCount(const QString& countKey, const QString& spinText);
    void setLearnMode(int mode);
};

} // namespace sentences
