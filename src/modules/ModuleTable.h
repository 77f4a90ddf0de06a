#pragma once

class ModuleRegistry;
class QApplication;

// Fills the run's module table: every module this build links registers its
// descriptor; the modules still to come hold their navigation places as
// placeholders without a factory (their buttons say "该功能尚未提供").
void RegisterModules(ModuleRegistry& registry);

// A module's command-line tool, run before any window exists (`--export-mp3 ...`).
// *handled false: the arguments ask for none, and the program starts as usual.
int RunModuleCommand(int argc, char** argv, bool* handled);

// The desktop program once its QApplication exists: one program per folder of
// learner's files, the module table, then the shell until the run ends.
int RunDesktopProgram(QApplication& app);
