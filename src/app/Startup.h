#pragma once
#include <QStringList>

class ModuleRegistry;
class QApplication;

struct StartOptions {
    int splashMs = 4000;       // --no-splash: 0
    bool benchStartup = false; // --bench-startup: print the start-up figures at the first paint and quit
};

StartOptions ParseStartOptions(const QStringList& args);

// The entry sequence once the module table is filled: the run's services (settings,
// skin, player, recorder, Temp, keys and databases), the splash, the main window
// and the long-lived dialogs, the message loop, the orderly end.
int RunVokabro(QApplication& app, const StartOptions& options, const ModuleRegistry& modules);

// The desktop program opens the sound devices once the home page is painted (nothing
// can play before it): RunVokabro sets this before it makes the Services. Services made
// without it (tests, tools) open them at once.
void DeferSoundDevices(bool defer);
bool SoundDevicesDeferred();

// VOKABRO_TRACE_START=1: prints the time since the first mark and the step on stderr.
void TraceStartup(const char* step);
