/*
 * Reads and writes the strip's section of the settings. Nothing is cached here, so a step made in
 * the menu shows at the next read. Numbers are read with a default and a range, and settleCounts
 * writes those same defaults at opening.
 */
#include "words/mini/logic/MiniWordSettings.h"

#include <QtGlobal>

#include "core/Settings.h"
#include "words/logic/CountKeys.h"

namespace miniword {

// The defaults here must match those in the getters and step calls below.
void MiniWordSettings::settleCounts() {
    words::SettleCountKeys(m_settings, section(),
                           {{key::VkSpeakCiShu, 1, MaxRepeats},
                            {key::ChiSpeakCiShu, 1, MaxRepeats},
                            {key::JGTime, 2, MaxInterval}});
}

int MiniWordSettings::germanCount() const {
    return m_settings.ReadIntegerIn(section(), key::VkSpeakCiShu, 1, 1, MaxRepeats);
}

int MiniWordSettings::chineseCount() const {
    return m_settings.ReadIntegerIn(section(), key::ChiSpeakCiShu, 1, 1, MaxRepeats);
}

int MiniWordSettings::interval() const {
    return m_settings.ReadIntegerIn(section(), key::JGTime, 2, 1, MaxInterval);
}

bool MiniWordSettings::speakChinese() const {
    return m_settings.ReadBool(section(), key::SpeakChinese, true);
}

bool MiniWordSettings::randomOrder() const {
    return m_settings.ReadBool(section(), key::RandomOrder, true);
}

bool MiniWordSettings::mute() const {
    return m_settings.ReadBool(section(), key::Mute, false);
}

// Starts from the value as clamped, not as stored. A count of 98 stepped by +1 is written as 99;
// at 99 the bound gives 99 again, so nothing is written and the result is false.
bool MiniWordSettings::step(const QString& k, int def, int max, int delta) {
    const int now = m_settings.ReadIntegerIn(section(), k, def, 1, max);
    const int next = qBound(1, now + delta, max);
    if (next == now)
        return false;
    m_settings.WriteInteger(section(), k, next);
    return true;
}

bool MiniWordSettings::stepCount(int delta) {
    return step(key::VkSpeakCiShu, 1, MaxRepeats, delta);
}

bool MiniWordSettings::stepInterval(int delta) {
    return step(key::JGTime, 2, MaxInterval, delta);
}

void MiniWordSettings::setSpeakChinese(bool on) {
    m_settings.WriteBool(section(), key::SpeakChinese, on);
}

void MiniWordSettings::setRandomOrder(bool on) {
    m_settings.WriteBool(section(), key::RandomOrder, on);
}

} // namespace miniword
