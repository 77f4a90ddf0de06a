#pragma once
#include <memory>

#include "app/ModuleFrame.h"
#include "lesson/LessonPosition.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;
class QSpinBox;
class LessonRun;
class QTimer;
class WorkTable;

namespace lesson {
class ClickLabel;
}

namespace sentences {

// What the repeater and MP3 making share: the content kind (words or texts) with a
// lesson path each, the option column, the working table WordTextTemp rebuilt by
// Timer1 from the chosen lesson, the lesson hint and the three display labels.
class ListenFrameBase : public ModuleFrame {
    Q_OBJECT
public:
    ~ListenFrameBase() override;

    bool keepsWordPosition() const override { return true; }
    bool keepsSentencePosition() const override { return true; }
    CataloguePick wordPosition() const override;
    CataloguePick sentencePosition() const override;
    void wordLessonPicked(const CataloguePick& pick) override;
    void sentenceLessonPicked(const CataloguePick& pick) override;

    WorkTable* workTable() const;
    bool words() const { return m_contentKind == 0; }
    // Tests: every timer interval times `scale`.
    void setTimeScale(double scale) { m_timeScale = scale > 0 ? scale : 1.0; }

signals:
    // The working table was rebuilt and its first row shown.
    void rebuilt();

protected:
    ListenFrameBase(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent,
                    const QString& section);

    // The option column; sCheckBox3 carries `check3Caption`.
    QWidget* buildOptionColumn(const QString& check3Caption);
    // Open, the shared steps: lesson keys, content kind, random order, speed bar, labels.
    void readCommonSettings();
    void startTimers(); // Timer1, and Timer_Hint while the start-up hint countdown runs

    // The rebuild's end (the table is filled, positioned on row 1, the loading flag set).
    virtual void afterRebuild() = 0;
    // "单词" / "课文" chosen (not loading), before the rebuild.
    virtual void contentKindChosen(bool words) { Q_UNUSED(words); }

    void showRow(); // the current row in the three labels
    LessonRun& run() const { return *m_run; }
    // The current row's German recording and text (empty without a row).
    QByteArray currentGermanSound() const;
    QString currentGermanText() const;
    void clearDisplay(); // the three labels
    void setDisplayFonts();
    void restartLoadTimer();
    int scaled(int ms) const;
    QTimer* makeTimer(const char* name, int ms, bool singleShot = true);
    QString section() const { return m_section; }
    LessonPosition& currentPosition() { return words() ? m_wordPos : m_sentPos; }

    void resizeEvent(QResizeEvent* e) override;

    bool m_loading = false;
    int m_contentKind = 0; // DefLearn: 0 words, 1 texts

    // option column
    QRadioButton* m_wordsRadio = nullptr;        // sRadioButton1 "单词"
    QRadioButton* m_textsRadio = nullptr;        // sRadioButton2 "课文"
    lesson::ClickLabel* m_lessonLabel = nullptr; // SelLessonLabel
    QSlider* m_speedBar = nullptr;               // sTrackBar1
    QCheckBox* m_randomBox = nullptr;            // sCheckBox2 "随机顺序"
    QLabel* m_germanCountCaption = nullptr;
    QSpinBox* m_germanCount = nullptr;      // sSpinEdit1
    QSpinBox* m_chineseCount = nullptr;     // sSpinEdit2
    QSpinBox* m_pauseSeconds = nullptr;     // sSpinEdit3
    QCheckBox* m_chineseBox = nullptr;      // sCheckBox1 "汉语发音"
    QCheckBox* m_muteOrLyricsBox = nullptr; // sCheckBox3: "关闭声音" (repeater) / "输出歌词" (MP3 making)

    // display (MP3 making shows the lesson and the position in the first two while it works)
    QLabel* m_germanLine = nullptr;        // FD_DispLabel / DispLabel
    QLabel* m_transcriptionLine = nullptr; // FD_RomanLabel / RomanLabel
    QLabel* m_meaningLine = nullptr;       // FD_ChineseLabel / ChineseLabel

    QTimer* m_loadTimer = nullptr; // Timer1
    QTimer* m_hintTimer = nullptr; // Timer_Hint

private:
    void rebuild();
    void showHint();
    void onContentKind(bool words);
    void onRandom(bool on);
    void lessonPicked(LessonPosition& pos, bool words, const CataloguePick& pick);
    void showLessonName();

    QString m_section;
    LessonPosition m_wordPos, m_sentPos;
    std::unique_ptr<LessonRun> m_run; // WordTextTemp with the columns of the kind shown
    double m_timeScale = 1.0;
};

} // namespace sentences
