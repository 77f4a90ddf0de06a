#pragma once
#include <random>

#include "words/WordFrameBase.h"
#include "words/logic/ListenChoose.h"

// "单词复习": recall, listen-and-choose and dictation on the working table WordTemp.
class TWordFrame02 : public WordFrameBase {
    Q_OBJECT
public:
    enum Page { RecallPage = 0, ChoosePage = 1, DictationPage = 2, StartPage = 3 };

    TWordFrame02(AppContext& ctx, ModuleHost& host, QWidget* parent = nullptr);
    ~TWordFrame02() override;

    QString moduleName() const override { return QStringLiteral("WordFrame02"); }
    static constexpr int kCode = 5;
    int moduleCode() const override { return kCode; }
    void startModule() override;
    void closeDown() override;

    const words::ListenChoose& choice() const { return m_choice; }
    const words::ChoiceQuestion& question() const { return m_question; }
    bool answering() const { return m_answering; }

signals:
    void questionAsked(int row);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // WordFrame02.cpp
    QWidget* buildBar();
    void speakNow();
    void pressSpeak();
    void playPrompt(bool right);
    void modeClicked(int mode) override;
    void buildRun() override;
    bool tryRestore();
    void showBuiltRun(bool restored);
    void onRandomOrder();
    void showWord() override;

    // WordFrame02Recall.cpp
    QWidget* buildRecallPage();
    void recallShow();
    void onUncover(int which);
    void onRecallRight();
    void onRecallWrong();
    void onRecallNext();

    // WordFrame02Choose.cpp
    QWidget* buildChoosePage();
    void clearChoice();
    void choiceCounters();
    void askQuestion();
    void onAnswer(int slot);
    void onTimer2();
    void onTimer3();
    void onTimer4();
    void onDirection(bool meaning);
    QString optionText(int row) const;

    // WordFrame02Dictation.cpp
    QWidget* buildDictationPage();
    void applyDictationMode();
    void dictationShow();
    void onDictationRadio(int mode);
    void onDictationEnter();
    void onDictationTimer();

    words::ListenChoose m_choice;
    words::ChoiceQuestion m_question;
    std::mt19937 m_rng;
    bool m_answering = false;
    int m_uncovered = 0;

    words::ModeButton* sSpeedButton1 = nullptr;
    words::ModeButton* sSpeedButton2 = nullptr;
    words::ModeButton* sSpeedButton3 = nullptr;
    QCheckBox* sCheckBox4 = nullptr; // mute
    // recall
    words::ClickLabel* HX_DispLabel = nullptr;
    words::ClickLabel* HX_RomanLabel = nullptr;
    words::ClickLabel* HX_ChineseLabel = nullptr;
    QLabel* HX_JSLabel = nullptr;
    QLabel* HX_RecCount_Label = nullptr;
    QToolButton* sSpeedButton5 = nullptr;
    // listen and choose
    QRadioButton* sRadioButton1 = nullptr;
    QRadioButton* sRadioButton2 = nullptr;
    QCheckBox* sCheckBox3 = nullptr;
    QFrame* m_chooseArea = nullptr;
    QLabel* sPanel_DispTS = nullptr;
    QLabel* sLabel_TS = nullptr;
    QToolButton* sSpeedButton_X[4] = {};
    QLabel* sLabel_X[4] = {};
    QLabel* Image_X[4] = {};
    QLabel* sLabel_JS_ZQ = nullptr;
    QLabel* sLabel_JS_CW = nullptr;
    QLabel* TXuan_JSLabel = nullptr;
    QLabel* TXuan_RecCount_Label = nullptr;
    QLabel* m_choiceNote = nullptr;
    QToolButton* sSpeedButton4 = nullptr;
    // dictation
    QRadioButton* TXie_sRadioButton[3] = {};
    QLabel* TXie_DispLabel = nullptr;
    QLabel* TXie_RomanLabel = nullptr;
    QLabel* TXie_ChineseLabel = nullptr;
    QLabel* TXie_JSLabel = nullptr;
    QLabel* TXie_RecCount_Label = nullptr;
    QLabel* Image_OK = nullptr;
    QLabel* Image_NO = nullptr;
    // timers
    QTimer* Speak_Timer = nullptr;
    QTimer* Timer_ABCD = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* Timer4 = nullptr;
    QTimer* TXie_Timer = nullptr;
};

