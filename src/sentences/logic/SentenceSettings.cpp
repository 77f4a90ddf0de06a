/*
 * Typed access to the settings of sentence reading. Nothing is cached here: getters go to the
 * shared Settings object with a default and, for numbers, a range, and setters write straight to
 * it. That object is held by reference and must outlive this one.
 */
#include "sentences/logic/SentenceSettings.h"

#include <QtGlobal>

#include "core/Settings.h"
#include "words/logic/CountKeys.h"

namespace sentences {

int SentenceSettings::readIn(const QString& k, int def, int lo, int hi) const {
    return m_settings.ReadIntegerIn(section(), k, def, lo, hi);
}

bool SentenceSettings::readBool(const QString& k, bool def) const {
    return m_settings.ReadBool(section(), k, def);
}

void SentenceSettings::settleCounts() {
    // These defaults and upper limits must match those in germanCount(), chineseCount() and
    // interval(); otherwise the written value and the fallback would differ.
    words::SettleCountKeys(m_settings, section(),
                           {{key::VkSpeakCiShu, 3, MaxRepeats},
                            {key::ChiSpeakCiShu, 1, MaxRepeats},
                            {key::JGTime, 1, MaxInterval}});
}

int SentenceSettings::germanCount() const {
    return readIn(key::VkSpeakCiShu, 3, 1, MaxRepeats);
}

int SentenceSettings::chineseCount() const {
    return readIn(key::ChiSpeakCiShu, 1, 1, MaxRepeats);
}

int SentenceSettings::interval() const {
    return readIn(key::JGTime, 1, 1, MaxInterval);
}

bool SentenceSettings::speakChinese() const {
    return readBool(key::SpeakChinese, true);
}

bool SentenceSettings::randomOrder() const {
    return readBool(key::RandomOrder, true);
}

bool SentenceSettings::loopSpeak() const {
    return readBool(key::LoopSpeak, false);
}

bool SentenceSettings::mute() const {
    return readBool(key::Mute, true);
}

int SentenceSettings::learnMode() const {
    return readIn(key::LearnMode, 1, 1, 3);
}

bool SentenceSettings::promptSounds() const {
    // Bypasses the readBool helper because this key lives in another section than the rest.
    return m_settings.ReadBool(key::PromptSection, key::PromptSounds, true);
}

void SentenceSettings::setCount(const QString& countKey, const QString& spinText) {
    // Stores the spin box text as it is, without a range check; the limits are applied when the
    // count is read back.
    m_settings.WriteString(section(), countKey, spinText);
}

void SentenceSettings::setFlag(const QString& flagKey, bool on) {
    m_settings.WriteBool(section(), flagKey, on);
}

void SentenceSettings::setLearnMode(int mode) {
    // Bounded on writing as well as on reading: mode 0 is stored as 1 and mode 5 as 3.
    m_settings.WriteInteger(section(), key::LearnMode, qBound(1, mode, 3));
}

} // namespace sentences
