#pragma once

class ModuleRegistry;
class QApplication;

// Fills the run's module table: every module this build links registers its
// descriptor; the modules still to come hold their navigation places as
// placeholders without a factory (their buttons say "该功能尚未提供").
void RegisterModules(ModuleRegistry& registry);

// The command line, read before any window exists: --help, --version, a wrong option
// (usage on stderr, exit 2) or a module's command-line tool (`--export-mp3 ...`) are
// answered here. *handled false: the desktop program is to start.
int RunCommandLine(int argc, char** argv, bool* handled);

// The desktop program once its QApplication exists: one program per folder of
// learner's files, the module table, then the shell until the run ends.
int RunDesktopProgram(QApplication& app);
