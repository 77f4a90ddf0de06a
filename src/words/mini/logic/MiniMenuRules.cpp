/*
 * Turns the stored settings and two flags handed in by the caller into captions, check marks and
 * enabled states for the menu, without touching a widget.
 */
#include "words/mini/logic/MiniMenuRules.h"

#include "words/mini/logic/MiniWordSettings.h"

namespace miniword {

MiniMenuState MiniMenuFor(const MiniWordSettings& s, bool autoPlayRunning, bool muted) {
    MiniMenuState m;
    m.autoPlayEnabled = !autoPlayRunning;
    m.stopEnabled = autoPlayRunning;
    m.randomChecked = s.randomOrder();
    m.chineseChecked = s.speakChinese();
    m.muteChecked = muted;
    const int times = s.germanCount();
    const int pause = s.interval();
    m.timesCaption = QStringLiteral("发音次数[") + QString::number(times) + QLatin1Char(']');
    m.intervalCaption = QStringLiteral("间隔时间[") + QString::number(pause) + QLatin1Char(']');
    m.moreTimesEnabled = times < s.defaults().maxCount;
    // A step down from 2 still leaves 1. At 1 the entry is disabled, so a count of 0 isn't
    // offered.
    m.fewerTimesEnabled = times >= 2;
    m.longerPauseEnabled = pause < s.defaults().maxPause;
    m.shorterPauseEnabled = pause >= 2;
    return m;
}

} // namespace miniword
