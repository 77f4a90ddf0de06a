#pragma once
#include <QStringList>

class QApplication;

struct StartOptions {
    int splashMs = 4000;       // --no-splash: 0
    bool benchStartup = false; // --bench-startup: print the start-up figures at the first paint and quit
};

StartOptions ParseStartOptions(const QStringList& args);

// The entry sequence after the modules are registered: start-up window, keys
// and databases, main window and the long-lived dialogs, the message loop.
int RunVokabro(QApplication& app, const StartOptions& options);
