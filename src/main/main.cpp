// Vokabro entry: the command line first (help, version, a module's tool), then the shell.
#include "app/FontWarmUp.h"
#include "app/QuietDiagnostics.h"
#include "modules/ModuleTable.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication::setApplicationName(QStringLiteral("Vokabro"));
    bool handled = false;
    const int toolResult = RunCommandLine(argc, argv, &handled);
    if (handled)
        return toolResult;
    QuietLibraryDiagnostics();
    FontWarmUp fonts;
    QApplication app(argc, argv);
    fonts.join();
    return RunDesktopProgram(app);
}
