#pragma once
#include <QString>
#include <QStringList>

class ModuleRegistry;
struct ModuleCommand;

// What the command line asks of this run, decided before any QApplication exists, so
// that --help and --version work without a display or a sound device.
struct CommandLineRequest {
    enum Kind {
        Start,   // the desktop program
        Help,    // -h, --help
        Version, // -v, --version
        Error,   // an unknown option, a missing value, a stray argument
        Tool,    // a module's command-line tool
    };
    Kind kind = Start;
    QString error;                       // Error: what was wrong, in Chinese
    const ModuleCommand* tool = nullptr; // Tool: the module's command (points into the registry)
};

// The program's own options and every module command of the table; Qt's own window
// options (-platform, -style, ...) are accepted and left to QApplication.
CommandLineRequest ParseCommandLine(const QStringList& args, const ModuleRegistry& modules);

// The usage text of --help: options, module commands, environment, in Chinese.
QString UsageText(const ModuleRegistry& modules);
// "Vokabro 3.0.0": the version set once in CMakeLists.txt.
QString VersionText();

// Answers a request that needs no window: help and version on stdout (exit 0), an error
// with the usage on stderr (exit 2), a module's tool under a QCoreApplication (its own
// exit code). False for Start: the caller starts the desktop program.
bool AnswerCommandLine(int argc, char** argv, const ModuleRegistry& modules, int* exitCode);
