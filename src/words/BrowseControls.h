#pragma once
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace words {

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
// The record grid under or beside the panel: whole rows, one at a time, read-only,
// record numbers in a narrow left column.
void SetUpRecordGrid(QTableView* grid);

} // namespace words
