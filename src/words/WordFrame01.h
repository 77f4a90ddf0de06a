/*
 * Declares the frame that takes a learner through a lesson's words on a stack of pages, the last
 * of them an empty start page. m_mode decides which page is up and how the run is built; the run,
 * the judge bar and the prompt are inherited. The build methods, called from the constructor, fill
 * the widget pointers the other methods rely on. The two drills share methods, and a Page argument
 * tells those which labels and radios to use.
 */
#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <memory>

#include "words/WordFrameBase.h"

class QComboBox;
class QPushButton;
class QTableView;
class LessonAutoPlay;
class SpectrumWidget;

namespace lesson {
class BrowseFlow;
class RecordingBar;
} // namespace lesson

namespace words {
class WordGridModel;
} // namespace words

// "单词初记": browse with automatic reading, follow-reading with recording,
// and the word-by-word and spelling drills, on the working table WordTemp.
class TWordFrame01 : public WordFrameBase {
    Q_OBJECT
public:
    // The values are indexes into the page stack and, for the first four, the mode number minus
    // one. Changing the order means changing the constructor, modeClicked and closeDown too.
    enum Page { BrowsePage = 0, FollowPage = 1, WordPage = 2, SpellPage = 3, StartPage = 4 };

    TWordFrame01(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                 QWidget* parent = nullptr);
    ~TWordFrame01() override;

    void startModule() override;
    // Counterpart of startModule: stores progress, closes the run and withdraws the callback given
    // to the voicing service.
    void closeDown() override;
    void stopAutoPlay() override;

    // The frame keeps ownership of the returned object, so callers must not delete it or use it
    // after the frame is gone.
    FullScreenSource* fullScreenSource() override;
    bool handleMainWindowKey(QKeyEvent* e) override;

    // Tests: 0.01 makes the 500 ms voicing delay 5 ms and JGTime seconds 10 ms.
    void setTimeScale(double scale) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // construction (WordFrame01.cpp)
    QWidget* buildBar();
    QWidget* buildBrowsePage();
    QWidget* buildFollowPage();
    QWidget* buildWordPage();
    QWidget* buildSpellPage();
    // Read from the mute box at each call, so a change takes effect with the next word voiced.
    bool silent() const;
    float tempo() const;
    void speak(int language);
    void applyFonts();

    // settings and modes (WordFrame01.cpp)
    void readSettings();
    void modeClicked(int mode) override;
    void buildRun() override; // Timer1
    // False leaves the filling of the run to buildRun.
    bool tryRestore();        // progress store offer/restore
    void showBuiltRun();
    // Takes 1 for the German count, 2 for the Chinese count and 3 for the pause.
    void onSpin(int which);
    void onRandomOrder();
    void lessonChanging() override;
    bool hintBlocked() const override;
    void markLessonDone() override;

    // browse (WordFrame01Browse.cpp)
    void popSaveMenu();

    // follow-reading (WordFrame01Follow.cpp)
    void followDisplay();
    void buildWordList();
    void onFollowPrior();
    void onFollowNext();
    void onMark();

    // drills (WordFrame01Drills.cpp)
    void applyDrillMode(int page);
    void fillDrillLabels(int page);
    // Does nothing while m_moving is set. With an empty run it clears the labels and stops the
    // countdown.
    void showDrillWord(int page);
    void drillCounters(int page, bool all = false);
    void startCountdown();
    void stopCountdown();
    void onCountdownTick();
    void revealDrill(int page);
    // Takes the judge page to turn to: 1 asks for confirmation, 2 offers the next word.
    void answerWord(int judgePage, const QString& prompt);
    void onRemember();
    void onForgot();
    void onConfirmRight();
    void onConfirmWrong();
    void onWordNext();
    void onDrillRadio(int page, int mode);
    void onSpellEnter();
    void onSpellTimer();
    void showWord() override;

    // state (m_mode 1..4, 0 before the first mode button)
    QStringList m_wordList;
    // Measures the time since the word appeared, so a late tick does not lengthen the time
    // allowed.
    QElapsedTimer m_countdown;

    // controls
    lesson::ModeButton* m_browseModeButton = nullptr;
    lesson::ModeButton* m_followModeButton = nullptr;
    lesson::ModeButton* m_wordDrillModeButton = nullptr;
    lesson::ModeButton* m_spellModeButton = nullptr;
    QWidget* m_settingsBar = nullptr;
    // browse
    lesson::ClickLabel* m_browseWord = nullptr;
    lesson::ClickLabel* m_browseMeaning = nullptr;
    QTableView* m_grid = nullptr;
    // Holds the run's table in browse mode and none in the others.
    words::WordGridModel* m_gridModel = nullptr;
    QLabel* m_browsePosition = nullptr;
    QPushButton* m_saveWordButton = nullptr;
    QToolButton* m_fullScreenButton = nullptr;
    lesson::BrowseFlow* m_browse = nullptr; // the reading buttons and what they do
    // follow-reading
    QFrame* m_followDisplay = nullptr;
    QLabel* m_followPrevious = nullptr;
    QLabel* m_followWord = nullptr;
    QLabel* m_followIpa = nullptr;
    QLabel* m_followMeaning = nullptr;
    QLabel* m_followNextWord = nullptr;
    QLabel* m_followPosition = nullptr;
    QLabel* m_readAlongMark = nullptr;
    lesson::RecordingBar* m_recordingBar = nullptr;
    QToolButton* m_followPriorButton = nullptr;
    QToolButton* m_followNextButton = nullptr;
    QToolButton* m_readAlongButton = nullptr;
    QToolButton* m_followSpeakButton = nullptr;
    // word by word
    QRadioButton* m_wordDrillRadios[3] = {};
    QLabel* m_wordDrillWord = nullptr;
    QLabel* m_wordDrillIpa = nullptr;
    QLabel* m_wordDrillMeaning = nullptr;
    QLabel* m_wordDrillDone = nullptr;
    QLabel* m_wordDrillTotal = nullptr;
    QToolButton* m_rememberButton = nullptr;
    QToolButton* m_forgotButton = nullptr;
    // spelling
    QRadioButton* m_spellRadios[3] = {};
    QLabel* m_spellWord = nullptr;
    QLabel* m_spellIpa = nullptr;
    QLabel* m_spellMeaning = nullptr;
    QLabel* m_spellDone = nullptr;
    QLabel* m_spellTotal = nullptr;
    // timers
    QTimer* m_speakTimer = nullptr;
    QTimer* m_countdownTimer = nullptr;
    // While it is active the typed answer has been judged, and onSpellEnter ignores further
    // returns.
    QTimer* m_spellTimer = nullptr;
    LessonAutoPlay* m_autoPlay = nullptr;
};
