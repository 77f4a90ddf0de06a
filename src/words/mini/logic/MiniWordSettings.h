#pragma once
#include <QString>

#include "lesson/ReadingSettings.h"

class Settings;

namespace miniword {

// Section "MiniWord" of Config.ini and the keys the mini word window keeps there.
namespace key {
inline const QString Section = QStringLiteral("MiniWord");
// VkSpeakCiShu ... Mute: the keys every reading module keeps
using namespace lesson::readkey;
} // namespace key

// The settings of the mini word window, read at every use and clamped to their
// ranges. The interval has one default, the one that plays (2 s); opening the
// window writes it (and the counts) when missing, so the menu's "间隔时间[n]"
// shows what is heard. The window has no spin boxes; its counts and interval keep
// the ranges of every reading module, so the menu never offers more.
class MiniWordSettings : public lesson::ReadingSettings {
public:
    explicit MiniWordSettings(Settings& settings);

    // "增加一次" / "减少一次" / "增加一秒" / "减少一秒": the stored value plus or
    // minus one, kept in its range; false when it was already at the edge.
    bool stepCount(int delta) { return lesson::ReadingSettings::stepCount(key::VkSpeakCiShu, delta); }
    bool stepInterval(int delta) { return lesson::ReadingSettings::stepCount(key::JGTime, delta); }
    void setSpeakChinese(bool on) { setFlag(key::SpeakChinese, on); }
    void setRandomOrder(bool on) { setFlag(key::RandomOrder, on); }
};

} // namespace miniword
