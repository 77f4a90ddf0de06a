#pragma once
#include <QStringList>
#include <memory>
#include <random>

#include "app/ModuleFrame.h"
#include "words/WordWidgets.h"
#include "words/logic/ListenChoose.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QToolButton;
class WorkTable;

namespace words {
class ModeButton;
class ClickLabel;
class ProgressStore;
} // namespace words

// "单词复习": recall, listen-and-choose and dictation on the working table WordTemp.
class TWordFrame02 : public ModuleFrame {
    Q_OBJECT
public:
    enum Page { RecallPage = 0, ChoosePage = 1, DictationPage = 2, StartPage = 3 };

    explicit TWordFrame02(AppContext& ctx, QWidget* parent = nullptr);
    ~TWordFrame02() override;

    QString moduleName() const override { return QStringLiteral("WordFrame02"); }
    int moduleCode() const override { return 5; }
    void startModule() override;
    void closeDown() override;

    bool keepsWordPosition() const override { return true; }
    CataloguePick wordPosition() const override { return m_pos; }
    void wordLessonPicked(const CataloguePick& pick) override;
    bool currentWordRow(WordRowText& row) const override;

    void setAsker(words::AskFunction ask) { m_ask = std::move(ask); }
    void setTimeScale(double scale) { m_timeScale = scale > 0 ? scale : 1.0; }
    int currentPage() const;
    WorkTable* workTable() const { return m_temp.get(); }
    const words::ListenChoose& choice() const { return m_choice; }
    const words::ChoiceQuestion& question() const { return m_question; }
    bool answering() const { return m_answering; }

signals:
    void voiced(int language, const QString& danCi);
    void runShown();
    void questionAsked(int row);
    void promptPlayed(const QString& fileName);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // WordFrame02.cpp
    QWidget* buildBar();
    QTimer* makeTimer(const char* name, int ms);
    int scaled(int ms) const;
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons b,
                                    const QString& title = QStringLiteral("提示"));
    QString section() const { return QStringLiteral("WordReview"); }
    void speakNow();
    void pressSpeak();
    void playPrompt(bool right);
    void modeClicked(int mode);
    void setModeImages(int active);
    void buildRun();
    bool tryRestore();
    void showBuiltRun(bool restored);
    void onRandomOrder();
    void onSpeed(int value);
    void showHint();
    void removeCurrentWord();
    void moveCurrentToEnd();
    void showWord();
    void counters(QLabel* js, QLabel* total, bool all = false);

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

    CataloguePick m_pos;
    std::unique_ptr<WorkTable> m_temp;
    std::unique_ptr<words::ProgressStore> m_progress;
    words::AskFunction m_ask;
    words::ListenChoose m_choice;
    words::ChoiceQuestion m_question;
    std::mt19937 m_rng;
    double m_timeScale = 1.0;
    bool m_loading = false;
    bool m_moving = false;
    bool m_started = false;
    bool m_randomOrder = true;
    bool m_answering = false;
    bool m_lastRight = false;
    int m_mode = 0;
    int m_n = 0;
    int m_uncovered = 0;

    words::ModeButton* sSpeedButton1 = nullptr;
    words::ModeButton* sSpeedButton2 = nullptr;
    words::ModeButton* sSpeedButton3 = nullptr;
    QSlider* sTrackBar1 = nullptr;
    words::ClickLabel* SelLessonLabel = nullptr;
    QLabel* LearnPositionLabel = nullptr;
    QLabel* sLabel2 = nullptr;
    QSpinBox* sSpinEdit1 = nullptr;
    QSpinBox* sSpinEdit2 = nullptr;
    QSpinBox* sSpinEdit3 = nullptr;
    QCheckBox* sCheckBox1 = nullptr;
    QCheckBox* sCheckBox2 = nullptr;
    QCheckBox* sCheckBox4 = nullptr;
    QStackedWidget* sPageControl1 = nullptr;
    // recall
    words::ClickLabel* HX_DispLabel = nullptr;
    words::ClickLabel* HX_RomanLabel = nullptr;
    words::ClickLabel* HX_ChineseLabel = nullptr;
    QLabel* HX_JSLabel = nullptr;
    QLabel* HX_RecCount_Label = nullptr;
    QToolButton* sSpeedButton11 = nullptr;
    QToolButton* sSpeedButton5 = nullptr;
    QLabel* sLabel7 = nullptr;
    QStackedWidget* sPageControl2 = nullptr;
    QToolButton* sSpeedButton8 = nullptr;
    QToolButton* sSpeedButton9 = nullptr;
    QToolButton* sSpeedButton10 = nullptr;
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
    QLineEdit* sEdit1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* TXie_DispLabel = nullptr;
    QLabel* TXie_RomanLabel = nullptr;
    QLabel* TXie_ChineseLabel = nullptr;
    QLabel* TXie_JSLabel = nullptr;
    QLabel* TXie_RecCount_Label = nullptr;
    QToolButton* sSpeedButton12 = nullptr;
    QLabel* Image_OK = nullptr;
    QLabel* Image_NO = nullptr;
    // timers
    QTimer* Timer1 = nullptr;
    QTimer* Speak_Timer = nullptr;
    QTimer* Timer_ABCD = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* Timer4 = nullptr;
    QTimer* TXie_Timer = nullptr;
    QTimer* Timer_Hint = nullptr;
};

// Factory registered by the application for module code 5.
ModuleFrame* CreateWordFrame02(AppContext& ctx, QWidget* parent);
