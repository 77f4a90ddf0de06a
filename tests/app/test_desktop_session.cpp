// The program as a desktop session: SIGTERM/SIGINT close the open module as on exit
// (its unfinished run stored) and end with 0; a second start on the same folder shows
// the running window and leaves the folder alone; a lock left by a killed program
// does not block the next start. The running program is this test's own executable
// in child mode (the real shell, session and word-review module on a fixture folder).
#include "support/CatalogueFixture.h"
#include "support/UserLibrary.h"

#include "app/DesktopSession.h"
#include "app/MainWindow.h"
#include "app/ModuleRegistry.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "core/Settings.h"
#include "modules/ModuleTable.h"
#include "store/Database.h"
#include "words/WordFrameBase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

void tell(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Child mode: argv = exe --child --home DIR [--ask-exit]. Opens word review once the
// main window shows and says "run-shown" when its run is on screen; with --ask-exit it
// then closes the window and says "question-open" while the exit question waits.
int childMain(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool askExit = app.arguments().contains(QStringLiteral("--ask-exit"));
    auto* poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, &app, [poll, askExit] {
        MainWindow* w = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<MainWindow*>(t); m && m->isVisible())
                w = m;
        if (!w)
            return;
        poll->stop();
        if (!w->openModule(5))
            return tell("no-module");
        auto* frame = dynamic_cast<WordFrameBase*>(w->currentModule());
        QObject::connect(frame, &WordFrameBase::runShown, w, [w, askExit] {
            tell("run-shown");
            if (!askExit)
                return;
            auto* watch = new QTimer(w);
            QObject::connect(watch, &QTimer::timeout, w, [watch] {
                QWidget* box = QApplication::activeModalWidget();
                if (box && box->objectName() == QLatin1String("ExitQuestion")) {
                    watch->stop();
                    tell("question-open");
                }
            });
            watch->start(20);
            QTimer::singleShot(0, w, [w] { w->close(); });
        });
    });
    poll->start(20);
    return RunDesktopProgram(app);
}

QString program() {
    return qEnvironmentVariable("VK_BINARY_DIR") + QStringLiteral("/bin/vokabro");
}

QProcessEnvironment childEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.remove(QStringLiteral("VOKABRO_HOME"));
    return env;
}

struct Child {
    QProcess p;
    QByteArray out;

    void start(const QString& home, bool askExit = false) {
        p.setProcessEnvironment(childEnvironment());
        QStringList args{QStringLiteral("--child"), QStringLiteral("--home"), home,
                         QStringLiteral("--no-splash")};
        if (askExit)
            args << QStringLiteral("--ask-exit");
        p.start(QCoreApplication::applicationFilePath(), args);
    }
    bool waitFor(const QByteArray& line) {
        while (!out.contains(line + '\n')) {
            if (p.state() == QProcess::NotRunning || !p.waitForReadyRead(60000)) {
                out += p.readAllStandardOutput();
                if (!out.contains(line + '\n')) {
                    qWarning() << "child output:" << out << p.readAllStandardError();
                    return false;
                }
            }
            out += p.readAllStandardOutput();
        }
        return true;
    }
    ~Child() {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(10000);
        }
    }
};

bool makeHome(const QString& home) {
    QString error;
    if (!BuildCatalogueFixture(home, &error)) {
        qWarning() << error;
        return false;
    }
    QFile f(home + QStringLiteral("/Config.ini"));
    return f.open(QIODevice::WriteOnly) && f.write("[SystemSet]\nFirstRun=0\n") > 0;
}

// A fixture folder with the program (the child) running word review on it.
bool startRunning(const QTemporaryDir& home, Child& c, bool askExit = false) {
    if (!makeHome(home.path()))
        return false;
    c.start(home.path(), askExit);
    return c.waitFor("run-shown") && (!askExit || c.waitFor("question-open"));
}

int storedRows(const QString& home) {
    return TableRowCount(DatabaseBinding{DbName::UnFinishedDB, home + QStringLiteral("/data/TempDB.dat"), {}},
                         QStringLiteral("UnFinishedWord2"));
}

} // namespace

class TestDesktopSession : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;

