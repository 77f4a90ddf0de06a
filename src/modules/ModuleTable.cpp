/*
 * Holds the list of modules and the two ways into the program that use it. main() calls
 * RunCommandLine() first and goes on to RunDesktopProgram() only if the command line was not
 * answered. Each of them fills a registry of its own through RegisterModules(), so both work from
 * the same list and a module added there is known to both.
 */
#include "modules/ModuleTable.h"

#include "app/CommandLine.h"
#include "app/DesktopSession.h"
#include "app/ModuleRegistry.h"
#include "app/Startup.h"
#include "games/GameModules.h"
#include "pronunciation/PronunciationModules.h"
#include "review/ReviewModule.h"
#include "sentences/ListenModules.h"
#include "sentences/SentenceModules.h"
#include "translate/ReadTranModule.h"
#include "userlib/UserLibModules.h"
#include "words/WordModules.h"
#include "words/mini/MiniWordModule.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

// A module not built yet: its place on the navigation bar (and the home page) and
// what the shell is to do for it; it gets its factory with its own folder.
struct Plan {
    int code;
    const char* name;
    int group, position;
    const char* caption;
    const char* glyph;
    int homeSlot = 0;
    bool hidden = false;
    bool wordMenu = false, sentenceMenu = false, fullScreen = false;
    QSize fixedSize = {};
    ModulePlacement placement = ModulePlacement::WorkArea;
};

[[maybe_unused]] ModuleDescriptor Planned(const Plan& p) {
    ModuleDescriptor d;
    d.code = p.code;
    d.name = QString::fromLatin1(p.name);
    d.group = p.group;
    d.position = p.position;
    d.caption = QString::fromUtf8(p.caption);
    d.glyph = QString::fromUtf8(p.glyph);
    d.homeSlot = p.homeSlot;
    d.hiddenButton = p.hidden;
    d.wordMenu = p.wordMenu;
    d.sentenceMenu = p.sentenceMenu;
    d.fullScreen = p.fullScreen;
    d.fixedSize = p.fixedSize;
    d.placement = p.placement;
    return d;
}

} // namespace

// The first call comes before main() has made the QApplication, so building a descriptor must not
// create widgets or pixmaps.
void RegisterModules(ModuleRegistry& r) {
    // clang-format off
    r.add(pronunciation::SpeechSoundModule());
    r.add(pronunciation::AlphabetModule());
    r.add(pronunciation::SymbolModule());
    r.add(words::FirstMemoryModule());
    r.add(words::ReviewModule());
    r.add(miniword::MiniWordModule());
    r.add(sentences::SentenceReadingModule());
    r.add(review::DailyReviewDescriptor());
    r.add(sentences::RepeaterModule());
    r.add(sentences::VoiceOutModule());
    r.add(translate::ReadTranModule());
    r.add(pronunciation::GrammarModule());
    r.add(games::PuzzleModule());
    r.add(games::MatchingModule());
    // Unlike the calls above, this one receives the registry itself and does its own adding.
    userlib::Register(r);
    // clang-format on
}

int RunCommandLine(int argc, char** argv, bool* handled) {
    TraceStartup("command line");
    ModuleRegistry modules;
    // The table has to be filled before the arguments are answered, since a module's tool can be
    // what they ask for.
    RegisterModules(modules);
    int exitCode = 0;
    *handled = AnswerCommandLine(argc, argv, modules, &exitCode);
    // Still 0 if nothing was answered; main() then ignores it and starts the desktop program.
    return exitCode;
}

int RunDesktopProgram(QApplication& app) {
    TraceStartup("application made");
    // The session is a local object, so it lasts until RunVokabro() returns. The registry is made
    // after it and therefore destroyed before it.
    DesktopSession session(app.arguments(), QCoreApplication::applicationDirPath());
    // A session that does not begin ends the run here with its own exit code, before the modules
    // are registered.
    if (!session.begin())
        return session.exitCode();
    TraceStartup("session begun");
    ModuleRegistry modules;
    RegisterModules(modules);
    return RunVokabro(app, ParseStartOptions(app.arguments()), modules);
}
