#pragma once
#include <QPointer>
#include <memory>

#include "app/ModuleFrame.h"
#include "sentences/logic/PracticeDisplay.h"
#include "lesson/ui/BrowsePage.h"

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
class TTextFrame01 : public ModuleFrame {
    Q_OBJECT
public:
    enum Page { BrowsePage = 0, PracticePage = 1, StartPage = 2 };

    TTextFrame01(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                 QWidget* parent = nullptr);
    ~TTextFrame01() override;

    void startModule() override;
    void closeDown() override;

    bool keepsSentencePosition() const override { return true; }
    CataloguePick sentencePosition() const override;
    void sentenceLessonPicked(const CataloguePick& pick) override;

    FullScreenSource* fullScreenSource() override;

    // Tests: every interval times scale (0.01: the 500 ms voicing delay is 5 ms,
    // a JGTime second 10 ms).
    void setTimeScale(double scale);
    int currentPage() const;
    SentenceRun& run() const { return *m_run; }

signals:
    // Every voicing (language 0 German, 1 Chinese) with the sentence voiced.
    void voiced(int language, const QString& juZi);
    // A run was built and is shown.
    void runShown();
    // A prompt sound ("ok.wav" / "no.wav") was asked for (played when Sound_TS is on).
    void promptPlayed(const QString& fileName);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<lesson::BrowseScreenSource> m_screen; // what the full-screen view reads and steers
    // construction and modes (TextFrame01.cpp)
    QWidget* buildSideBar();
    QWidget* buildSettingsBar();
    QWidget* buildBrowsePage();   // TextFrame01Browse.cpp
    QWidget* buildPracticePage(); // TextFrame01Practice.cpp
    QTimer* makeTimer(const char* name, int ms);
    void restart(QTimer* t, int ms);
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons b);
    void readBar();
    void readCounts();
    void switchBook();
    void modeClicked(int mode);
    void setModeImages(int active);
    void buildRun(); // Timer1
    void showBuiltRun();
    void onSpin(int which);
    void onSpeakChinese();
    void onRandomOrder();
    void onMute();
    void onSpeed(int value);
    void stopForLessonChange();
    void showHint();
    bool fullScreenShowing() const;
    void speak(int language);
    void applyFonts();

    // browse (TextFrame01Browse.cpp)
    void showSentence();
    void browseDisplay();
    void setStepButtons();
    void focusBrowse();
    void browseStep(bool forward);
    void onGridRowChanged(int row);
    void onGridClicked(const QModelIndex& index);
    void onPlay();
    void onStop();
    void openFullScreen();
    void mirror();
    void selectGridRow();
    void layoutGrid();

    // input practice (TextFrame01Practice.cpp)
    void practiceDisplay();
    void applyPracticeView(bool revealed);
    void onPracticeRadio(int mode);
    void onSpeakButton();
    void onEnter();
    void onPracticeTimer(); // TXie_Timer
    void practiceCounters(bool all = false);

    std::unique_ptr<sentences::SentenceSettings> m_settings;
    LessonPosition m_position;
    std::unique_ptr<SentenceRun> m_run;
    std::unique_ptr<sentences::RunAdapter> m_practiceRun;
    std::unique_ptr<sentences::TypingPractice> m_practice;
    LessonAutoPlay* m_autoPlay = nullptr;
    double m_timeScale = 1.0;
    bool m_loading = false;
    bool m_moving = false;
    bool m_started = false;
    bool m_randomOrder = true;
    int m_mode = 0; // 1 browse, 2 input practice; 0 before the first mode button
    int m_lastClickedRow = 0;
    sentences::PracticeMode m_practiceMode = sentences::PracticeMode::Compare;

    // side and settings bars
    lesson::ModeButton* sSpeedButton1 = nullptr; // "浏览句子"
    lesson::ModeButton* sSpeedButton2 = nullptr; // "输入练习"
    QWidget* m_settingsBar = nullptr;           // counts and check boxes
    QWidget* m_speedBox = nullptr;              // "朗读速度"
    QLabel* sLabel2 = nullptr;
    QSpinBox* sSpinEdit1 = nullptr;
    QSpinBox* sSpinEdit2 = nullptr;
    QSpinBox* sSpinEdit3 = nullptr;
    QCheckBox* sCheckBox1 = nullptr; // "汉语发音"
    QCheckBox* sCheckBox2 = nullptr; // "随机顺序"
    QCheckBox* sCheckBox3 = nullptr; // "关闭声音"
    QSlider* sTrackBar1 = nullptr;
    lesson::ClickLabel* SelLessonLabel = nullptr;
    QLabel* LearnPositionLabel = nullptr;
    QStackedWidget* sPageControl1 = nullptr;
    // browse
    lesson::ClickLabel* LL_DispLabel = nullptr;
    lesson::ClickLabel* LL_ChineseLabel = nullptr;
    QLabel* LL_JSPanel = nullptr;
    QTableView* DBGridEh1 = nullptr;
    sentences::SentenceGridModel* m_gridModel = nullptr;
    QPushButton* sBitBtn1 = nullptr;      // "播 放"
    QPushButton* sBitBtn2 = nullptr;      // "暂 停", always hidden
    QPushButton* sBitBtn3 = nullptr;      // "停 止"
    QPushButton* sBitBtn4 = nullptr;      // "上一个"
    QPushButton* sBitBtn5 = nullptr;      // "下一个"
    QToolButton* sSpeedButton5 = nullptr; // "全屏"
    // input practice
    QRadioButton* TXie_sRadioButton[3] = {};
    QLabel* TXie_DispLabel = nullptr;
    QLabel* TXie_ChineseLabel = nullptr;
    QLabel* TXie_JSLabel = nullptr;
    QLabel* TXie_RecCount_Label = nullptr;
    QLineEdit* sEdit1 = nullptr;
    QLabel* Image2 = nullptr;
    QToolButton* sSpeedButton12 = nullptr; // "发 音"
    // timers
    QTimer* Timer1 = nullptr;
    QTimer* Speak_Timer = nullptr;
    QTimer* TXie_Timer = nullptr;
    QTimer* Timer_Hint = nullptr;
};
