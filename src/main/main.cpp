// Vokabro entry: fills the module table, then runs the shell.
#include "app/DesktopSession.h"
#include "app/ModuleRegistry.h"
#include "app/Startup.h"
#include "modules/ModuleTable.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication::setApplicationName(QStringLiteral("Vokabro"));
    bool handled = false;
    const int toolResult = RunModuleCommand(argc, argv, &handled);
    if (handled)
        return toolResult;
    QApplication app(argc, argv);
    DesktopSession session(app.arguments(), QCoreApplication::applicationDirPath());
    if (!session.begin())
        return session.exitCode();
    ModuleRegistry modules;
    RegisterModules(modules);
    return RunVokabro(app, ParseStartOptions(app.arguments()), modules);
}
