#include "words/mini/logic/MiniWordSettings.h"

#include <QtGlobal>
#include <climits>

#include "core/Settings.h"

namespace miniword {

namespace {
QString name(const char* k) {
    return QString::fromLatin1(k);
}
} // namespace

void MiniWordSettings::settleCounts() {
    struct Count {
        const char* key;
        int def;
    };
    for (const Count& c :
         {Count{key::VkSpeakCiShu, 1}, Count{key::ChiSpeakCiShu, 1}, Count{key::JGTime, 2}}) {
        if (m_settings.ReadInteger(section(), name(c.key), INT_MIN) == INT_MIN)
            m_settings.WriteInteger(section(), name(c.key), c.def);
    }
}

int MiniWordSettings::germanCount() const {
    return m_settings.ReadIntegerIn(section(), name(key::VkSpeakCiShu), 1, 1, MaxRepeats);
}

int MiniWordSettings::chineseCount() const {
    return m_settings.ReadIntegerIn(section(), name(key::ChiSpeakCiShu), 1, 1, MaxRepeats);
}

int MiniWordSettings::interval() const {
    return m_settings.ReadIntegerIn(section(), name(key::JGTime), 2, 1, MaxInterval);
}

bool MiniWordSettings::speakChinese() const {
    return m_settings.ReadBool(section(), name(key::SpeakChinese), true);
}

bool MiniWordSettings::randomOrder() const {
    return m_settings.ReadBool(section(), name(key::RandomOrder), true);
}

bool MiniWordSettings::mute() const {
    return m_settings.ReadBool(section(), name(key::Mute), false);
}

bool MiniWordSettings::step(const char* k, int def, int max, int delta) {
    const int now = m_settings.ReadIntegerIn(section(), name(k), def, 1, max);
    const int next = qBound(1, now + delta, max);
    if (next == now)
        return false;
    m_settings.WriteInteger(section(), name(k), next);
    return true;
}

bool MiniWordSettings::stepCount(int delta) {
    return step(key::VkSpeakCiShu, 1, MaxRepeats, delta);
}

bool MiniWordSettings::stepInterval(int delta) {
    return step(key::JGTime, 2, MaxInterval, delta);
}

void MiniWordSettings::setSpeakChinese(bool on) {
    m_settings.WriteBool(section(), name(key::SpeakChinese), on);
}

void MiniWordSettings::setRandomOrder(bool on) {
    m_settings.WriteBool(section(), name(key::RandomOrder), on);
}

} // namespace miniword
