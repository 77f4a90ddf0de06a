#include "words/mini/logic/MiniWordSettings.h"

#include <QtGlobal>
#include <climits>

#include "core/Settings.h"

namespace miniword {

void MiniWordSettings::settleCounts() {
    struct Count {
        QString key;
        int def, max;
    };
    // The auto-play chain reads these keys itself: missing ones get the default,
    // values out of range (a hand-edited file) the nearest one in range.
    for (const Count& c : {Count{key::VkSpeakCiShu, 1, MaxRepeats}, Count{key::ChiSpeakCiShu, 1, MaxRepeats},
                           Count{key::JGTime, 2, MaxInterval}}) {
        const int raw = m_settings.ReadInteger(section(), c.key, INT_MIN); // missing or unreadable
        const int settled = raw == INT_MIN ? c.def : qBound(1, raw, c.max);
        if (raw != settled)
            m_settings.WriteInteger(section(), c.key, settled);
    }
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
