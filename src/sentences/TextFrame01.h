#pragma once
#include <QPointer>
#include <memory>

#include "lesson/ui/ReadingFrame.h"
#include "sentences/logic/PracticeDisplay.h"

class LessonAutoPlay;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTimer;
class QToolButton;
class SentenceRun;

namespace lesson {
class BrowseFlow;
class ClickLabel;
class ModeButton;
} // namespace lesson

namespace sentences {
class SentenceGridModel;
class SentenceSettings;
class TypingPractice;
class RunAdapter;
} // namespace sentences

// "朗读句子": the sentences of a lesson browsed with automatic reading (and a
// full-screen view), or typed in three display modes, on the working table TextTemp.
class TTextFrame01 : public lesson::ReadingFrame {
    Q_OBJECT
public:
    enum Page { BrowsePage = 0, PracticePage = 1, StartPage = 2 };

    TTextFrame01(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                 QWidget* parent = nullptr);
    ~TTextFrame01() override;

    void startModule() override;
    void closeDown() override;
    void stopAutoPlay() override;

    bool keepsSentencePosition() const override { return true; }
    CataloguePick sentencePosition() const override;
    void sentenceLessonPicked(const CataloguePick& pick) override;

    FullScreenSource* fullScreenSource() override;

    // Tests: every interval times scale (0.01: the 500 ms voicing delay is 5 ms,
    // a JGTime second 10 ms).
    void setTimeScale(double scale);
    SentenceRun& run() const { return *m_run; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // construction and modes (TextFrame01.cpp)
    QWidget* buildSideBar();
    QWidget* buildSettingsBar();
    QWidget* buildBrowsePage();   // TextFrame01Browse.cpp
    QWidget* buildPracticePage(); // TextFrame01Practice.cpp
    void readBar();
    void readCounts();
    void modeClicked(int mode);
    void setModeImages(int active);
    void buildRun(); // Timer1
    void showBuiltRun();
    void onSpin(int which);
    void onRandomOrder();
    void stopForLessonChange();
    bool hintBlocked() const override;
    bool fullScreenShowing() const;
    void speak(int language);
    void applyFonts();

    // input practice (TextFrame01Practice.cpp)
    void practiceDisplay();
    void applyPracticeView(bool revealed);
    void onPracticeRadio(int mode);
    void onSpeakButton();
    void onEnter();
    void onPracticeTimer(); // TXie_Timer
    void practiceCounters(bool all = false);

    std::unique_ptr<sentences::SentenceSettings> m_settings;
    std::unique_ptr<SentenceRun> m_run;
    std::unique_ptr<sentences::RunAdapter> m_practiceRun;
    std::unique_ptr<sentences::TypingPractice> m_practice;
    LessonAutoPlay* m_autoPlay = nullptr;
    // m_mode: 1 browse, 2 input practice; 0 before the first mode button
    sentences::PracticeMode m_practiceMode = sentences::PracticeMode::Compare;

    // Controls by role; the comments give their object names (what tests and the
    // settings dialog see), which stay as they are.
    // side and settings bars
    lesson::ModeButton* m_browseModeButton = nullptr;   // sSpeedButton1 "浏览句子"
    lesson::ModeButton* m_practiceModeButton = nullptr; // sSpeedButton2 "输入练习"
    QWidget* m_settingsBar = nullptr;                   // counts and check boxes
    QWidget* m_speedBox = nullptr;                      // "朗读速度"
    // browse
    lesson::ClickLabel* m_browseSentence = nullptr; // LL_DispLabel
    lesson::ClickLabel* m_browseMeaning = nullptr;  // LL_ChineseLabel
    QLabel* m_browsePosition = nullptr;             // LL_JSPanel
    QTableView* m_grid = nullptr;                   // DBGridEh1
    sentences::SentenceGridModel* m_gridModel = nullptr;
    // the buttons (sBitBtn1..5, sSpeedButton5 "全屏") and what they do
    lesson::BrowseFlow* m_browse = nullptr;
    // input practice
    QRadioButton* m_practiceRadios[3] = {}; // TXie_sRadioButton1..3
    QLabel* m_practiceSentence = nullptr;   // TXie_DispLabel
    QLabel* m_practiceMeaning = nullptr;    // TXie_ChineseLabel
    QLabel* m_practiceDone = nullptr;       // TXie_JSLabel "完成:"
    QLabel* m_practiceTotal = nullptr;      // TXie_RecCount_Label "总共:"
    QLineEdit* m_answerEdit = nullptr;      // sEdit1
    QLabel* m_answerMark = nullptr;         // Image2, the tick or cross
    QToolButton* m_speakButton = nullptr;   // sSpeedButton12 "发 音"
    // timers
    QTimer* m_loadTimer = nullptr;     // Timer1
    QTimer* m_speakTimer = nullptr;    // Speak_Timer
    QTimer* m_practiceTimer = nullptr; // TXie_Timer
};
