#pragma once
#include <QString>
#include <functional>

class QObject;

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QLabel;
class QSlider;
class QSpinBox;
class QWidget;

namespace lesson {

// The reading settings every reading module shows: "外语发音次数:" with its box
// ("sSpinEdit1"), "汉语发音次数:" ("sSpinEdit2"), the pause ("sSpinEdit3"), "汉语发音"
// ("sCheckBox1"), "随机顺序" ("sCheckBox2"), the module's own third switch, and the
// reading speed ("sTrackBar1", -50..50). The frame wires the controls to its settings.
struct ReadingBar {
    QLabel* germanCountCaption = nullptr; // "sLabel2" (the dictation pages rename it)
    QSpinBox* germanCount = nullptr;
    QSpinBox* chineseCount = nullptr;
    QSpinBox* pause = nullptr;
    QCheckBox* speakChinese = nullptr;
    QCheckBox* randomOrder = nullptr;
    QCheckBox* third = nullptr; // "关闭声音" or the module's own switch
    QSlider* speed = nullptr;
};

struct ReadingBarSpec {
    int maxCount = 99;
    int maxPause = 9;
    QString pauseCaption = QStringLiteral("间隔秒:");
    const char* thirdName = "sCheckBox3";
    QString thirdCaption = QStringLiteral("关闭声音");
};

// The counts and switches in one row (first memorisation, sentence reading); the
// speed slider is made too and left for the caller to place.
ReadingBar MakeReadingRow(QWidget* parent, QBoxLayout* row, const ReadingBarSpec& spec);

// The counts as a caption/box grid of three rows (the listening tools' option column);
// the switches and the slider are made and left for the caller to place.
ReadingBar MakeReadingGrid(QWidget* parent, QGridLayout* grid, const ReadingBarSpec& spec);

// The reading-speed slider: -50..50, 90 pixels wide in a bar.
QSlider* MakeSpeedSlider(QWidget* parent);

// Every move of the slider reaches `live` at once; `store` gets the value when a drag
// ends (or at once for keys and clicks), so a drag does not rewrite the settings file
// at every step.
void WireSpeedSlider(QSlider* slider, QObject* context, std::function<void(int)> live,
                     std::function<void(int)> store);

} // namespace lesson
