#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "lesson/ui/BrowsePage.h"
#include "lesson/ui/MutedHint.h"

class AppContext;
class LessonAutoPlay;
class LessonRun;
class ModuleFrame;
class ModuleHost;
class QCheckBox;
class Settings;
class SoundPlay;
class QEvent;
class QModelIndex;
class QTableView;
class QWidget;

namespace lesson {

// How a browse page behaves once built: the record grid follows the run (a learner's
// move voices the row after the frame's delay, a second click on the same row at once),
// prior/next step while no automatic reading runs, "播 放" starts it and "停 止" ends it,
// a double-click on the display opens the full-screen view, which mirrors every move.
// The frame keeps its timers and its run; it lays the page out and says what a row shows.
class BrowseFlow : public QObject {
    Q_OBJECT
public:
    struct Page {
        BrowseControls controls;
        QTableView* grid = nullptr; // "DBGridEh1", its model over the run's table
        LessonRun* run = nullptr;
        std::vector<double> columnShares;
        // Off while automatic reading runs (the reading-settings bar and the like).
        std::vector<QWidget*> offWhilePlaying;
        const QCheckBox* muteBox = nullptr;                   // "关闭声音"
        std::function<QString()> lesson;                      // the text of "SelLessonLabel"
        std::function<std::pair<QString, QString>()> current; // text and translation of the current row
        std::function<bool()> loading;                        // a run is being built
        std::function<bool()> active;                         // the browse page shows
        std::function<void(int language)> speak;              // the current row now: 0 German, 1 Chinese
        std::function<void()> speakSoon;                      // the same after the frame's delay
        std::function<void()> cancelSpeak;                    // a delayed voicing is dropped
    };

    BrowseFlow(AppContext& ctx, ModuleHost& host, ModuleFrame& frame, Page page);
    ~BrowseFlow() override;

    // The chain "播 放" starts, a child of the frame: German, then Chinese, the pause,
    // the next row; it plays while the browse page shows and the frame is the current
    // module, and its end is a "停 止". The frame sets its counts and pause.
    LessonAutoPlay* makeAutoPlay(Settings& settings, SoundPlay& player, const QString& section,
                                 std::function<bool()> isCurrent);
    FullScreenSource* fullScreenSource();

    // The current row's texts and position (all cleared for an empty run).
    void showTexts();
    // Every move of the current row: the texts, the full-screen view, the grid, the
    // step buttons, and the row voiced after the delay unless reading runs.
    void showCurrent();
    // A run was just built and its first row is shown: the buttons as at rest, the row
    // selected, the focus in the grid (or the full-screen view mirrored, and with
    // retakeFullScreen shown again for this frame), the first row voiced after the delay.
    void showBuilt(bool retakeFullScreen);
    void setStepButtons();
    void selectCurrentRow();
    void layoutGrid();

    void play();
    // "停 止", and the end of the lesson's automatic reading.
    void stop();
    // A delayed voicing is dropped and automatic reading stopped.
    void halt();
    // Nothing of the old lesson may show or sound once another is picked.
    void stopForLessonChange();
    void openFullScreen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(bool forward);
    void focusGrid();
    void onRowChanged(int row);
    void onClicked(const QModelIndex& index);
    bool playing() const;
    bool fullScreenShowing() const;

    AppContext& m_ctx;
    ModuleHost& m_host;
    ModuleFrame& m_frame;
    Page m_page;
    std::unique_ptr<BrowseScreenSource> m_screen; // what the full-screen view reads and steers
    LessonAutoPlay* m_autoPlay = nullptr;
    MutedStartHint m_mutedHint;
    bool m_selecting = false; // a programmatic selection is not a learner's move
    int m_lastClickedRow = 0;
};

} // namespace lesson
