#pragma once
#include <random>

#include "words/WordFrameBase.h"
#include "words/logic/ListenChoose.h"

// "单词复习": recall, listen-and-choose and dictation on the working table WordTemp.
class TWordFrame02 : public WordFrameBase {
    Q_OBJECT
public:
    // The values are indexes into m_pages. For the three drills the mode number is the page plus
    // 1; StartPage belongs to no mode.
    enum Page { RecallPage = 0, ChoosePage = 1, DictationPage = 2, StartPage = 3 };

    TWordFrame02(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                 QWidget* parent = nullptr);
    ~TWordFrame02() override;

    void startModule() override;
    void closeDown() override;

    // This reference follows the live object, which changes with an answer or a rebuild, so copy
    // it to keep a state.
    const words::ListenChoose& choice() const { return m_choice; }
    const words::ChoiceQuestion& question() const { return m_question; }
    // True from the moment the options are filled until the first accepted answer or clearChoice.
    bool answering() const { return m_answering; }

signals:
    // The row counts from 1 in the working table. The signal comes after the options are filled
    // and before speech is requested.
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
    void lessonChanging() override;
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
    void onNextQuestion();    // Timer2: the marks go, the next question comes
    void onShowRightAnswer(); // Timer3: the tick at the right answer after a wrong pick
    void onChooseFinished();  // Timer4: the lesson's words are all answered
    void onDirection(bool meaning);
    void applyDirection(bool meaning); // caption sPanel_DispTS and the question and option fonts
    QString optionText(int row) const;

    // WordFrame02Dictation.cpp
    QWidget* buildDictationPage();
    void applyDictationMode();
    void dictationShow();
    void onDictationRadio(int mode);
    void onDictationEnter();
    void onDictationTimer();

    words::ListenChoose m_choice;
    // Stays in place after the answer, because onTimer3 still needs its rightSlot.
    words::ChoiceQuestion m_question;
    std::mt19937 m_rng;
    bool m_answering = false;
    // Counts the word and the meaning once they are uncovered; the phonetic row does not count. At
    // 2 the judge buttons appear.
    int m_uncovered = 0;

    lesson::ModeButton* m_recallModeButton = nullptr;
    lesson::ModeButton* m_chooseModeButton = nullptr;
    lesson::ModeButton* m_dictationModeButton = nullptr;
    // recall
    lesson::ClickLabel* m_recallWord = nullptr;
    lesson::ClickLabel* m_recallIpa = nullptr;
    lesson::ClickLabel* m_recallMeaning = nullptr;
    QLabel* m_recallDone = nullptr;
    QLabel* m_recallTotal = nullptr;
    QToolButton* m_saveWordButton = nullptr;
    // listen and choose
    QRadioButton* m_chooseMeaningRadio = nullptr;
    QRadioButton* m_chooseWordRadio = nullptr;
    QCheckBox* m_questionShownBox = nullptr;
    QFrame* m_chooseArea = nullptr;
    QLabel* m_questionCaption = nullptr;
    QLabel* m_questionLabel = nullptr;
    // The three option arrays share one index, the slot: 0 to 3 for A to D.
    QToolButton* m_optionButtons[4] = {};
    QLabel* m_optionLabels[4] = {};
    QLabel* m_optionMarks[4] = {};
    QLabel* m_rightCount = nullptr;
    QLabel* m_wrongCount = nullptr;
    QLabel* m_chooseDone = nullptr;
    QLabel* m_chooseTotal = nullptr;
    QLabel* m_choiceNote = nullptr;
    QToolButton* m_chooseSpeakButton = nullptr;
    // dictation
    QRadioButton* m_dictationRadios[3] = {};
    QLabel* m_dictationWord = nullptr;
    QLabel* m_dictationIpa = nullptr;
    QLabel* m_dictationMeaning = nullptr;
    QLabel* m_dictationDone = nullptr;
    QLabel* m_dictationTotal = nullptr;
    QLabel* m_tickImage = nullptr;
    QLabel* m_crossImage = nullptr;
    // timers
    QTimer* m_speakTimer = nullptr;
    QTimer* m_questionTimer = nullptr;
    QTimer* m_nextQuestionTimer = nullptr;
    // Runs alongside m_nextQuestionTimer or m_chooseEndTimer after an answer, so the handlers of
    // those two stop it as well.
    QTimer* m_showRightTimer = nullptr;
    QTimer* m_chooseEndTimer = nullptr;
    QTimer* m_dictationTimer = nullptr;
};
