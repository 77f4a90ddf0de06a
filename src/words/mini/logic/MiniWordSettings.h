#pragma once
#include <QString>

class Settings;

namespace miniword {

// Section "MiniWord" of Config.ini and the keys the mini word window keeps there.
namespace key {
inline const QString Section = QStringLiteral("MiniWord");
inline const QString VkSpeakCiShu = QStringLiteral("VkSpeakCiShu");
inline const QString ChiSpeakCiShu = QStringLiteral("ChiSpeakCiShu");
inline const QString JGTime = QStringLiteral("JGTime");
inline const QString SpeakChinese = QStringLiteral("SpeakChinese");
inline const QString RandomOrder = QStringLiteral("RandomOrder");
inline const QString Mute = QStringLiteral("Mute");
} // namespace key

// The window has no spin boxes; its counts and interval keep the ranges the same
// keys have in the other reading modules, so the menu never offers more.
inline constexpr int MaxRepeats = 99;
inline constexpr int MaxInterval = 9;

// The settings of the mini word window, read at every use and clamped to their
// ranges. The interval has one default, the one that plays (2 s); opening the
// window writes it (and the counts) when missing, so the menu's "间隔时间[n]"
// shows what is heard.
class MiniWordSettings {
public:
    explicit MiniWordSettings(Settings& settings) : m_settings(settings) {}

    // VkSpeakCiShu 1, ChiSpeakCiShu 1, JGTime 2 where missing or unreadable; the
    // nearest value in range where a value lies outside.
    void settleCounts();

    int germanCount() const;  // 1..99, default 1
    int chineseCount() const; // 1..99, default 1
    int interval() const;     // seconds 1..9, default 2
    bool speakChinese() const;
    bool randomOrder() const;
    bool mute() const; // the opening state of "关闭发音" (the entry never writes it)

    // "增加一次" / "减少一次" / "增加一秒" / "减少一秒": the stored value plus or
    // minus one, kept in its range; false when it was already at the edge.
    bool stepCount(int delta);
    bool stepInterval(int delta);

    void setSpeakChinese(bool on);
    void setRandomOrder(bool on);

    QString section() const { return key::Section; }

private:
    bool step(const QString& k, int def, int max, int delta);

    Settings& m_settings;
};

} // namespace miniword
