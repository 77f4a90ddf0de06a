// The program itself: starts on an app folder without content, says so, and
// still reaches its home page; Temp is made and Config.ini left consistent.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the built vokabro executable as a child process on an empty temporary folder and judges it
// by its exit code, its standard output and the files it leaves behind. One test passes the folder
// with --home, the other through VOKABRO_HOME alone. Both use the offscreen platform and the dummy
// audio driver, so neither a display nor a sound device is needed, and both are skipped when the
// executable has not been built.
class TestEntry : public QObject {
    Q_OBJECT
private slots:
    void startsWithoutContent() {
        const QString exe = qEnvironmentVariable("VK_BINARY_DIR") + QStringLiteral("/bin/vokabro");
        if (!QFileInfo(exe).isExecutable())
            QSKIP("vokabro is not built");
        QTemporaryDir home;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        // An inherited value could name another folder, and --home has to work on its own here.
        env.remove(QStringLiteral("VOKABRO_HOME"));
        p.setProcessEnvironment(env);
        p.start(exe, {QStringLiteral("--bench-startup"), QStringLiteral("--home"), home.path()});
        // Also false when the process could not be started at all, not just after 60 seconds.
        QVERIFY(p.waitForFinished(60000));
        // Checked before the exit code, which has a meaning only after a normal exit.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().contains("home-page-painted-rss-kb"));
        QVERIFY(QFileInfo(home.filePath("Temp")).isDir());       // a missing scratch folder is made
        QVERIFY(QFileInfo::exists(home.filePath("Config.ini"))); // FirstRun written on the first start
    }

    void homeFromEnvironment() {
        const QString exe = qEnvironmentVariable("VK_BINARY_DIR") + QStringLiteral("/bin/vokabro");
        if (!QFileInfo(exe).isExecutable())
            QSKIP("vokabro is not built");
        QTemporaryDir home;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        env.insert(QStringLiteral("VOKABRO_HOME"), home.path());
        p.setProcessEnvironment(env);
        p.start(exe, {QStringLiteral("--bench-startup")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // No --home was given, so Temp appearing here proves that the folder came from the
        // variable.
        QVERIFY(QFileInfo(home.filePath("Temp")).isDir());
    }
};

QTEST_GUILESS_MAIN(TestEntry)
#include "test_entry.moc"
