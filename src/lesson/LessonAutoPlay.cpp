/*
 * Plays a lesson aloud, row by row: an AutoPlayChain keeps the rhythm and calls back here to voice
 * a row, to move the run on or to silence slot 3. The player's end reports return to the chain
 * through playbackDone(), which closes the circle. New count keys replace the chain object, so the
 * pause and range values are also kept in members and handed to each new chain.
 */
#include "lesson/LessonAutoPlay.h"

#include "audio/SoundPlay.h"
#include "core/Settings.h"
#include "lesson/LessonRun.h"

LessonAutoPlay::LessonAutoPlay(Settings& settings, SoundPlay& player, LessonRun& run, const QString& section,
                               Hooks hooks, QObject* parent)
    : QObject(parent), m_settings(settings), m_player(player), m_run(run), m_section(section),
      m_hooks(std::move(hooks)) {
    // From here on m_chain is never null, so the setters use it without a check.
    makeChain(QStringLiteral("VkSpeakCiShu"), 1, QStringLiteral("ChiSpeakCiShu"), 1);
    connect(&m_player, &SoundPlay::soundPlaybackDone, this, &LessonAutoPlay::playbackDone);
}

void LessonAutoPlay::setCounts(const QString& germanKey, int germanDefault, const QString& chineseKey,
                               int chineseDefault) {
    makeChain(germanKey, germanDefault, chineseKey, chineseDefault);
}

// The chain reads its count keys by name: new keys make a new chain (same timers, same wiring).
void LessonAutoPlay::makeChain(const QString& germanKey, int germanDefault, const QString& chineseKey,
                               int chineseDefault) {
    AutoPlayChain::Callbacks cb;
    cb.speak = [this](int language) {
        if (m_hooks.speak)
            m_hooks.speak(language);
    };
    cb.advance = [this] { return advance(); };
    cb.isActive = m_hooks.isActive;
    cb.isRunning = m_hooks.isRunning;
    cb.setRunning = m_hooks.setRunning;
    cb.stopSound = [this] {
        m_player.PlayerStop(3);
        m_player.PlayerClose(3);
    };
    int pauseDefault = 2, unitMs = 1000;
    if (m_chain) { // made while nothing plays: the old timers simply go
        pauseDefault = m_pauseDefault;
        unitMs = m_unitMs;
        // Deleting a QObject also takes it off its parent's list and drops its connections, so the
        // old chain can no longer emit finished() through here.
        delete m_chain;
    }
    m_chain = new AutoPlayChain(m_settings, m_section, cb, germanKey, chineseKey, this);
    m_chain->setCountDefaults(germanDefault, chineseDefault);
    m_chain->setPauseDefault(pauseDefault);
    m_chain->setPauseUnitMs(unitMs);
    m_chain->setCountRange(m_ranges[0], m_ranges[1]);
    m_chain->setPauseRange(m_ranges[2], m_ranges[3]);
    connect(m_chain, &AutoPlayChain::finished, this, &LessonAutoPlay::finished);
}

void LessonAutoPlay::setRanges(int countLo, int countHi, int pauseLo, int pauseHi) {
    m_ranges[0] = countLo;
    m_ranges[1] = countHi;
    m_ranges[2] = pauseLo;
    m_ranges[3] = pauseHi;
    m_chain->setCountRange(countLo, countHi);
    m_chain->setPauseRange(pauseLo, pauseHi);
}

void LessonAutoPlay::setLoop(Loop loop, const QString& key) {
    m_loop = loop;
    m_loopKey = key;
}

void LessonAutoPlay::start() {
    const bool wasPlaying = m_player.PlayerState(3) != 0;
    if (wasPlaying) {
        m_player.PlayerStop(3);
        m_player.PlayerClose(3);
    }
    m_chain->start();
    // Only a sound that was cut off leaves an end report to skip; with slot 3 silent, the skip
    // would swallow the first real one.
    if (wasPlaying)
        m_chain->ignoreNextDone();
}

void LessonAutoPlay::stop() {
    m_chain->stop();
}

bool LessonAutoPlay::advance() {
    bool loop = m_loop == Loop::Always;
    // Read at every move, so a changed loop key counts from the next move on.
    if (m_loop == Loop::FromSetting)
        loop = m_settings.ReadBool(m_section, m_loopKey, false);
    // With looping on, a run of one row "moves" to that same row: the result is true and moved()
    // is still called.
    if (!m_run.advance(loop))
        return false;
    if (m_hooks.moved)
        m_hooks.moved();
    return true;
}

void LessonAutoPlay::playbackDone(int slot) {
    // Without an isCurrent hook every end on slot 3 counts.
    if (slot != 3 || (m_hooks.isCurrent && !m_hooks.isCurrent()))
        return;
    m_chain->onPlaybackDone();
}
