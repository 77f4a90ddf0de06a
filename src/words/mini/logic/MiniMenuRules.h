#pragma once
#include <QString>

namespace miniword {

class MiniWordSettings;

// What the window menu MiniForm_PopupMenu shows when it opens.
struct MiniMenuState {
    bool autoPlayEnabled = false;     // "自动播放": only while auto-play is off
    bool stopEnabled = false;         // "停止播放": only while it is on
    bool randomChecked = false;       // "随机顺序"
    bool chineseChecked = false;      // "汉语发音"
    bool muteChecked = false;         // "关闭发音"
    QString timesCaption;             // M_Timers "发音次数[n]"
    QString intervalCaption;          // M_JGTimer "间隔时间[n]"
    bool moreTimesEnabled = false;    // "增加一次": below the top of the range
    bool fewerTimesEnabled = false;   // "减少一次": from 2 up
    bool longerPauseEnabled = false;  // "增加一秒"
    bool shorterPauseEnabled = false; // "减少一秒": from 2 up
};

// muted: the window's own "关闭发音" state (not a setting).
MiniMenuState MiniMenuFor(const MiniWordSettings& settings, bool autoPlayRunning, bool muted);

} // namespace miniword
