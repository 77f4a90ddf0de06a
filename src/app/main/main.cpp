// Vokabro entry: registers the module frames this build links, then runs the shell.
#include "app/DesktopSession.h"
#include "app/ModuleRegistry.h"
#include "app/Startup.h"

#include <QApplication>

#if __has_include("words/WordFrame01.h")
#include "words/WordFrame01.h"
#define VK_HAVE_WORDFRAME01 1
#endif
#if __has_include("words/WordFrame02.h")
#include "words/WordFrame02.h"
#define VK_HAVE_WORDFRAME02 1
#endif

// Only the frames whose headers were found at build time are registered, each with a lambda that
// builds the frame when it is called.
static void registerModules() {
    // With neither header present nothing below uses r, hence maybe_unused.
    [[maybe_unused]] ModuleRegistry& r = ModuleRegistry::instance();
#ifdef VK_HAVE_WORDFRAME01
    r.registerModule(
        4, [](AppContext& ctx, QWidget* parent) -> ModuleFrame* { return new TWordFrame01(ctx, parent); });
#endif
#ifdef VK_HAVE_WORDFRAME02
    r.registerModule(
        5, [](AppContext& ctx, QWidget* parent) -> ModuleFrame* { return new TWordFrame02(ctx, parent); });
#endif
}

int main(int argc, char** argv) {
    QApplication::setApplicationName(QStringLiteral("Vokabro"));
    QApplication app(argc, argv);
    DesktopSession session(app.arguments(), QCoreApplication::applicationDirPath());
    // If begin() returns false the process ends here with the session's exit code, before modules
    // are registered or a shell is started.
    if (!session.begin())
        return session.exitCode();
    registerModules();
    return RunVokabro(app, ParseStartOptions(app.arguments()));
}
