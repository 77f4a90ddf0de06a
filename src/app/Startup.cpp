#include "app/Startup.h"
#include "app/Translations.h"

#include "app/AboutForm.h"
#include "app/AppContext.h"
#include "app/Fonts.h"
#include "app/FullScreenForm.h"
#include "app/MainWindow.h"
#include "app/SystemSetForm.h"
#include "app/core/AppPaths.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/FieldCipher.h"
#include "store/KeyFile.h"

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
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// VOKABRO_TRACE_START=1: how long each start-up step took (stderr).
static void trace(const char* step) {
    static const bool on = qEnvironmentVariableIsSet("VOKABRO_TRACE_START");
    static QElapsedTimer t;
    if (!on)
        return;
    if (!t.isValid())
        t.start();
    std::fprintf(stderr, "start-up %7.1f ms  %s\n", t.nsecsElapsed() / 1e6, step);
}

int RunVokabro(QApplication& app, const StartOptions& options) {
    trace("entry");
    QApplication::setApplicationName(QStringLiteral("Vokabro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vokabro"));
    vkfont::applyApplicationFont();
    InstallChineseTranslations(app);

    AppContext ctx;
    ctx.paths = AppPaths::fromArguments(app.arguments(), QCoreApplication::applicationDirPath());

    // The start-up window: settings, skin, player, recorder, empty Temp.
    TAboutForm about(ctx, options.splashMs);
    trace("start-up window created (settings, skin, player, recorder, Temp)");
    if (options.splashMs > 0)
        about.exec();
    about.setShowMs(4000); // as the About window it always stays four seconds

    // Keys and databases. Without them the app still runs and says what is missing.
    StoreKeys keys;
    QString keyError;
    const bool haveData = QFileInfo(ctx.paths.dataDir()).isDir();
    const bool haveKeys = haveData && LoadKeys(ctx.paths.dataDir(), &keys, &keyError);
    Databases databases;
    std::unique_ptr<CipherSet> ciphers;
    std::unique_ptr<CatalogueService> catalogue;
    ctx.databases = &databases;
    if (haveKeys) {
        ciphers = std::make_unique<CipherSet>(keys);
        ctx.ciphers = ciphers.get();
        databases.bindAll(ctx.paths, keys);
        catalogue = std::make_unique<CatalogueService>(databases, *ciphers);
        ctx.catalogue = catalogue.get();
    }

    trace("keys and databases bound");
    MainWindow window(ctx, about.skin());
    trace("main window created");
    window.setAboutWindow(&about);
    TFullScreenForm fullScreen(ctx);
    TSystemSetForm settingsDialog(ctx, &window);
    window.setSettingsDialog(&settingsDialog);
    window.setContentAvailable(haveKeys);
    QObject::connect(&window, &MainWindow::exitConfirmed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    if (options.benchStartup) {
        QObject::connect(&window, &MainWindow::firstPaint, &app, [&] {
            std::printf("home-page-painted-rss-kb %ld\n", residentKb());
            std::fflush(stdout);
            QTimer::singleShot(0, &app, [] { std::_Exit(0); });
        });
    }
    QObject::connect(&window, &MainWindow::firstPaint, &app, [] { trace("home page painted"); });
    window.show();
    trace("main window shown");

    if (!haveKeys) {
        const QString why =
            !haveData
                ? QStringLiteral("没有找到内容文件夹：%1").arg(QDir::toNativeSeparators(ctx.paths.dataDir()))
                : keyError;
        QMessageBox box(
            QMessageBox::Warning, QStringLiteral("提示"),
            QStringLiteral("『Vokabro』的学习内容缺失，单词、句子等学习模块暂时无法使用。\n\n") + why +
                QStringLiteral("\n\n请重新安装『Vokabro』软件，或在源代码目录中运行 make run 生成内容。"),
            QMessageBox::Ok, &window);
        box.setObjectName(QStringLiteral("ContentMissingBox"));
        if (!options.benchStartup)
            QTimer::singleShot(0, &box, [&box] { box.exec(); });
        const int rc = app.exec();
        if (catalogue)
            catalogue->waitForJobs();
        return rc;
    }

    const int rc = app.exec();
    if (catalogue)
        catalogue->waitForJobs();
    window.closeCurrentModule();
    databases.disconnectAll();
    return rc;
}
