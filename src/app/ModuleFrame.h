#pragma once
#include <QFrame>
#include <QSize>
#include <QString>

class AppContext;
class FullScreenSource;
class QKeyEvent;

// A position in a catalogue: book, unit and lesson, with their 0-based menu indices.
struct CataloguePick {
    QString book, unit, lesson;
    int bookIdx = -1, unitIdx = -1, lessonIdx = -1;
};

// The current word row of a word module, for the save-word menu (plain text, deciphered).
struct WordRowText {
    QString danCi, yinBiao, ciXing, ciYi;
};

// What the host (main window) requires of every module shown in the work area.
// Controls carry their Qt object names (sBitBtn1, sCheckBox3, ...) so that the
// host, the full-screen window and the tests can find them.
class ModuleFrame : public QFrame {
    Q_OBJECT
public:
    explicit ModuleFrame(AppContext& ctx, QWidget* parent = nullptr) : QFrame(parent), m_ctx(ctx) {}
    ~ModuleFrame() override = default;

    virtual QString moduleName() const = 0; // "WordFrame01"
    virtual int moduleCode() const = 0;     // 1..15
    virtual void startModule() = 0;         // called once after it is placed and shown
    virtual void closeDown() {}             // the host's close-down step, before destruction

    // A fixed size the host centres when the work area is large enough (VoiceFrame2/3).
    virtual QSize fixedModuleSize() const { return {}; }

    // Catalogue: the module's own position, read for check marks and written on a pick.
    virtual bool keepsWordPosition() const { return false; }
    virtual bool keepsSentencePosition() const { return false; }
    virtual CataloguePick wordPosition() const { return {}; }
    virtual CataloguePick sentencePosition() const { return {}; }
    // The module's reaction to a lesson pick (remember, write its keys, stop
    // auto-play, start its load timer). The host switches the book database after it.
    virtual void wordLessonPicked(const CataloguePick&) {}
    virtual void sentenceLessonPicked(const CataloguePick&) {}
    // Save-word menu: the current word, false when there is none.
    virtual bool currentWordRow(WordRowText&) const { return false; }

    // Events of the shared player and recorder, forwarded by the start-up window.
    virtual void onPlaybackDone(int /*slot*/) {}
    virtual void onRecordingDuration(int /*ms*/) {}
    virtual void onRecordingFinished(int /*result*/) {}
    virtual void onWaveAnalysisStop(int /*slot*/, int /*peaks*/, int /*peakMs*/) {}
    virtual void onRecorderPlaybackDone() {}
    // A colour scheme was applied (Part of the skin change); re-colour what does not follow by itself.
    virtual void onSkinChanged(int /*scheme*/) {}

    // The full-screen window mirrors and steers modules that return one (codes 4 and 7).
    virtual FullScreenSource* fullScreenSource() { return nullptr; }

    // Keys the main window sees first (key preview); true when the module used the key.
    virtual bool handleMainWindowKey(QKeyEvent*) { return false; }

protected:
    AppContext& ctx() const { return m_ctx; }

private:
    AppContext& m_ctx;
};

// What the full-screen window reads of and does through a module.
class FullScreenSource {
public:
    virtual ~FullScreenSource() = default;
    virtual QString lessonText() const = 0;   // SelLessonLabel
    virtual QString displayText() const = 0;  // LL_DispLabel
    virtual QString meaningText() const = 0;  // LL_ChineseLabel
    virtual int recNo() const = 0;            // current working-table row, 1-based (0 when empty)
    virtual int recordCount() const = 0;
    virtual void speakCurrent() = 0;          // German, with the module's mute box and speed bar
    virtual void clickPlay() = 0;             // "播 放"
    virtual void clickStop() = 0;             // "停 止"
    virtual void clickPrior() = 0;            // "上一个"
    virtual void clickNext() = 0;             // "下一个"
    virtual void goFirst() = 0;               // to the first row; the module's display follows
};

// The full-screen window as modules see it (created once by main, in AppContext).
class FullScreenView {
public:
    virtual ~FullScreenView() = default;
    virtual bool isShowing() const = 0;
    virtual void showFor(ModuleFrame* module) = 0;   // "全屏" or a double-click on the display
    // Called by the module on every row change while the window shows.
    virtual void mirror(const QString& display, const QString& meaning, int recNo, int count) = 0;
    // Through "停止播放": a lesson pick while the window shows stops auto-play this way.
    virtual void stopPlayback() = 0;
    virtual void autoPlayChanged(bool running) = 0;  // keeps the two menu items right
};
