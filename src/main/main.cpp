// Vokabro entry: fills the module table, then runs the shell.
#include "modules/ModuleTable.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication::setApplicationName(QStringLiteral("Vokabro"));
    bool handled = false;
    const int toolResult = RunModuleCommand(argc, argv, &handled);
    if (handled)
        return toolResult;
    QApplication app(argc, argv);
    return RunDesktopProgram(app);
}
