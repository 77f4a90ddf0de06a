#pragma once
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class AppContext;
class ModuleFrame;
class ModuleHost;
class QWidget;

// The catalogue menus of the shell. SeparateWord is the word catalogue of a module in a
// window of its own: its check marks and picks are that module's, while the work area's
// module, alive behind it, keeps Word.
enum class LessonMenu { Word, Sentence, SeparateWord };

// How a module is shown: in the main window's work area (one at a time), or as a
// long-lived window of its own that hides the main window while it shows.
enum class ModulePlacement { WorkArea, SeparateWindow };

// A module's tool on the command line, run without a window (`vokabro --export-mp3 BOOK ...`).
// The command-line parser lists it in the usage and hands it the whole argument list.
struct ModuleCommand {
    QString option;    // "--export-mp3": its presence selects the tool
    QString arguments; // "书名 [--lesson 课程名] [--out 文件夹]": shown after the option in the usage
    QString description; // one line for the usage, in Chinese
    // Runs with a QCoreApplication in place, on the program's arguments; the exit code.
    std::function<int(const QStringList& args)> run;
};

// Everything the shell knows about a module. The navigation bar, the home page,
// the catalogue jobs, the save-word menu, the full-screen view and the layout
// rules read these fields and nothing else; a module registers one descriptor
// with its factory (see docs/architecture.md).
struct ModuleDescriptor {
    // Gets the descriptor it belongs to: the frame's code and name come from there.
    using Factory = std::function<ModuleFrame*(const ModuleDescriptor& module, AppContext& ctx,
                                               ModuleHost& host, QWidget* parent)>;

    int code = 0;              // 1..16: the run-wide module code names it
    QString name;              // "WordFrame01": also the frame's object name
    int group = -1;            // navigation group 0..5
    int position = 0;          // 1-based button in the group
    QString caption;           // "单词初记": the navigation button (and home-page button)
    QString glyph;             // the character on its button images (default: the caption's first)
    bool hiddenButton = false; // its navigation button is created hidden ("语法学习")
    int homeSlot = 0;          // 1..5: Main_SpeedButton_0N on the home page opens it; 0 none

    // Catalogue jobs started when it opens (their menus rebuilt with its check marks).
    bool wordMenu = false; // a separate window gets a word menu of its own (wordLessonMenu())
    bool sentenceMenu = false;
    bool saveWord =
        false; // builds the save-word menu when it opens; a save-word pick stores its current word
    bool fullScreen = false; // the full-screen view mirrors and steers it
    QSize fixedSize;         // centred at this size when the work area is large enough; invalid: fills it
    ModulePlacement placement = ModulePlacement::WorkArea;

    // A short note after its caption on the home page and its navigation button ("12": cards
    // due), asked each time the home page shows or its button's panel opens; null or empty:
    // the caption alone.
    std::function<QString(AppContext& ctx)> buttonNote;
    // Hands the module a call for whenever its note may read otherwise; the shell then asks
    // the note of its navigation button again. Null: asked again only when a panel opens,
    // a module closes or the home page shows.
    std::function<void(AppContext& ctx, std::function<void()> changed)> watchNote;

    Factory factory;                 // null: not built yet, its buttons are shown disabled
    QVector<ModuleCommand> commands; // its command-line tools, if any

    bool available() const { return bool(factory); }
    LessonMenu wordLessonMenu() const {
        return placement == ModulePlacement::SeparateWindow ? LessonMenu::SeparateWord : LessonMenu::Word;
    }
    QString buttonGlyph() const { return glyph.isEmpty() ? caption.left(1) : glyph; }
};

// The factory of a frame built as Frame(module, ctx, host, parent), the usual constructor.
template <class Frame> ModuleDescriptor::Factory FrameFactory() {
    return [](const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
              QWidget* parent) -> ModuleFrame* { return new Frame(module, ctx, host, parent); };
}
