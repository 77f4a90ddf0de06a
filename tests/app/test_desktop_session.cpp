// The program as a desktop session: SIGTERM/SIGINT close the open module as on exit
// (its unfinished run stored) and end with 0; a second start on the same folder shows
// the running window and leaves the folder alone; a lock left by a killed program
// does not block the next start. The running program is this test's own executable
// in child mode (the real shell, session and word-review module on a fixture folder).
#include "support/CatalogueFixture.h"
#include "support/UserLibrary.h"

#include "common/FullDisk.h"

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
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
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

// A program that holds the lock but starts listening only after a while (as one
// started at the same moment does): it answers the first "show" request.
class LateListener : public QThread {
public:
    explicit LateListener(QString path) : m_path(std::move(path)) {}
    void run() override {
        QThread::msleep(300);
        QLocalServer server;
        if (!server.listen(m_path) || !server.waitForNewConnection(5000))
            return;
        QLocalSocket* s = server.nextPendingConnection();
        while (!s->canReadLine() && s->waitForReadyRead(5000)) {
        }
        s->readLine();
        s->write(QStringLiteral("shown 迟到的窗口\n").toUtf8());
        s->flush();
        s->waitForBytesWritten(2000);
        s->disconnectFromServer();
    }

private:
    QString m_path;
};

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

    // On a signal nothing is asked or shown modally: storing the open run fails (the
    // disk is full), the failure goes to stderr and the program ends all the same.
    void signalWithFailingStoreEndsWithoutABox() {
        FullDisk disk(48 * 1024);
        if (!disk.usable())
            QSKIP(disk.why());
        const QString home = disk.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        QVERIFY(makeHome(home));
        Child c;
        c.start(home);
        QVERIFY(c.waitFor("run-shown"));
        QVERIFY(disk.fill());
        QCOMPARE(::kill(pid_t(c.p.processId()), SIGTERM), 0);
        QVERIFY2(c.p.waitForFinished(30000), "the end waits on a box");
        QCOMPARE(c.p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(c.p.exitCode(), 0);
        const QString err = QString::fromLocal8Bit(c.p.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("没能保存这次未学完的单词")), qPrintable(err));
        // Nothing claims a run that is not on disk.
        disk.release();
        Settings s(home + QStringLiteral("/Config.ini"));
        QVERIFY(s.ReadInteger(QStringLiteral("WordReview"), QStringLiteral("FinishProgress"), 0) != 1 ||
                storedRows(home) == 2);
    }

    // A --home without a folder, or naming one that does not exist, is refused on the
    // command line: nothing is made, exit code 2, the reason in Chinese on stderr.
    void homeArgumentChecked_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        // The command-line parser refuses an option without its value before the session looks.
        QTest::newRow("--home last") << QStringList{QStringLiteral("--home")} << QStringLiteral("缺少");
        QTest::newRow("--home=") << QStringList{QStringLiteral("--home=")} << QStringLiteral("缺少文件夹");
        QTest::newRow("mistyped folder")
            << QStringList{QStringLiteral("--home"), QStringLiteral("@MISSING@")} << QStringLiteral("不存在");
        QTest::newRow("mistyped folder, --home=")
            << QStringList{QStringLiteral("--home=@MISSING@")} << QStringLiteral("不存在");
    }
    void homeArgumentChecked() {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        QTemporaryDir root;
        const QString missing = root.filePath(QStringLiteral("Vokarbo-typo"));
        for (QString& a : args)
            a.replace(QStringLiteral("@MISSING@"), missing);
        QProcess p;
        p.setProcessEnvironment(childEnvironment());
        p.start(program(), args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("--home")) && err.contains(says), qPrintable(err));
        QVERIFY(!QFileInfo::exists(missing));
    }

    // Two starts at the same moment: the second finds the lock taken before the first
    // listens, and tries the handover again instead of giving up at once.
    void handoverRetriedWhileTheFirstStarts() {
        QTemporaryDir home;
        SingleInstance probe(home.path());
        QLockFile held(probe.lockPath());
        QVERIFY(held.tryLock(0));
        QLocalServer::removeServer(probe.socketPath());
        LateListener first(probe.socketPath());
        first.start();
        SingleInstance second(home.path());
        QVERIFY(!second.acquire());
        QCOMPARE(second.peerAnswer(), QStringLiteral("shown 迟到的窗口"));
        QVERIFY(first.wait(10000));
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

    // The running program answers "show" and nothing else: a peer that sends another
    // line, or a long line without an end, or leaves without asking, gets no answer and
    // keeps no one else from being answered.
    void onlyAShowRequestIsAnswered() {
        QTemporaryDir home;
        SingleInstance running(home.path());
        QVERIFY(running.acquire());
        int shown = 0;
        running.setAnswer([&shown] {
            ++shown;
            return QStringLiteral("主窗口");
        });
        auto ask = [&](const QByteArray& request, bool leaveEarly = false) {
            QLocalSocket s;
            s.connectToServer(running.socketPath());
            if (!s.waitForConnected(3000))
                return QByteArray("not connected");
            if (leaveEarly) {
                s.disconnectFromServer();
                return QByteArray();
            }
            s.write(request);
            s.flush();
            QByteArray answer;
            // The program closes the connection when it has answered (or refused).
            while (s.state() == QLocalSocket::ConnectedState && !answer.endsWith('\n'))
                if (!QTest::qWaitFor(
                        [&] { return s.bytesAvailable() > 0 || s.state() != QLocalSocket::ConnectedState; },
                        5000))
                    return QByteArray("no end");
                else
                    answer += s.readAll();
            return answer + s.readAll();
        };
        QCOMPARE(ask("hello\n"), QByteArray());
        QCOMPARE(ask(QByteArray(200, 'x')), QByteArray());
        QCOMPARE(ask({}, true), QByteArray());
        QCOMPARE(shown, 0);
        QCOMPARE(ask("show\n"), QStringLiteral("shown 主窗口\n").toUtf8());
        QCOMPARE(shown, 1);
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
