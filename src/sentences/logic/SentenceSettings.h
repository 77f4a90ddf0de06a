#pragma once
#include <QString>

class Settings;

namespace sentences {

// Section "Sentence" of Config.ini and the keys sentence reading keeps there.
namespace key {
inline const QString Section = QStringLiteral("Sentence");
inline const QString VkSpeakCiShu = QStringLiteral("VkSpeakCiShu");
inline const QString ChiSpeakCiShu = QStringLiteral("ChiSpeakCiShu");
inline const QString JGTime = QStringLiteral("JGTime");
inline const QString SpeakChinese = QStringLiteral("SpeakChinese");
inline const QString RandomOrder = QStringLiteral("RandomOrder");
inline const QString LoopSpeak = QStringLiteral("LoopSpeak");
inline const QString Mute = QStringLiteral("Mute");
inline const QString LearnMode = QStringLiteral("TXie_Learn_Mode");
// Prompt sounds of input practice: section "System", never written.
inline const QString PromptSection = QStringLiteral("System");
inline const QString PromptSounds = QStringLiteral("Sound_TS");
} // namespace key

// Ranges of the three spin boxes; every read is clamped to them so a hand-edited
// file never plays more (or less) than the box can show.
inline constexpr int MaxRepeats = 99;
inline constexpr int MaxInterval = 9;

// The settings of sentence reading, read at every use. The counts and the
// interval have one default each, the one the spin boxes show (3, 1, 1); opening
// the module writes them when they are missing, so the auto-play chain, which
// reads the keys itself, plays what the boxes show.
class SentenceSettings {
public:
    explicit SentenceSettings(Settings& settings) : m_settings(settings) {}

    // Writes VkSpeakCiShu 3, ChiSpeakCiShu 1 and JGTime 1 where missing or
    // unreadable, and the nearest value in range where a value lies outside.
    void settleCounts();

    int germanCount() const;  // 1..99, default 3
    int chineseCount() const; // 1..99, default 1
    int interval() const;     // seconds 1..9, default 1
    bool speakChinese() const;
    bool randomOrder() const;
    bool loopSpeak() const; // read at the last sentence of auto-play: default false
    bool mute() const;
    int learnMode() const; // 1..3
    bool promptSounds() const;

    void setCount(const QString& countKey, const QString& spinText);
    void setFlag(const QString& flagKey, bool on);
    void setLearnMode(int mode);

    QString section() const { return key::Section; }

private:
    int readIn(const QString& k, int def, int lo, int hi) const;
    bool readBool(const QString& k, bool def) const;

    Settings& m_settings;
};

} // namespace sentences
