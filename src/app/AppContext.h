#pragma once
#include <QObject>
#include <QString>

#include "app/core/AppPaths.h"

class Settings;
class Databases;
class CipherSet;
class SoundPlay;
class SoundRecorder;
class Voicing;
class CatalogueService;
class MainWindow;
class FullScreenView;

// What every window and module reaches of the running program: the app folder,
// the one settings object, the named databases, the one player and recorder,
// and the run-wide values held for the whole run. Owned by main(); modules get
// a reference when they are created.
class AppContext : public QObject {
    Q_OBJECT
public:
    AppPaths paths;
    Settings* settings = nullptr;
    Databases* databases = nullptr;
    const CipherSet* ciphers = nullptr;
    SoundPlay* player = nullptr;
    SoundRecorder* recorder = nullptr;
    Voicing* voicing = nullptr;
    CatalogueService* catalogue = nullptr;
    MainWindow* mainWindow = nullptr;
    FullScreenView* fullScreen = nullptr;

    // Run-wide values (Overview: hint countdown, reading speed, auto-play running).
    int hintCountdown = 0;   // SystemSet/Hint_TS as read at start
    int readingSpeed = 0;    // tempo change in percent, -50..50
    int moduleCode = 0;      // code of the module opened last (6 while the mini window shows)

    bool autoPlayRunning() const { return m_autoPlay; }
    void setAutoPlayRunning(bool on) {
        if (m_autoPlay == on)
            return;
        m_autoPlay = on;
        emit autoPlayRunningChanged(on);
    }

signals:
    void autoPlayRunningChanged(bool running);

private:
    bool m_autoPlay = false;
};