private slots:
    void initTestCase() {
        // Children inherit it: locks and sockets of this test stay in a folder of its own.
        QFile::setPermissions(m_runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }

    void signalEndsTheRunAndStoresIt_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("askExit");
        QTest::newRow("SIGTERM, module open") << int(SIGTERM) << false;
        QTest::newRow("SIGINT, module open") << int(SIGINT) << false;
        QTest::newRow("SIGTERM, exit question waiting") << int(SIGTERM) << true;
    }
    void signalEndsTheRunAndStoresIt() {
        QFETCH(int, signal);
        QFETCH(bool, askExit);
        QTemporaryDir home;
        Child c;
        QVERIFY(startRunning(home, c, askExit));
        QCOMPARE(storedRows(home.path()), -1); // nothing stored before the end
        QElapsedTimer t;
        t.start();
        QCOMPARE(::kill(pid_t(c.p.processId()), signal), 0);
        QVERIFY(c.p.waitForFinished(30000));
        qInfo("ended %lld ms after the signal", t.elapsed());
        QCOMPARE(c.p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(c.p.exitCode(), 0);
        // The recall run of the lesson's two words, as a confirmed exit stores it.
        Settings s(home.filePath(QStringLiteral("Config.ini")));
        QCOMPARE(s.ReadInteger(QStringLiteral("WordReview"), QStringLiteral("FinishProgress"), -1), 1);
        QCOMPARE(s.ReadInteger(QStringLiteral("WordReview"), QStringLiteral("UnfinishedWZ"), -1), 1);
        QCOMPARE(s.ReadInteger(QStringLiteral("WordReview"), QStringLiteral("ResidualRecordCount"), -1), 2);
        QCOMPARE(storedRows(home.path()), 2);
        // The lock went with the program: the next start is not refused.
        SingleInstance next(home.path());
        QVERIFY(next.acquire());
    }

    void secondStartShowsTheRunningWindow() {
        QVERIFY2(QFileInfo(program()).isExecutable(), "vokabro is not built");
        QTemporaryDir home;
        Child c;
        QVERIFY(startRunning(home, c));
        const QString marker = home.filePath(QStringLiteral("Temp/in-use.mp3"));
        QFile m(marker);
        QVERIFY(m.open(QIODevice::WriteOnly));
        m.close();
        QProcess second;
        second.setProcessEnvironment(childEnvironment());
        second.start(program(), {QStringLiteral("--home"), home.path(), QStringLiteral("--no-splash")});
        QVERIFY(second.waitForFinished(60000));
        const QString said = QString::fromUtf8(second.readAllStandardError());
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(said.contains(QStringLiteral("已在运行")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("Vokabro v3.0")),
                 qPrintable(said));         // the main window was shown
        QVERIFY(QFileInfo::exists(marker)); // the running program's scratch was left alone
        QVERIFY(c.p.state() == QProcess::Running);
        QCOMPARE(::kill(pid_t(c.p.processId()), SIGTERM), 0);
        QVERIFY(c.p.waitForFinished(30000));
        QCOMPARE(c.p.exitCode(), 0);
    }

    void killedProgramDoesNotBlockTheNextStart() {
        QVERIFY2(QFileInfo(program()).isExecutable(), "vokabro is not built");
        QTemporaryDir home;
        Child c;
        QVERIFY(startRunning(home, c));
        QCOMPARE(::kill(pid_t(c.p.processId()), SIGKILL), 0);
        QVERIFY(c.p.waitForFinished(30000));
        const SingleInstance probe(home.path());
        QVERIFY(QFileInfo::exists(probe.lockPath())); // left behind by the killed program
        QProcess next;
        next.setProcessEnvironment(childEnvironment());
        next.start(program(), {QStringLiteral("--bench-startup"), QStringLiteral("--home"), home.path()});
        QVERIFY(next.waitForFinished(60000));
        QCOMPARE(next.exitCode(), 0);
        QVERIFY2(next.readAllStandardOutput().contains("home-page-painted"),
                 next.readAllStandardError().constData());
    }

    // The same folder reached by another path is the same program; another folder is not.
    void oneLockPerFolder() {
        QTemporaryDir root;
        const QString a = root.filePath(QStringLiteral("a")), b = root.filePath(QStringLiteral("b"));
        QVERIFY(QDir().mkpath(a) && QDir().mkpath(b));
        QVERIFY(QFile::link(a, root.filePath(QStringLiteral("link"))));
        SingleInstance first(a);
        QVERIFY(first.acquire());
        QCOMPARE(SingleInstance(root.filePath(QStringLiteral("link"))).lockPath(), first.lockPath());
        QCOMPARE(SingleInstance(a + QStringLiteral("/")).lockPath(), first.lockPath());
        // A folder the first start has yet to make is the same folder once made.
        const QString later = SingleInstance(root.filePath(QStringLiteral("link/new/vokabro"))).lockPath();
        QVERIFY(QDir().mkpath(a + QStringLiteral("/new/vokabro")));
        QCOMPARE(SingleInstance(a + QStringLiteral("/new/vokabro")).lockPath(), later);
        SingleInstance other(b);
        QVERIFY(other.lockPath() != first.lockPath());
        QVERIFY(other.acquire());
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);
    QApplication app(argc, argv);
    TestDesktopSession t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_desktop_session.moc"
