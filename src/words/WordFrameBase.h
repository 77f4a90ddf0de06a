#pragma once
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>

#include "lesson/LessonRun.h"
#include "lesson/ReviewReporter.h"
#include "lesson/ui/ReadingFrame.h"
#include "lesson/ui/WordWidgets.h"
#include "words/logic/ProgressRules.h"

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class WorkTable;
enum class WorkTableKind;

namespace words {
class ProgressStore;
} // namespace words

// What the word frames share beyond a reading frame: the working table WordTemp and
// its run, the settings and mode bars, the load timer, the stored progress, prompt
// sounds and the typed-word judgement.
class WordFrameBase : public lesson::ReadingFrame {
    Q_OBJECT
public:
    ~WordFrameBase() override;

    bool keepsWordPosition() const override { return true; }
    CataloguePick wordPosition() const override { return m_position.pick(); }
    void wordLessonPicked(const CataloguePick& pick) override;
    bool currentWordRow(WordRowText& row) const override;

    // Tests: shorten every interval.
    virtual void setTimeScale(double scale) { m_timeScale = scale > 0 ? scale : 1.0; }
    WorkTable* workTable() const { return &m_run->table(); }

protected:
    WordFrameBase(const ModuleDescriptor& descriptor, AppContext& ctx, ModuleHost& host, QWidget* parent,
                  const QString& section, words::WordModule module, WorkTableKind kind);

    QString section() const { return m_section; }

    // settings of the module's section (defaults without settings; writes skipped)
    int readInt(const QString& key, int def) const;
    // A numeric key as its box can show it: clamped to the box's range.
    int readFor(const QSpinBox* box, const QString& key, int def) const;
    bool readBool(const QString& key, bool def) const;
    void writeInt(const QString& key, int value);
    void writeBool(const QString& key, bool value);

    // construction
    QWidget* newPage(const char* name, QVBoxLayout** v);
    QFrame* buildSettingsBar(const char* muteName);
    QFrame* buildModeBar(const QStringList& captions);
    void addCountLabels(QHBoxLayout* row, QWidget* page, const QString& prefix, QLabel** done,
                        QLabel** total);
    void buildTypingRow(QWidget* page, QVBoxLayout* v);
    // a drill page: mode radios and counters above the word display panel, all named by prefix
    QWidget* newDrillPage(const char* name, const QString& prefix, const char* const captions[3],
                          QRadioButton* radios[3], std::function<void(int)> picked, QLabel** done,
                          QLabel** total, QLabel** disp, QLabel** roman, QLabel** chinese, QVBoxLayout** v);
    // The prompt line sLabel7 and the judgement bar: sPageControl2 with three button pages
    // (fillFirst's own, 正确/错误, 下一个) and 发音; returns the bar for more buttons.
    QHBoxLayout* buildJudgeBar(QWidget* page, QVBoxLayout* v, const std::function<void(QWidget*)>& fillFirst);
    static void centredRow(QWidget* host, std::initializer_list<QWidget*> widgets);

    // start-up and lesson
    // position, reading speed, the three counts (defaults given), order and mute
    void readBarSettings(int vkCount, int chiCount, int interval);
    void warnLessonDone(const QString& text);
    // Opens the unfinished mode, else the first; a finished lesson marks every mode done and says doneText.
    void openStartMode(const QString& doneText);
    virtual void markLessonDone() {}
    virtual void lessonChanging() {}
    void setModeImages(int active);
    virtual void modeClicked(int mode) = 0;

    // runs
    virtual void buildRun() = 0;
    int fillRun();
    bool restoreRun(int* recordWZ = nullptr);
    void counters(QLabel* done, QLabel* total, bool all = false);
    // Close-down: the run of this opening is stored by the mode shown (a run that
    // ended leaves nothing to store); a run that could not be kept is said.
    void storeProgress(int mode, const QStringList& remainingChoices = {});
    virtual void showWord() = 0;
    void removeCurrentWord() { stepRun(true); }
    void moveCurrentToEnd() { stepRun(false); }

    // typed answers
    void playPrompt(bool right, const QString& soundSection);
    // drill: the drill's name in the daily review's log.
    void judgeTyped(const QString& input, std::initializer_list<QLabel*> reveal, QLabel* done, QLabel* total,
                    QTimer* next, const QString& finishedText, const QString& soundSection,
                    const QString& drill);
    void onTypedTimer(QTimer* next);
    // The current word's answer for the daily review (its card is made or graded).
    void reportAnswer(bool right, lesson::ReviewDirection direction, const QString& drill);
    // On the run's last word: full counters, then finishedText asks Ok (onOk) or Cancel (the run
    // again). False while more words remain.
    bool endOfRun(QLabel* done, QLabel* total, const QString& finishedText,
                  const std::function<void()>& onOk);

    std::unique_ptr<WordRun> m_run;
    std::unique_ptr<words::ProgressStore> m_progress;
    bool m_runBuilt = false;    // this opening has built or restored a run
    bool m_runFinished = false; // its last word was answered: nothing is left to store
    // A stored run is being continued: its keys and table stay on disk until this
    // run is stored in its place (or given up for a fresh one), so a crash in
    // between loses nothing.
    bool m_continuingStored = false;
    bool m_typedRight = false;

    QList<lesson::ModeButton*> m_modeButtons;
    QLineEdit* m_answerEdit = nullptr;
    QLabel* m_answerMark = nullptr;
    QToolButton* m_answerSpeakButton = nullptr;
    QLabel* m_promptLabel = nullptr;
    QStackedWidget* m_judgePages = nullptr;
    QToolButton* m_rightButton = nullptr;
    QToolButton* m_wrongButton = nullptr;
    QToolButton* m_nextButton = nullptr;
    QToolButton* m_judgeSpeakButton = nullptr;
    QTimer* m_loadTimer = nullptr;

private:
    void stepRun(bool removeCurrent);
    // the three modes of a drill page as radio buttons <prefix>sRadioButton1..3
    void addModeRadios(QHBoxLayout* row, QWidget* page, const QString& prefix, const char* const captions[3],
                       QRadioButton* out[3], std::function<void(int)> picked);
    // word, transcription and meaning panel <prefix>DisplayPanel with <prefix>DispLabel / RomanLabel /
    // ChineseLabel
    static QFrame* drillDisplay(QWidget* page, const QString& prefix, QLabel** disp, QLabel** roman,
                                QLabel** chinese);

    QString m_section;
    lesson::DrillAnswers m_drillAnswers;
};
