#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <limits>

#include "audio/AutoPlayChain.h"

class LessonRun;
class Settings;
class SoundPlay;

// Automatic reading of a lesson's run (first memorisation, sentence reading, the
// mini word window, the repeater, MP3 making): the one auto-play chain, driven by
// the player's slot-3 end, moving through the run. The module supplies the counts
// and the pause (keys and defaults of its section), the voicing of the current
// row, and what is shown after a move.
class LessonAutoPlay : public QObject {
    Q_OBJECT
public:
    enum class Loop {
        Never,       // the chain ends after the last row
        Always,      // the first row follows the last (mini word window)
        FromSetting, // the section's loop key (LoopSpeak, default false) decides
    };

    struct Hooks {
        std::function<void(int language)> speak; // voice the current row: 0 German, 1 Chinese
        std::function<bool()> isActive;          // optional: the page it plays on shows
        std::function<bool()> isCurrent;         // optional: the module is the current one
        std::function<bool()> isRunning;         // the run-wide auto-play flag
        std::function<void(bool)> setRunning;
        std::function<void()> moved; // the run moved to another row
    };

    LessonAutoPlay(Settings& settings, SoundPlay& player, LessonRun& run, const QString& section, Hooks hooks,
                   QObject* parent = nullptr);

    // The count keys and their defaults (VkSpeakCiShu, ChiSpeakCiShu; 1 and 1).
    void setCounts(const QString& germanKey, int germanDefault, const QString& chineseKey,
                   int chineseDefault);
    void setPauseDefault(int seconds) {
        m_pauseDefault = seconds;
        m_chain->setPauseDefault(seconds);
    }
    // Milliseconds per pause second (1000; tests shorten it).
    void setPauseUnitMs(int ms) {
        m_unitMs = ms;
        m_chain->setPauseUnitMs(ms);
    }
    void setLoop(Loop loop, const QString& key = QStringLiteral("LoopSpeak"));
    // The ranges of the module's count and pause controls: every read is clamped to them.
    void setRanges(int countLo, int countHi, int pauseLo, int pauseHi);

    // Starts at the current row. A sound still playing on slot 3 is stopped and its
    // end report skipped, so the first pause is not cut short.
    void start();
    // Stops the chain, clears the flag, stops and unloads slot 3.
    void stop();
    bool running() const { return m_chain->running(); }

    AutoPlayChain& chain() const { return *m_chain; }

signals:
    // The chain ended by itself after the last row (Loop::Never), or on an empty run.
    void finished();

private:
    void makeChain(const QString& germanKey, int germanDefault, const QString& chineseKey,
                   int chineseDefault);
    bool advance();
    void playbackDone(int slot);

    Settings& m_settings;
    SoundPlay& m_player;
    LessonRun& m_run;
    QString m_section;
    Hooks m_hooks;
    Loop m_loop = Loop::FromSetting;
    QString m_loopKey = QStringLiteral("LoopSpeak");
    int m_pauseDefault = 2;
    int m_unitMs = 1000;
    int m_ranges[4] = {1, std::numeric_limits<int>::max(), 0, std::numeric_limits<int>::max()};
    AutoPlayChain* m_chain = nullptr;
};
