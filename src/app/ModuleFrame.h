#pragma once
#include <QFrame>
#include <QMessageBox>
#include <QString>

#include "app/ModuleHost.h"
#include "lesson/LessonPosition.h"

class AppContext;
class FullScreenSource;
class QKeyEvent;
class Services;

// The current word row of a word module, for the save-word menu (plain text, deciphered).
struct WordRowText {
    QString danCi, yinBiao, ciXing, ciYi;
    QByteArray soundVk, soundChi; // the row's recordings, saved with the word
};

// What the shell requires of every module. A module is created by the factory of
// its descriptor with the run's context and the host; it asks the shell for
// everything else through the host, and connects to the player's and recorder's
// signals (services().player(), services().recorder()) itself. Controls carry
// their Qt object names (sBitBtn1, sCheckBox3, ...) so tests can find them.
class ModuleFrame : public QFrame {
    Q_OBJECT
public:
    // module: the descriptor the frame was made from (its factory hands it over); the
    // frame takes its code and name from it, and the name as its object name.
    ModuleFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent = nullptr);
    ~ModuleFrame() override = default;

    QString moduleName() const { return m_name; } // "WordFrame01"
    int moduleCode() const { return m_code; }     // 1..15
    // Called once after the module is placed and shown (a separate window: each
    // time it is shown).
    virtual void startModule() = 0;
    // The host's close-down step, before destruction (also at exit).
    virtual void closeDown() {}
    // Automatic reading ends through the module's own "停 止" path, with every sound it
    // has pending (pause and voicing timers): the shell calls it before a module of a
    // separate window shows, which takes the voice over.
    virtual void stopAutoPlay() {}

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

    // A colour scheme was applied; re-colour what does not follow the skin by itself.
    virtual void onSkinChanged(int /*scheme*/) {}

    // The full-screen view mirrors and steers a module that returns one (and whose
    // descriptor allows it).
    virtual FullScreenSource* fullScreenSource() { return nullptr; }

    // Keys the main window sees first (key preview); true when the module used the key.
    virtual bool handleMainWindowKey(QKeyEvent*) { return false; }

protected:
    AppContext& ctx() const { return m_ctx; }
    ModuleHost& host() const { return m_host; }
    Services& services() const;
    // This module is the one the run's module code names (events of the shared
    // player and recorder are for it).
    bool isCurrentModule() const;

private:
    AppContext& m_ctx;
    ModuleHost& m_host;
    int m_code;
    QString m_name;
};

// What the full-screen window reads of and does through a module.
class FullScreenSource {
public:
    virtual ~FullScreenSource() = default;
    virtual QString lessonText() const = 0;  // SelLessonLabel
    virtual QString displayText() const = 0; // LL_DispLabel
    virtual QString meaningText() const = 0; // LL_ChineseLabel
    virtual int recNo() const = 0;           // current working-table row, 1-based (0 when empty)
    virtual int recordCount() const = 0;
    virtual void speakCurrent() = 0; // German, with the module's mute box and speed bar
    virtual void clickPlay() = 0;    // "播 放"
    virtual void clickStop() = 0;    // "停 止"
    virtual void clickPrior() = 0;   // "上一个"
    virtual void clickNext() = 0;    // "下一个"
    virtual void goFirst() = 0;      // to the first row; the module's display follows
};

// The full-screen window as modules see it (ModuleHost::fullScreen()).
class FullScreenView {
public:
    virtual ~FullScreenView() = default;
    virtual bool isShowing() const = 0;
    // "全屏" or a double-click on the display; nothing for a module whose descriptor
    // does not allow the full-screen view.
    virtual void showFor(ModuleFrame& module) = 0;
    // Called by the module on every row change while the window shows.
    virtual void mirror(const QString& display, const QString& meaning, int recNo, int count) = 0;
    // Through "停止播放": a lesson pick while the window shows stops auto-play this way.
    virtual void stopPlayback() = 0;
    virtual void autoPlayChanged(bool running) = 0; // keeps the two menu items right
};
