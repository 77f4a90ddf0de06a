#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <limits>

class Settings;

// The auto-play chain of the reading modules: German as often as the German
// count, then (when "SpeakChinese" is on) Chinese as often as the Chinese
// count, a pause of "JGTime" seconds after every sound, then the next row.
// Driven by the module's slot-3 playback-finished notification (onPlaybackDone);
// MP3 making calls onPlaybackDone itself after each prepared step, may put
// Chinese first (then "SpeakChinese" is not consulted) and uses a fixed step
// interval instead of the pause.
// Counts, "SpeakChinese" (default true) and "JGTime" (default 2) are read from
// the module's section each time they are needed; a count below 1 counts as 1.
class AutoPlayChain : public QObject {
    Q_OBJECT
public:
    enum Language { German = 0, Chinese = 1 };
    enum Order { GermanFirst = 0, ChineseFirst = 1 };

    struct Callbacks {
        std::function<void(int language)> speak; // voice the current row (SpeakRecord)
        std::function<bool()> advance;           // next row or loop; false: the chain ends
        std::function<bool()> isActive;          // module-specific condition (e.g. first page shown)
        std::function<bool()> isRunning;         // the program-wide auto-play flag
        std::function<void(bool)> setRunning;
        std::function<void()> stopSound; // optional: stop and unload slot 3 on stop()
    };

    AutoPlayChain(Settings& settings, const QString& section, Callbacks callbacks,
                  const QString& germanKey = QStringLiteral("VkSpeakCiShu"),
                  const QString& chineseKey = QStringLiteral("ChiSpeakCiShu"), QObject* parent = nullptr);

    void start();          // read counts, set running, AutoSpeakTimer01
    void stop();           // clear running, stop the timers (and the sound, when given)
    void onPlaybackDone(); // the slot-3 done notification
    // The next done notification is ignored (a stop the learner asked for).
    void ignoreNextDone() { m_ignoreNext = true; }

    void setSilent(bool silent) { m_silent = silent; }
    bool silent() const { return m_silent; }
    // Milliseconds per "JGTime" second (1000; tests shorten it).
    void setPauseUnitMs(int ms) { m_unitMs = ms; }
    // Defaults used when the count keys are absent.
    void setCountDefaults(int german, int chinese) {
        m_defGerman = german;
        m_defChinese = chinese;
    }
    // Default of "JGTime" when absent.
    void setPauseDefault(int seconds) { m_defPause = seconds; }
    // Every read is clamped to the range of the module's controls (counts 1.. and
    // pause 0.. unlimited unless given), so a hand-edited key never runs away.
    void setCountRange(int lo, int hi) {
        m_countLo = lo;
        m_countHi = hi;
    }
    void setPauseRange(int lo, int hi) {
        m_pauseLo = lo;
        m_pauseHi = hi;
    }
    // AutoSpeakTimer01 voices the first language, AutoSpeakTimer02 the second.
    void setOrder(Order order) { m_order = order; }
    Order order() const { return m_order; }
    // A fixed interval between steps instead of "JGTime" (negative: "JGTime").
    void setStepIntervalMs(int ms) { m_fixedMs = ms; }

    int playingLanguage() const { return m_language; }
    int germanLeft() const { return m_germanLeft; }
    int chineseLeft() const { return m_chineseLeft; }
    bool running() const;

    // AutoSpeakTimer01, 02, 03: the steps of the chain, each one-shot.
    QTimer* firstLanguageTimer() { return &m_firstLanguage; }   // voices the first language
    QTimer* secondLanguageTimer() { return &m_secondLanguage; } // voices the second language
    QTimer* nextRowTimer() { return &m_nextRow; }               // moves to the next row

signals:
    void finished(); // the chain ended at the last row (advance returned false)

private:
    void loadCounts();
    void speakStep(int language, QTimer* self);
    void advanceStep();
    int pauseMs() const;

    Settings& m_settings;
    QString m_section, m_germanKey, m_chineseKey;
    Callbacks m_cb;
    QTimer m_firstLanguage, m_secondLanguage, m_nextRow; // AutoSpeakTimer01, 02, 03
    int m_germanLeft = 1, m_chineseLeft = 1;
    int m_language = German;
    int m_defGerman = 1, m_defChinese = 1, m_defPause = 2;
    int m_countLo = 1, m_countHi = std::numeric_limits<int>::max();
    int m_pauseLo = 0, m_pauseHi = std::numeric_limits<int>::max();
    int m_unitMs = 1000;
    int m_fixedMs = -1;
    Order m_order = GermanFirst;
    bool m_silent = false;
    bool m_ignoreNext = false;
    bool m_ownRunning = false; // used when no isRunning callback is given
};
