#include "sentences/logic/SentenceSettings.h"

#include <QtGlobal>
#include <climits>

#include "core/Settings.h"

namespace sentences {

namespace {
QString name(const char* k) {
    return QString::fromLatin1(k);
}
} // namespace

int SentenceSettings::readIn(const char* k, int def, int lo, int hi) const {
    return m_settings.ReadIntegerIn(section(), name(k), def, lo, hi);
}

bool SentenceSettings::readBool(const char* k, bool def) const {
    return m_settings.ReadBool(section(), name(k), def);
}

void SentenceSettings::settleCounts() {
    struct Count {
        const char* key;
        int def;
    };
    for (const Count& c :
         {Count{key::VkSpeakCiShu, 3}, Count{key::ChiSpeakCiShu, 1}, Count{key::JGTime, 1}}) {
        // A missing or unreadable key reads as the sentinel.
        if (m_settings.ReadInteger(section(), name(c.key), INT_MIN) == INT_MIN)
            m_settings.WriteInteger(section(), name(c.key), c.def);
    }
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
    return m_settings.ReadBool(name(key::PromptSection), name(key::PromptSounds), true);
}

void SentenceSettings::setCount(const char* countKey, const QString& spinText) {
    m_settings.WriteString(section(), name(countKey), spinText);
}

void SentenceSettings::setFlag(const char* flagKey, bool on) {
    m_settings.WriteBool(section(), name(flagKey), on);
}

void SentenceSettings::setLearnMode(int mode) {
    m_settings.WriteInteger(section(), name(key::LearnMode), qBound(1, mode, 3));
}

} // namespace sentences
