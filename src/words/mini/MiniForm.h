#pragma once
#include <QPoint>
#include <memory>

#include "app/ModuleFrame.h"

class LessonAutoPlay;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class WordRun;

namespace miniword {
class MiniWordSettings;
} // namespace miniword

// "迷你单词": a small borderless strip at the top of the screen, always on top,
// that plays the words of one lesson over and over (WordMiniTemp) while the
// learner works in other programs. Everything is reached through its menu.
// A window of its own: the shell hides the main window while it shows.
class TMiniForm : public ModuleFrame {
    Q_OBJECT
public:
    TMiniForm(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent = nullptr);
    ~TMiniForm() override;

    // Showing: read the lesson and settings, play the lesson at once.
    void startModule() override;
    void closeDown() override;

    bool keepsWordPosition() const override { return true; }
    CataloguePick wordPosition() const override;
    void wordLessonPicked(const CataloguePick& pick) override;

    QMenu* windowMenu() const { return m_menu; }
    WordRun& run() const { return *m_run; }
    bool muted() const { return m_muted; }
    // Tests: every interval times scale (a JGTime second is 1000 * scale ms).
    void setTimeScale(double scale);

signals:
    void voiced(int language, const QString& danCi);
    void runShown();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* buildMenu();
    QTimer* makeTimer(const char* name, int ms);
    void readSettings();
    void buildRun(); // Timer1
    void display();
    void speak(int language);
    void updateMenu(); // MiniForm_PopupMenu opens
    void popupMenu(const QPoint& globalPos);
    void hangLessonMenu(bool on);
    void showHint();
    void playLesson(); // the auto-play flag set, a fresh run that plays
    void onAutoPlay();
    void onStopPlay();
    void onRandomOrder();
    void shutDown();
    void applicationStateChanged(Qt::ApplicationState state);

    std::unique_ptr<miniword::MiniWordSettings> m_settings;
    LessonPosition m_position;
    std::unique_ptr<WordRun> m_run;
    LessonAutoPlay* m_autoPlay = nullptr;
    double m_timeScale = 1.0;
    bool m_randomOrder = true;
    bool m_muted = false;
    bool m_shown = false;
    QPoint m_dragOffset;
    bool m_dragging = false;

    // Controls by role; the comments give their object names, which stay as they are.
    QWidget* m_panel = nullptr;       // MinisPanel, the word and its meaning
    QLabel* m_wordLabel = nullptr;    // LearnDisp_Label
    QLabel* m_meaningLabel = nullptr; // ChineseDisp_Label
    QLabel* m_grip = nullptr;         // sPanel2, the "+" the strip is dragged by
    QMenu* m_menu = nullptr;          // MiniForm_PopupMenu
    QAction* m_autoPlayAction = nullptr;
    QAction* m_stopAction = nullptr;
    QAction* m_lessonAnchor = nullptr; // the separator the lesson menu goes before
    QAction* m_randomAction = nullptr;
    QAction* m_chineseAction = nullptr;
    QAction* m_muteAction = nullptr;
    QAction* m_moreTimes = nullptr;
    QAction* m_fewerTimes = nullptr;
    QAction* m_timesAction = nullptr; // M_Timers, the counts shown
    QAction* m_longerPause = nullptr;
    QAction* m_shorterPause = nullptr;
    QAction* m_pauseAction = nullptr; // M_JGTimer, the pause shown
    QAction* m_backAction = nullptr;
    QTimer* m_loadTimer = nullptr; // Timer1
    QTimer* m_hintTimer = nullptr; // Timer_Hint
};
