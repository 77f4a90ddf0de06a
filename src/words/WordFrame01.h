#pragma once
#include <QElapsedTimer>
#include <QPointer>

#include "words/WordFrameBase.h"

class QComboBox;
class QPushButton;
class QTableView;
class LessonAutoPlay;
class SpectrumWidget;

namespace words {
class WordGridModel;
} // namespace words

// "单词初记": browse with automatic reading, follow-reading with recording,
// and the word-by-word and spelling drills, on the working table WordTemp.
class TWordFrame01 : public WordFrameBase, public FullScreenSource {
    Q_OBJECT
public:
    enum Page { BrowsePage = 0, FollowPage = 1, WordPage = 2, SpellPage = 3, StartPage = 4 };

    TWordFrame01(AppContext& ctx, ModuleHost& host, QWidget* parent = nullptr);
    ~TWordFrame01() override;

    QString moduleName() const override { return QStringLiteral("WordFrame01"); }
    static constexpr int kCode = 4;
    int moduleCode() const override { return kCode; }
    void startModule() override;
    void closeDown() override;

    FullScreenSource* fullScreenSource() override { return this; }
    bool handleMainWindowKey(QKeyEvent* e) override;

    // FullScreenSource
    QString lessonText() const override;
    QString displayText() const override;
    QString meaningText() const override;
    int recNo() const override;
    int recordCount() const override;
    void speakCurrent() override;
    void clickPlay() override;
    void clickStop() override;
    void clickPrior() override;
    void clickNext() override;
    void goFirst() override;

    // Tests: 0.01 makes the 500 ms voicing delay 5 ms and JGTime seconds 10 ms.
    void setTimeScale(double scale) override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // construction (WordFrame01.cpp)
    QWidget* buildBar();
    QWidget* buildBrowsePage();
    QWidget* buildFollowPage();
    QWidget* buildWordPage();
    QWidget* buildSpellPage();
    bool silent() const;
    float tempo() const;
    void speak(int language);
    void applyFonts();

    // settings and modes (WordFrame01.cpp)
    void readSettings();
    void modeClicked(int mode) override;
    void buildRun() override; // Timer1
    bool tryRestore();        // progress store offer/restore
    void showBuiltRun();
    void onSpin(int which);
    void onSpeakChinese();
    void onRandomOrder();
    void onMute();
    void lessonChanging() override;
    bool hintBlocked() const override;
    void markLessonDone() override;

    // browse (WordFrame01Browse.cpp)
    void browseDisplay();
    void setStepButtons();
    void focusBrowse();
    void onPrior();
    void browseStep(bool forward);
    void onNext();
    void onGridClicked(const QModelIndex& index);
    void onPlay();
    void onStop();
    void openFullScreen();
    void mirror();
    void selectGridRow();
    void popSaveMenu();
    void layoutGrid();

    // follow-reading (WordFrame01Follow.cpp)
    void followDisplay();
    void buildWordList();
    void onFollowPrior();
    void onFollowNext();
    void onMark();
    void fillDevices();
    void fillChannels();
    void onDeviceChanged(int index);
    void onChannelChanged(int index);
    void onLevelChanged(int value);
    void onRecord();
    void onListen();

    // drills (WordFrame01Drills.cpp)
    void applyDrillMode(int page);
    void fillDrillLabels(int page);
    void showDrillWord(int page);
    void drillCounters(int page, bool all = false);
    void startCountdown();
    void stopCountdown();
    void onCountdownTick();
    void revealDrill(int page);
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
    int m_lastClickedRow = 0;
    int m_lastGoodDevice = 0;
    QStringList m_wordList;
    QElapsedTimer m_countdown;

    // controls
    words::ModeButton* sSpeedButton1 = nullptr;
    words::ModeButton* sSpeedButton2 = nullptr;
    words::ModeButton* sSpeedButton3 = nullptr;
    words::ModeButton* sSpeedButton4 = nullptr;
    QCheckBox* sCheckBox3 = nullptr; // mute
    QWidget* m_settingsBar = nullptr;
    // browse
    words::ClickLabel* LL_DispLabel = nullptr;
    words::ClickLabel* LL_ChineseLabel = nullptr;
    QTableView* DBGridEh1 = nullptr;
    words::WordGridModel* m_gridModel = nullptr;
    QLabel* LL_JSPanel = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QPushButton* sBitBtn2 = nullptr;
    QPushButton* sBitBtn3 = nullptr;
    QPushButton* sBitBtn4 = nullptr;
    QPushButton* sBitBtn5 = nullptr;
    QPushButton* sBitBtn6 = nullptr;
    QToolButton* sSpeedButton5 = nullptr;
    // follow-reading
    QFrame* m_followDisplay = nullptr;
    QLabel* GD_YiXueLabel = nullptr;
    QLabel* GD_DispLabel = nullptr;
    QLabel* GD_RomanLabel = nullptr;
    QLabel* GD_ChineseLabel = nullptr;
    QLabel* GD_WeiXueLabel = nullptr;
    QLabel* GD_JSLabel = nullptr;
    QLabel* Image1 = nullptr;
    QComboBox* ComboInputDevices = nullptr;
    QComboBox* ComboInputChannels = nullptr;
    QSlider* SliderVolume1 = nullptr;
    QToolButton* sSpeedButton13 = nullptr;
    QToolButton* sSpeedButton14 = nullptr;
    QWidget* sPanel_SpectrumDisp = nullptr;
    SpectrumWidget* m_spectrum = nullptr;
    QToolButton* sSpeedButton15 = nullptr;
    QToolButton* sSpeedButton16 = nullptr;
    QToolButton* sSpeedButton17 = nullptr;
    QToolButton* sSpeedButton18 = nullptr;
    // word by word
    QRadioButton* ZC_sRadioButton[3] = {};
    QLabel* ZC_DispLabel = nullptr;
    QLabel* ZC_RomanLabel = nullptr;
    QLabel* ZC_ChineseLabel = nullptr;
    QLabel* ZC_JSLabel = nullptr;
    QLabel* ZC_RecCount_Label = nullptr;
    QToolButton* sSpeedButton6 = nullptr;
    QToolButton* sSpeedButton7 = nullptr;
    // spelling
    QRadioButton* PX_sRadioButton[3] = {};
    QLabel* PX_DispLabel = nullptr;
    QLabel* PX_RomanLabel = nullptr;
    QLabel* PX_ChineseLabel = nullptr;
    QLabel* PX_JSLabel = nullptr;
    QLabel* PX_RecCount_Label = nullptr;
    // timers
    QTimer* Speak_Timer = nullptr;
    QTimer* ZC_JSTimer = nullptr;
    QTimer* PX_Timer = nullptr;
    LessonAutoPlay* m_autoPlay = nullptr;
};

