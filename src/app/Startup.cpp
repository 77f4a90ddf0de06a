#include "app/Startup.h"
#include "app/Translations.h"

#include "app/AboutForm.h"
#include "app/AppContext.h"
#include "app/Fonts.h"
#include "app/MainWindow.h"
#include "app/Question.h"
#include "app/Services.h"
#include "app/SystemSetForm.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <memory>

StartOptions ParseStartOptions(const QStringList& args) {
    StartOptions o;
    // Only the presence of the variable counts, so setting it to 0 also turns the splash off.
    if (args.contains(QStringLiteral("--no-splash")) || qEnvironmentVariableIsSet("VOKABRO_NO_SPLASH"))
        o.splashMs = 0;
    if (args.contains(QStringLiteral("--bench-startup"))) {
        o.benchStartup = true;
        o.splashMs = 0;
    }
    return o;
}

// Resident memory of this process in kB.
static long residentKb() {
    // Where /proc does not exist the open fails and the result is -1. From a line such as "VmRSS:
    // 51200 kB" the label is cut off, the blanks trimmed and the first field, 51200, returned.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

static bool g_deferSoundDevices = false;

void DeferSoundDevices(bool defer) {
    g_deferSoundDevices = defer;
}

bool SoundDevicesDeferred() {
    return g_deferSoundDevices;
}

void TraceStartup(const char* step) {
    static const bool on = qEnvironmentVariableIsSet("VOKABRO_TRACE_START");
    static QElapsedTimer t;
    if (!on)
        return;
    if (!t.isValid())
        t.start();
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    std::fprintf(stderr, "start-up %7.1f ms  %s  wall %.1f\n", t.nsecsElapsed() / 1e6, step,
                 (ts.tv_sec % 1000) * 1000.0 + ts.tv_nsec / 1e6);
}

int RunVokabro(QApplication& app, const StartOptions& options, const ModuleRegistry& modules) {
    TraceStartup("entry");
    QApplication::setApplicationName(QStringLiteral("Vokabro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vokabro"));
    vkfont::applyApplicationFont();
    InstallChineseTranslations(app);
    TraceStartup("font and translations");

    // What the run shares: settings, skin, player, recorder, an empty Temp, keys and databases.
    // The sound devices wait for the home page's first paint.
    DeferSoundDevices(true);
    Services services(AppPaths::fromArguments(app.arguments(), QCoreApplication::applicationDirPath()));
    TraceStartup("services created (settings, skin, player, recorder, Temp, databases)");
    services.applySavedSkin();
    AppContext ctx(services);
    TraceStartup("skin applied");

    // The start-up window is made only when it shows as the splash; else the first
    // "关于" makes it. As the About window it always stays four seconds.
    std::unique_ptr<TAboutForm> about;
    if (options.splashMs > 0) {
        about = std::make_unique<TAboutForm>(options.splashMs);
        about->exec();
        about->setShowMs(4000);
        TraceStartup("start-up window shown");
    }

    MainWindow window(ctx, modules);
    TraceStartup("main window created");
    window.setAboutWindowMaker([&about]() -> QDialog* {
        if (!about)
            about = std::make_unique<TAboutForm>(4000);
        return about.get();
    });
    std::unique_ptr<TSystemSetForm> settingsDialog; // gone before the window, its parent
    window.setSettingsDialogMaker([&settingsDialog, &ctx, &window]() -> QDialog* {
        if (!settingsDialog)
            settingsDialog = std::make_unique<TSystemSetForm>(ctx, &window);
        return settingsDialog.get();
    });
    window.setContentAvailable(services.contentAvailable());
    QObject::connect(&window, &MainWindow::exitConfirmed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    if (options.benchStartup) {
        QObject::connect(&window, &MainWindow::firstPaint, &app, [&] {
            std::printf("home-page-painted-rss-kb %ld\n", residentKb());
            std::fflush(stdout);
            QTimer::singleShot(0, &app, [] { std::_Exit(0); });
        });
    }
    QObject::connect(&window, &MainWindow::firstPaint, &app, [] { TraceStartup("home page painted"); });
    // After the paint has reached the screen; a missing output device is told as before.
    // The window is the context: a run that ends before the call leaves nothing queued.
    QObject::connect(
        &window, &MainWindow::firstPaint, &window,
        [&services] {
            services.player().PlayerInit(3);
            services.recorder().RecorderInit();
            TraceStartup("sound devices opened");
        },
        Qt::QueuedConnection);
    window.show();
    TraceStartup("main window shown");

    if (!services.contentAvailable() && !options.benchStartup) {
        QTimer::singleShot(0, &window, [&] {
            Question q;
            q.icon = QMessageBox::Warning;
            q.text = QStringLiteral("『Vokabro』的学习内容缺失，单词、句子等学习模块暂时无法使用。\n\n") +
                     services.contentProblem() + QStringLiteral("\n\n请重新安装『Vokabro』软件。");
            q.objectName = QStringLiteral("ContentMissingBox");
            window.ask(q);
        });
    }

    const int rc = app.exec();
    window.closeCurrentModule(); // emptied at a confirmed exit; here for an end without one
    services.shutDown();
    return rc;
}
