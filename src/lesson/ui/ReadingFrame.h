#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "app/ModuleFrame.h"
#include "lesson/LessonPosition.h"

class LessonRun;
class QAbstractItemModel;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTimer;
class QWidget;

namespace lesson {

class BrowseFlow;
class ClickLabel;
struct BrowseControls;
struct ReadingBar;

// What the frames that read a lesson aloud share (first memorisation and the word
// drills, sentence reading): the remembered lesson of their section, the reading-
// settings bar's controls, the lesson link with the module's position beside it, the
// page stack, single-shot timers whose intervals tests shorten, and the balloon that
// points a newcomer at the lesson link.
class ReadingFrame : public ModuleFrame {
    Q_OBJECT
public:
    ~ReadingFrame() override;

    int currentPage() const;

signals:
    // Every voicing of the module (language 0 German, 1 Chinese) with the text voiced.
    void voiced(int language, const QString& text);
    // A run was built (or restored) and is shown.
    void runShown();
    // A prompt sound ("ok.wav" / "no.wav") was asked for (played when Sound_TS is on).
    void promptPlayed(const QString& fileName);

protected:
    ReadingFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent,
                 const QString& section, CatalogueKind kind);

    QTimer* makeTimer(const char* name, int ms);
    int scaled(int ms) const;
    // Starts t after ms, scaled.
    void restart(QTimer* t, int ms);
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons b,
                                    const QString& title = QStringLiteral("提示"));

    // The bar's controls become the frame's; every move of the speed slider is the
    // run's reading speed at once and is stored when a drag ends (neither while loading).
    void adoptReadingBar(const ReadingBar& bar);
    // "汉语发音" and the third switch ("关闭声音") stored as shown, unless loading.
    void storeSpeakChinese();
    void storeMute();
    // The typing modes read nothing by themselves: Chinese off and the sound on, stored
    // as the learner's change would be, both switches disabled, the order still free.
    void quietReadingSwitches();
    // "学习课程:" with the lesson link "SelLessonLabel" (stretched; a click opens the
    // catalogue menu of the frame's kind) and "当前位置:" with "LearnPositionLabel".
    void addLessonRow(QBoxLayout* row, QWidget* parent);
    // The flow of the browse page at index browsePage: the grid shows the run through
    // model (its columns spread by shares), `current` gives a row's text and translation,
    // offWhilePlaying is disabled during automatic reading, speakTimer voices a row
    // 500 ms after a move and `speak` at once.
    BrowseFlow* makeBrowseFlow(const BrowseControls& controls, QTableView* grid, LessonRun& run,
                               std::vector<double> shares, std::vector<QWidget*> offWhilePlaying,
                               std::function<std::pair<QString, QString>()> current, int browsePage,
                               QTimer* speakTimer, std::function<void(int language)> speak);
    // The remembered book is made the open one; a book that cannot be opened is said.
    void switchBook();
    // The balloon at the lesson link two seconds after opening, while hints are on.
    void startHintTimer();
    virtual bool hintBlocked() const { return false; }
    void showHint();

    LessonPosition m_position; // BookName ... LessonIdx of the section
    double m_timeScale = 1.0;
    bool m_loading = false;
    bool m_moving = false;
    bool m_started = false;
    bool m_randomOrder = true;
    int m_mode = 0;

    // the reading-settings bar
    QLabel* m_germanCountCaption = nullptr; // sLabel2
    QSpinBox* m_germanCountBox = nullptr;   // sSpinEdit1
    QSpinBox* m_chineseCountBox = nullptr;  // sSpinEdit2
    QSpinBox* m_pauseBox = nullptr;         // sSpinEdit3
    QCheckBox* m_speakChineseBox = nullptr; // sCheckBox1 "汉语发音"
    QCheckBox* m_randomOrderBox = nullptr;  // sCheckBox2 "随机顺序"
    QCheckBox* m_muteBox = nullptr;         // the third switch: "关闭声音" or the module's own
    QSlider* m_speedBar = nullptr;          // sTrackBar1
    ClickLabel* m_lessonLabel = nullptr;    // SelLessonLabel
    QLabel* m_modeLabel = nullptr;          // LearnPositionLabel
    QStackedWidget* m_pages = nullptr;      // sPageControl1
    QTimer* m_hintTimer = nullptr;          // Timer_Hint
};

} // namespace lesson
