#pragma once
#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <memory>
#include <random>

#include "app/ModuleFrame.h"
#include "lesson/LessonPosition.h"

class QCheckBox;
class QHBoxLayout;
class QProgressBar;
class QSlider;
class QTimer;
class QVBoxLayout;
class WordRun;

namespace lesson {
class ClickLabel;
}

namespace games {

class GameCountdown;

// What the two word games share: the top panel (the four option boxes, the
// reading speed, the lesson label and the time gauge), the remembered lesson of
// the game's section, the load, countdown and hint timers, prompt sounds and the
// voicing of words.
class GameFrameBase : public ModuleFrame {
    Q_OBJECT
public:
    ~GameFrameBase() override;

    bool keepsWordPosition() const override { return true; }
    CataloguePick wordPosition() const override { return m_position.pick(); }
    void wordLessonPicked(const CataloguePick& pick) override;
    void startModule() override;
    void closeDown() override;

    // Tests: a fixed random draw, and every interval shortened by the scale.
    void setSeed(unsigned seed) { m_rng.seed(seed); }
    void setTimeScale(double scale) { m_timeScale = scale > 0 ? scale : 1.0; }
    GameCountdown& countdown() const { return *m_countdown; }

signals:
    // Every prompt sound asked for (played only where its option allows and the file exists).
    void promptPlayed(const QString& fileName);
    // A word voiced (with "朗读发音" on).
    void voiced(const QString& word);
    // A board was dealt and shown, or a load was refused (no board).
    void boardDealt();
    void loadRefused();

protected:
    GameFrameBase(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent,
                  const QString& section);

    // The top panel sPanel1 over the play panel sPanel2 (returned, for the board).
    QWidget* buildPanels();
    QTimer* makeTimer(const char* name, int ms);
    void restart(QTimer* t);

    int readGameTime() const;
    // Gauge range 0..game time, at the game time.
    void resetGauge();
    QMessageBox::StandardButton tell(QMessageBox::Icon icon, const QString& text, const QString& title);
    // The prompt sound on its slot; `optional` ones only while "声音提示" is on.
    void playPrompt(const QString& fileName, int slot, bool optional);
    // Voices the recording when "朗读发音" is on.
    void speak(const QString& word, const QByteArray& sound);
    // The remembered book is the open word book (switched to it when not). A book that
    // is gone was said when it was picked or the game opened: the load then stops quietly.
    bool bookReady();
    // Fills the run from the book; 0 (and said) when the book cannot be read.
    int fillRun(WordRun& run, bool random);

    virtual void initialiseGame() = 0; // after the common settings are read
    virtual void loadLesson() = 0;     // Timer1
    virtual void iconsToggled(bool shown) = 0;
    virtual void unlimitedTicked() {}
    virtual void timeUp() = 0;

    std::mt19937 m_rng{std::random_device{}()};
    double m_timeScale = 1.0;
    LessonPosition m_position;
    bool m_initialising = false;

    QCheckBox* m_speakBox = nullptr;
    QCheckBox* m_promptBox = nullptr;
    QCheckBox* m_iconBox = nullptr;
    QCheckBox* m_unlimitedBox = nullptr;
    QSlider* m_speedBar = nullptr;
    lesson::ClickLabel* m_lessonLabel = nullptr;
    QProgressBar* m_timeGauge = nullptr;
    QWidget* m_playPanel = nullptr;
    QTimer* m_loadTimer = nullptr;
    QTimer* m_hintTimer = nullptr;
    GameCountdown* m_countdown = nullptr;

private:
    void switchBook();
    void showHint();
    void optionClicked(QCheckBox* box, const QString& key);
    void onUnlimitedClicked(bool on);

    QString m_section;
};

} // namespace games
