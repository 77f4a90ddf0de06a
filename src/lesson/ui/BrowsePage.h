#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "app/ModuleFrame.h"

class QAbstractItemModel;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class QVBoxLayout;
class QWidget;
class LessonRun;

namespace lesson {

class ClickLabel;

// What the browse pages of first memorisation and sentence reading share: the white
// display panel with the large text over its translation and the position line, the
// play/pause/stop/prior/next buttons and "全屏". Every double-click target says so in
// its tooltip. The caller sets the fonts, lays the buttons out and connects them.
struct BrowseControls {
    QFrame* panel = nullptr;
    QVBoxLayout* panelLayout = nullptr; // stretch, text, translation, stretch, position
    ClickLabel* text = nullptr;         // "LL_DispLabel"
    ClickLabel* translation = nullptr;  // "LL_ChineseLabel"
    QLabel* position = nullptr;         // "LL_JSPanel"
    QPushButton* play = nullptr;        // "sBitBtn1"
    QPushButton* pause = nullptr;       // "sBitBtn2", hidden
    QPushButton* stop = nullptr;        // "sBitBtn3", disabled until a run plays
    QPushButton* prior = nullptr;       // "sBitBtn4", disabled until a run plays
    QPushButton* next = nullptr;        // "sBitBtn5", disabled until a run plays
    QToolButton* fullScreen = nullptr;  // "sSpeedButton5"
};

BrowseControls MakeBrowseControls(QWidget* page);
// A browse page button: Chinese caption, 32 pixels high.
QPushButton* BrowseButton(QWidget* parent, const char* objectName, const QString& text);
// The record grid "DBGridEh1" over model, under or beside the panel: whole rows, one
// at a time, read-only, record numbers in a narrow left column.
QTableView* MakeRecordGrid(QWidget* page, QAbstractItemModel* model);
// Column widths as shares of the grid's width less its record-number column and
// scroll bar (57 pixels); nothing while the grid is narrower than that.
void SpreadRecordColumns(QTableView* grid, const std::vector<double>& shares);
// Selects and shows the grid row of a 1-based record number (nothing when out of range).
void SelectRecord(QTableView* grid, int recNo);

// What the full-screen view reads of a browse page and does through it: the texts of
// its labels, the rows of its run, its buttons clicked only while enabled.
class BrowseScreenSource : public FullScreenSource {
public:
    struct Page {
        BrowseControls controls;
        std::function<QString()> lesson;   // the text of "SelLessonLabel"
        std::function<LessonRun&()> run;   // the page's run over its working table
        std::function<void()> speak;       // German of the current row
        std::function<void()> showCurrent; // the page's display after a move
    };
    explicit BrowseScreenSource(Page page) : m_page(std::move(page)) {}

    // Sends the page's current row to the view while it shows.
    void mirrorTo(FullScreenView& view) const;

    QString lessonText() const override;
    QString displayText() const override;
    QString meaningText() const override;
    int recNo() const override;
    int recordCount() const override;
    void speakCurrent() override { m_page.speak(); }
    void clickPlay() override;
    void clickStop() override;
    void clickPrior() override;
    void clickNext() override;
    void goFirst() override;

private:
    Page m_page;
};

} // namespace lesson
