// The command line, read before any window exists: --help, --version and wrong
// arguments answered without a display or a sound device, module commands found in
// the module table, Qt's own window options passed on; and the manual page.
#include "app/CommandLine.h"
#include "app/ModuleRegistry.h"
#include "modules/ModuleTable.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Checks the command line on two levels: ParseCommandLine() and UsageText() are called directly
// with module tables filled here, and the built program is started as a child process to see its
// exit code and output. Slots ending in _data feed rows to the test of the same name, and run()
// returns what one child did as a Run. Paths come from VK_BINARY_DIR and VK_SOURCE_DIR in the
// environment, and tests that start the program skip when it is not built. The declaration here
// lets Kind be a column of test data.
Q_DECLARE_METATYPE(CommandLineRequest::Kind)

namespace {

// A table with one made-up module command that returns 7. The parse test runs the command it gets
// back and looks for that 7, which proves that the parser handed over this entry.
ModuleRegistry tableWithTool() {
    ModuleRegistry r;
    ModuleDescriptor d;
    d.code = 14;
    d.name = QStringLiteral("ToolFrame");
    d.group = 4;
    d.position = 1;
    d.caption = QStringLiteral("工具");
    d.commands = {{QStringLiteral("--make-thing"), QStringLiteral("名称 [--size 大小]"),
                   QStringLiteral("做一个东西。"), [](const QStringList&) { return 7; }}};
    r.add(d);
    return r;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

    QString program() const { return qEnvironmentVariable("VK_BINARY_DIR") + QStringLiteral("/bin/vokabro"); }

    // Starts as a crash with exit code -1, so the Run returned after a timeout cannot pass for a
    // normal end.
    struct Run {
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        QString out, err;
    };

    // The program as a terminal without a display would start it: no X or Wayland
    // display, and a window-system plugin that aborts the run if a window is ever made.
    Run run(const QStringList& args, const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // XDG_RUNTIME_DIR goes too, since Wayland sockets are looked up there. Without
        // SDL_AUDIODRIVER, a dummy sound driver chosen for the test run is not passed on to the
        // child.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_AUDIODRIVER"})
            env.remove(QLatin1String(v));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Points the child at the caller's folder, so the caller can see afterwards whether
        // anything was written there.
        env.insert(QStringLiteral("VOKABRO_HOME"), home);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program(), args);
        Run r;
        // A child still running after 30 seconds is killed and waited for, so none outlives the
        // test; its output is dropped and the default Run goes back.
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitCode();
        r.status = p.exitStatus();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<CommandLineRequest::Kind>("kind");
        QTest::addColumn<QString>("error");
        using K = CommandLineRequest::Kind;
        QTest::newRow("nothing") << QStringList{} << K::Start << "";
        QTest::newRow("home and no splash")
            << QStringList{"--home", "/tmp/x", "--no-splash"} << K::Start << "";
        QTest::newRow("home=") << QStringList{"--home=/tmp/x"} << K::Start << "";
        QTest::newRow("bench") << QStringList{"--bench-startup", "--home", "/tmp/x"} << K::Start << "";
        // -platform and -style take a value, so "offscreen" and "fusion" have to be consumed with
        // them; otherwise they would count as stray arguments, as words.xlsx does below.
        QTest::newRow("Qt's options")
            << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse"} << K::Start << "";
        QTest::newRow("-h") << QStringList{"-h"} << K::Help << "";
        // --version stands first here, so help wins by rank and not by order.
        QTest::newRow("--help wins") << QStringList{"--version", "--help"} << K::Help << "";
        QTest::newRow("-v") << QStringList{"-v"} << K::Version << "";
        QTest::newRow("--version") << QStringList{"--home", "/tmp/x", "--version"} << K::Version << "";
        QTest::newRow("unknown") << QStringList{"--bogus"} << K::Error << "不认识的选项：--bogus";
        QTest::newRow("unknown short") << QStringList{"-x"} << K::Error << "不认识的选项：-x";
        QTest::newRow("home without value") << QStringList{"--home"} << K::Error << "--home 后面缺少参数";
        QTest::newRow("switch with value")
            << QStringList{"--no-splash=1"} << K::Error << "no-splash 不带参数";
        QTest::newRow("stray argument") << QStringList{"words.xlsx"} << K::Error << "多余的参数：words.xlsx";
        // A module command's own options are its business, not the parser's.
        QTest::newRow("module tool") << QStringList{"--make-thing", "书", "--size", "3"} << K::Tool << "";
        // --size means something only behind its command. Alone it is an error, and the message
        // has to name it.
        QTest::newRow("tool option alone") << QStringList{"--size", "3"} << K::Error << "--size";
    }
    void parse() {
        QFETCH(QStringList, args);
        QFETCH(CommandLineRequest::Kind, kind);
        QFETCH(QString, error);
        const ModuleRegistry table = tableWithTool();
        // The program's name goes in front, as in argv; the rows hold only what follows it.
        const CommandLineRequest r = ParseCommandLine(QStringList{QStringLiteral("vokabro")} + args, table);
        QCOMPARE(r.kind, kind);
        // The column holds a fragment of the message, not all of it. An empty fragment is
        // contained in every text, so rows without one check only the kind.
        QVERIFY2(r.error.contains(error), qPrintable(r.error));
        if (kind == CommandLineRequest::Tool) {
            QVERIFY(r.tool);
            QCOMPARE(r.tool->run({}), 7);
        }
    }

