#pragma once
#include <QString>

class Settings;

namespace lesson {

// The keys every reading module keeps in its own section of Config.ini: how often
// German and Chinese are read, the pause between sounds, and the reading switches.
namespace readkey {
inline const QString VkSpeakCiShu = QStringLiteral("VkSpeakCiShu");   // German plays per record
inline const QString ChiSpeakCiShu = QStringLiteral("ChiSpeakCiShu"); // Chinese plays per record
inline const QString JGTime = QStringLiteral("JGTime");               // pause between plays
inline const QString SpeakChinese = QStringLiteral("SpeakChinese");
inline const QString RandomOrder = QStringLiteral("RandomOrder");
inline const QString LoopSpeak = QStringLiteral("LoopSpeak");
inline const QString Mute = QStringLiteral("Mute");
} // namespace readkey

// The run-wide reading speed (-50..50) as the reading modules' speed bars store it.
void StoreReadingSpeed(Settings& settings, int value);

// What a module's boxes show when a key is missing, and the tops of their ranges
// (the bottom is 1). Every read is clamped to the range, so a hand-edited file never
// plays more (or less) than the box can show.
struct ReadingDefaults {
    int germanCount = 1;
    int chineseCount = 1;
    int pause = 1;
    int maxCount = 99;
    int maxPause = 9;
    bool speakChinese = true;
    bool randomOrder = true;
    bool loopSpeak = false;
    bool mute = false;
};

// The reading settings of one section, read at every use.
class ReadingSettings {
public:
    ReadingSettings(Settings& settings, QString section, ReadingDefaults defaults);

    // Writes the counts and the pause where missing or unreadable (their defaults) and
    // the nearest value in range where outside, so the auto-play chain, which reads the
    // keys itself, plays what the boxes show.
    void settleCounts();

    int germanCount() const;
    int chineseCount() const;
    int pause() const;
    int interval() const { return pause(); } // the pause in seconds, as the modules name it
    bool speakChinese() const;
    bool randomOrder() const;
    bool loopSpeak() const;
    bool mute() const;

    // The default and the top of the range of a count key (VkSpeakCiShu, ChiSpeakCiShu,
    // JGTime); 1 and 99 for any other key.
    int defaultOf(const QString& countKey) const;
    int maxOf(const QString& countKey) const;

    void setCount(const QString& countKey, int value);
    void setFlag(const QString& flagKey, bool on);
    // The stored value plus or minus one, kept in range; false when already at the edge.
    bool stepCount(const QString& countKey, int delta);

    const QString& section() const { return m_section; }
    const ReadingDefaults& defaults() const { return m_defaults; }
    Settings& settings() const { return m_settings; }

private:
    Settings& m_settings;
    QString m_section;
    ReadingDefaults m_defaults;
};

} // namespace lesson
