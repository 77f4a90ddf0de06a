/*
 * Gives one settings section typed reads and writes, with the counts and the pause held in range.
 * No stored value is kept in the object, so a change in Settings shows at the next call.
 * settleCounts() serves readers that bypass this class: the getters bound what they return, while
 * it corrects the stored values themselves.
 */
#include "lesson/ReadingSettings.h"

#include <QtGlobal>
#include <utility>

#include "core/Settings.h"
#include "lesson/CountKeys.h"

namespace lesson {

void StoreReadingSpeed(Settings& settings, int value) {
    settings.WriteInteger(QStringLiteral("SystemSet"), QStringLiteral("VkTTSSpeed_A"),
                          qBound(-50, value, 50));
}

ReadingSettings::ReadingSettings(Settings& settings, QString section, ReadingDefaults defaults)
    : m_settings(settings), m_section(std::move(section)), m_defaults(defaults) {}

void ReadingSettings::settleCounts() {
    // The two counts share maxCount, but the pause has its own top. With the default limits of 99
    // and 9, a stored count of 12 stays and a stored pause of 12 becomes 9.
    SettleCountKeys(m_settings, m_section,
                    {{readkey::VkSpeakCiShu, m_defaults.germanCount, m_defaults.maxCount},
                     {readkey::ChiSpeakCiShu, m_defaults.chineseCount, m_defaults.maxCount},
                     {readkey::JGTime, m_defaults.pause, m_defaults.maxPause}});
}

int ReadingSettings::defaultOf(const QString& countKey) const {
    if (countKey == readkey::VkSpeakCiShu)
        return m_defaults.germanCount;
    if (countKey == readkey::ChiSpeakCiShu)
        return m_defaults.chineseCount;
    if (countKey == readkey::JGTime)
        return m_defaults.pause;
    return 1;
}

int ReadingSettings::maxOf(const QString& countKey) const {
    // Every key but JGTime gets the count range, so setCount() with an unknown key is bounded by
    // 1..maxCount.
    return countKey == readkey::JGTime ? m_defaults.maxPause : m_defaults.maxCount;
}

int ReadingSettings::germanCount() const {
    return m_settings.ReadIntegerIn(m_section, readkey::VkSpeakCiShu, m_defaults.germanCount, 1,
                                    m_defaults.maxCount);
}
int ReadingSettings::chineseCount() const {
    return m_settings.ReadIntegerIn(m_section, readkey::ChiSpeakCiShu, m_defaults.chineseCount, 1,
                                    m_defaults.maxCount);
}
int ReadingSettings::pause() const {
    return m_settings.ReadIntegerIn(m_section, readkey::JGTime, m_defaults.pause, 1, m_defaults.maxPause);
}
bool ReadingSettings::speakChinese() const {
    return m_settings.ReadBool(m_section, readkey::SpeakChinese, m_defaults.speakChinese);
}
bool ReadingSettings::randomOrder() const {
    return m_settings.ReadBool(m_section, readkey::RandomOrder, m_defaults.randomOrder);
}
bool ReadingSettings::loopSpeak() const {
    return m_settings.ReadBool(m_section, readkey::LoopSpeak, m_defaults.loopSpeak);
}
bool ReadingSettings::mute() const {
    return m_settings.ReadBool(m_section, readkey::Mute, m_defaults.mute);
}

void ReadingSettings::setCount(const QString& countKey, int value) {
    m_settings.WriteInteger(m_section, countKey, qBound(1, value, maxOf(countKey)));
}

void ReadingSettings::setFlag(const QString& flagKey, bool on) {
    m_settings.WriteBool(m_section, flagKey, on);
}

bool ReadingSettings::stepCount(const QString& countKey, int delta) {
    const int max = maxOf(countKey);
    const int now = m_settings.ReadIntegerIn(m_section, countKey, defaultOf(countKey), 1, max);
    // With a top of 99, a step of +1 from 98 writes 99; from 99 it is bounded back to 99, equals
    // now and writes nothing. The step starts from the value as read, so a missing key counts from
    // its default.
    const int next = qBound(1, now + delta, max);
    if (next == now)
        return false;
    m_settings.WriteInteger(m_section, countKey, next);
    return true;
}

} // namespace lesson