    // Every module command of the table is in the usage with its arguments, the
    // program's table included.
    void usageListsModuleCommands() {
        const QString usage = UsageText(tableWithTool());
        // One string across the line break fixes the layout as well: the command with its
        // arguments, then its description on a line of its own, indented by six spaces.
        QVERIFY(usage.contains("--make-thing 名称 [--size 大小]\n      做一个东西。"));
        QVERIFY(usage.contains("--home 文件夹"));
        QVERIFY(!usage.contains("--bench-startup")); // for the benchmark, not for learners

        ModuleRegistry program;
        // Filled by the program's own registration, so this part checks a real command instead of
        // the made-up one.
        RegisterModules(program);
        QVERIFY(UsageText(program).contains("--export-mp3 书名 [--lesson 课程名] [--out 文件夹]"));
    }

    void helpVersionAndErrorsWithoutDisplay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "用法：vokabro [选项]"
                                << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "--export-mp3 书名"
                            << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "Vokabro 3.0."
                                   << "";
        // A refused command line ends with 2 and leaves stdout empty; stderr gets the program's
        // name, the reason, a blank line and the usage.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                        << "vokabro: 不认识的选项：--bogus\n\n用法：vokabro [选项]";
        // --home comes last, so no value is left for it, and the valid option before it must not
        // hide the error.
        QTest::newRow("missing home") << QStringList{"--no-splash", "--home"} << 2 << ""
                                      << "vokabro: 选项 --home 后面缺少参数";
    }
    void helpVersionAndErrorsWithoutDisplay() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        if (!QFileInfo(program()).isExecutable())
            QSKIP("vokabro is not built");
        QTemporaryDir home;
        const Run r = run(args, home.path());
        // Compared before the exit code, which has no meaning after a crash.
        QCOMPARE(r.status, QProcess::NormalExit); // a window would have aborted the run
        QCOMPARE(r.exitCode, exitCode);
        // An empty expectation demands an empty stream. Otherwise the text may stand anywhere in
        // stdout, while on stderr it must come first.
        if (out.isEmpty())
            QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        else
            QVERIFY2(r.out.contains(out), qPrintable(r.out));
        if (err.isEmpty())
            QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        else
            QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
        // The desktop program never began: no scratch folder, no settings file.
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void versionIsTheProjectVersion() {
        if (!QFileInfo(program()).isExecutable())
            QSKIP("vokabro is not built");
        QTemporaryDir home;
        const Run r = run({QStringLiteral("--version")}, home.path());
        // The whole output is compared, line end included, so nothing else may be printed.
        // VK_PROJECT_VERSION has to be defined as a quoted string, since QStringLiteral needs a
        // literal.
        QCOMPARE(r.out, QStringLiteral("Vokabro %1\n").arg(QStringLiteral(VK_PROJECT_VERSION)));
    }

    // man renders the page without a warning (groff's own checks included).
    void manualPageRendersCleanly() {
        const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
        // A missing man fails the test, whereas a program that is not built only skips its tests.
        QVERIFY2(!man.isEmpty(), "man is missing (tools/install-deps.sh installs man-db)");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Fixes the line width, so the rendered text does not depend on the terminal the tests run
        // in.
        env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        p.setProcessEnvironment(env);
        // -l renders the given file instead of searching the installed pages, and --warnings sends
        // formatting warnings to stderr, where the check for empty output below finds them.
        p.start(man, {QStringLiteral("--warnings"), QStringLiteral("-l"),
                      qEnvironmentVariable("VK_SOURCE_DIR") + QStringLiteral("/dist/vokabro.1")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.isEmpty(), qPrintable(err));
        const QString page = QString::fromUtf8(p.readAllStandardOutput());
        // Section titles and names the page must mention are searched alike, wherever they stand;
        // a failure prints the one that is absent.
        for (const char* section :
             {"SYNOPSIS", "OPTIONS", "MODULE COMMANDS", "FILES", "ENVIRONMENT", "EXIT STATUS", "--export-mp3",
              "VOKABRO_HOME", "Config.ini", "u_Data.dat"})
            QVERIFY2(page.contains(QLatin1String(section)), section);
    }
};

// Creates only a core application, so this test needs no display itself; the children get their
// platform setting from run().
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
