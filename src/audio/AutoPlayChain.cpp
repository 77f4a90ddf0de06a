/*
 * Runs a row's voicing as a loop between one-shot timers and playback notifications. A timer step
 * calls speak, onPlaybackDone then arms the next timer from the repeats left, and advanceStep
 * moves to another row and starts over. The steps share the language last voiced and the two
 * remaining counts. After speak nothing is scheduled until onPlaybackDone is called, so a voiced
 * step without its notification leaves the chain waiting.
 */
#include "audio/AutoPlayChain.h"

#include "core/Settings.h"

#include <algorithm>

AutoPlayChain::AutoPlayChain(Settings& settings, const QString& section, Callbacks callbacks,
                             const QString& germanKey, const QString& chineseKey, QObject* parent)
    : QObject(parent), m_settings(settings), m_section(section), m_germanKey(germanKey),
      m_chineseKey(chineseKey), m_cb(std::move(callbacks)), m_firstLanguage(this), m_secondLanguage(this),
      m_nextRow(this) {
    m_firstLanguage.setObjectName(QStringLiteral("AutoSpeakTimer01"));
    m_secondLanguage.setObjectName(QStringLiteral("AutoSpeakTimer02"));
    m_nextRow.setObjectName(QStringLiteral("AutoSpeakTimer03"));
    for (QTimer* t : {&m_firstLanguage, &m_secondLanguage, &m_nextRow}) {
        t->setSingleShot(true);
        t->setInterval(1);
    }
    // The order is looked up when the timer fires, so setOrder also works after construction.
    connect(&m_firstLanguage, &QTimer::timeout, this,
            [this] { speakStep(m_order == GermanFirst ? German : Chinese, &m_firstLanguage); });
    connect(&m_secondLanguage, &QTimer::timeout, this,
            [this] { speakStep(m_order == GermanFirst ? Chinese : German, &m_secondLanguage); });
    connect(&m_nextRow, &QTimer::timeout, this, [this] { advanceStep(); });
}

bool AutoPlayChain::running() const {
    return m_cb.isRunning ? m_cb.isRunning() : m_ownRunning;
}

void AutoPlayChain::loadCounts() {
    // A count outside its control's range (hand-edited key) is read as the nearest end.
    m_germanLeft = m_settings.ReadIntegerIn(m_section, m_germanKey, m_defGerman, m_countLo, m_countHi);
    m_chineseLeft = m_settings.ReadIntegerIn(m_section, m_chineseKey, m_defChinese, m_countLo, m_countHi);
}

// A fixed interval wins over "JGTime". With the defaults, 2 seconds * 1000 gives 2000 ms; a pause
// of 0 becomes 1 ms.
int AutoPlayChain::pauseMs() const {
    if (m_fixedMs >= 0)
        return std::max(1, m_fixedMs);
    const int seconds =
        m_settings.ReadIntegerIn(m_section, QStringLiteral("JGTime"), m_defPause, m_pauseLo, m_pauseHi);
    return std::max(1, seconds * m_unitMs);
}

void AutoPlayChain::start() {
    loadCounts();
    // An ignore left over from an earlier run would swallow this run's first notification and
    // stall the chain.
    m_ignoreNext = false;
    m_ownRunning = true;
    if (m_cb.setRunning)
        m_cb.setRunning(true);
    m_secondLanguage.stop();
    m_nextRow.stop();
    m_firstLanguage.setInterval(1);
    m_firstLanguage.start();
}

void AutoPlayChain::stop() {
    // Cleared before the sound is stopped, so a notification raised by that stop finds the chain
    // not running and arms no timer.
    m_ownRunning = false;
    if (m_cb.setRunning)
        m_cb.setRunning(false);
    m_firstLanguage.stop();
    m_secondLanguage.stop();
    m_nextRow.stop();
    if (m_cb.stopSound)
        m_cb.stopSound();
}

void AutoPlayChain::speakStep(int language, QTimer* self) {
    self->stop();
    if (!running())
        return;
    // Set before speak, since onPlaybackDone judges by it and may be called from within the
    // callback.
    m_language = language;
    if (m_cb.speak)
        m_cb.speak(language);
}

void AutoPlayChain::advanceStep() {
    m_nextRow.stop();
    if (!running())
        return;
    const bool goOn = m_cb.advance ? m_cb.advance() : false;
    // The advance callback may itself have stopped the chain; stop() is then not repeated, but
    // finished() is still emitted.
    if (!goOn || !running()) {
        if (running())
            stop();
        emit finished();
        return;
    }
    loadCounts();
    m_firstLanguage.setInterval(1);
    m_firstLanguage.start();
}

void AutoPlayChain::onPlaybackDone() {
    if (!running())
        return;
    if (m_ignoreNext) {
        m_ignoreNext = false;
        return;
    }
    if (m_cb.isActive && !m_cb.isActive())
        return;
    const int first = m_order == GermanFirst ? German : Chinese;
    // References, so the decrements below reach the members.
    int& firstLeft = first == German ? m_germanLeft : m_chineseLeft;
    int& secondLeft = first == German ? m_chineseLeft : m_germanLeft;
    QTimer* next = nullptr;
    if (m_language == first) {
        // The count still includes the playing that just ended: 3 drops to 2, then to 1, and after
        // the third playing the chain moves on.
        if (firstLeft > 1) {
            --firstLeft;
            next = &m_firstLanguage;
        } else {
            // German first: Chinese only while "SpeakChinese" is on; Chinese first: German always follows.
            const bool second = m_order == ChineseFirst ||
                                m_settings.ReadBool(m_section, QStringLiteral("SpeakChinese"), true);
            next = second ? &m_secondLanguage : &m_nextRow;
        }
    } else {
        if (secondLeft > 1) {
            --secondLeft;
            next = &m_secondLanguage;
        } else {
            next = &m_nextRow;
        }
    }
    next->setInterval(pauseMs());
    next->start();
}
