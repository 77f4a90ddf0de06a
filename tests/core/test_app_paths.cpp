// Where the program finds its content and keeps the learner's files: one app folder
// (build folder, --home, VOKABRO_HOME) or the installed layout with the XDG folders.
#include "core/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The names are relative to root and may be nested, since mkpath() makes the parents too. It stops
// at the first folder that cannot be made.
bool mkdirs(const QString& root, const QStringList& dirs) {
    for (const QString& d : dirs)
        if (!QDir().mkpath(root + QLatin1Char('/') + d))
            return false;
    return true;
}

// Sets an environment variable for one scope (unset when value is null).
class EnvScope {
public:
    // The old state is saved before anything changes. The name is kept as a pointer, not copied,
    // so it must outlive the object; the string literals used here do.
    EnvScope(const char* name, const QString& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)) {
        m_old = qgetenv(name);
        // Null and empty differ: QString() removes the variable, while an empty string sets it to
        // nothing.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~EnvScope() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    // Tells a variable that was set but empty from one that was not set, so that the destructor
    // restores the right one of the two.
    bool m_had;
    QByteArray m_old;
};

} // namespace

// Each test works in a temporary tree of its own. The two that go through fromArguments() also
// override the environment, so the machine's own settings do not decide the result.
class TestAppPaths : public QObject {
    Q_OBJECT
private slots:
    void oneFolderHoldsEverything() {
        // The folder is given directly to the constructor, so neither arguments nor environment
        // take part.
        QTemporaryDir d;
        QVERIFY(mkdirs(d.path(), {QStringLiteral("data"), QStringLiteral("temp")}));
        const AppPaths p(d.path());
        QVERIFY(!p.separateUserFolders());
        QCOMPARE(p.userDir(), d.path());
        QCOMPARE(p.userFile(QStringLiteral("u_Data.dat")), d.path() + QStringLiteral("/data/u_Data.dat"));
        QCOMPARE(p.userFile(QStringLiteral("WZStrList.dat")),
                 d.path() + QStringLiteral("/data/WZStrList.dat"));
        QCOMPARE(p.tempDir(), d.path() + QStringLiteral("/temp")); // an existing "temp" serves for Temp
        QCOMPARE(p.backupDir(), d.path() + QStringLiteral("/Backup"));
        QCOMPARE(p.configFile(), d.path() + QStringLiteral("/Config.ini"));
        QCOMPARE(p.cacheDir(), d.path() + QStringLiteral("/Cache"));
    }

    // Which layout a start picks. exe: "build" (an app folder with data, and an
    // installed share beside it), "installed" (P/bin without data, P/share/vokabro/data),
    // "bare" (neither); how: the argument or environment given.
    void layoutChoice_data() {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QString>("home"); // expected, relative to the root
        // Without a hint the installed program takes the share folder as its home. The next three
        // rows name a folder in different ways, and each must win over that share.
        QTest::newRow("installed") << "installed"
                                   << "" << true << "inst/share/vokabro";
        QTest::newRow("installed, --home") << "installed"
                                           << "--home" << false << "mine";
        QTest::newRow("installed, --home=") << "installed"
                                            << "--home=" << false << "mine";
        QTest::newRow("installed, VOKABRO_HOME") << "installed"
                                                 << "env" << false << "mine";
        // This tree has both its own data and a share beside it, and its own data must win.
        QTest::newRow("build folder") << "build"
                                      << "" << false << "build/bin";
        QTest::newRow("bare folder") << "bare"
                                     << "" << false << "bare/bin";
    }
    void layoutChoice() {
        QFETCH(QString, exe);
        QFETCH(QString, how);
        QFETCH(bool, separate);
        QFETCH(QString, home);
        QTemporaryDir root;
        const QString r = root.path();
        // Every layout is created for every row, so only exeDir, the arguments and the environment
        // can make the difference. "mine" holds no data: a folder named explicitly is accepted
        // even so.
        QVERIFY(mkdirs(r, {QStringLiteral("inst/bin"), QStringLiteral("inst/share/vokabro/data"),
                           QStringLiteral("build/bin/data"), QStringLiteral("build/share/vokabro/data"),
                           QStringLiteral("bare/bin"), QStringLiteral("mine"), QStringLiteral("xdata"),
                           QStringLiteral("xconfig")}));
        const EnvScope dataHome("XDG_DATA_HOME", r + QStringLiteral("/xdata"));
        const EnvScope configHome("XDG_CONFIG_HOME", r + QStringLiteral("/xconfig"));
        // In all rows but "env" the variable is removed, because a value inherited from the shell
        // would override the choice being tested.
        const EnvScope env("VOKABRO_HOME",
                           how == QLatin1String("env") ? r + QStringLiteral("/mine") : QString());
        QStringList args{QStringLiteral("vokabro")};
        // The option has two spellings: here the folder is a separate argument, below it is joined
        // on with "=".
        if (how == QLatin1String("--home"))
            args << QStringLiteral("--home") << r + QStringLiteral("/mine");
        if (how == QLatin1String("--home="))
            args << QStringLiteral("--home=") + r + QStringLiteral("/mine");
        // Only "installed" has a different folder name, "inst"; "build" becomes <root>/build/bin.
        const QString exeDir = r + QLatin1Char('/') +
                               (exe == QLatin1String("installed") ? QStringLiteral("inst") : exe) +
                               QStringLiteral("/bin");
        const AppPaths p = AppPaths::fromArguments(args, exeDir);
        QCOMPARE(p.separateUserFolders(), separate);
        QCOMPARE(p.home(), r + QLatin1Char('/') + home);
        // The checks below concern the split layout, where shipped content comes from the share
        // and the learner's files from the XDG folders.
        if (!separate)
            return;
        QCOMPARE(p.dataFile(QStringLiteral("m_Data.dat")),
                 r + QStringLiteral("/inst/share/vokabro/data/m_Data.dat"));
        QCOMPARE(p.muteDir(), r + QStringLiteral("/inst/share/vokabro/MuteData"));
        QCOMPARE(p.userDir(), r + QStringLiteral("/xdata/vokabro"));
        // User files lie directly in the user folder here, while the one-folder layout keeps them
        // under data/.
        for (const char* name : {"u_Data.dat", "TempDB.dat", "WZStrList.dat"})
            QCOMPARE(p.userFile(QLatin1String(name)),
                     r + QStringLiteral("/xdata/vokabro/") + QLatin1String(name));
        QCOMPARE(p.tempDir(), r + QStringLiteral("/xdata/vokabro/Temp"));
        QCOMPARE(p.backupDir(), r + QStringLiteral("/xdata/vokabro/Backup"));
        QCOMPARE(p.configFile(), r + QStringLiteral("/xconfig/vokabro/Config.ini"));
    }

    // Without XDG variables the folders follow HOME: two users have two libraries.
    void installedFollowsHome() {
        QTemporaryDir root;
        QVERIFY(mkdirs(root.path(), {QStringLiteral("p/bin"), QStringLiteral("p/share/vokabro/data")}));
        // All of these must be absent, since any one that is set would take the place of the
        // default under HOME.
        const EnvScope dataHome("XDG_DATA_HOME", QString());
        const EnvScope configHome("XDG_CONFIG_HOME", QString());
        const EnvScope cacheHome("XDG_CACHE_HOME", QString());
        const EnvScope env("VOKABRO_HOME", QString());
        QStringList users;
        for (const QString& user : {QStringLiteral("anna"), QStringLiteral("li")}) {
            const QString h = root.path() + QStringLiteral("/home/") + user;
            QVERIFY(QDir().mkpath(h));
            // HOME is restored at the end of each pass, so the two users do not mix. The argument
            // list below is empty, without even a program name, and must be accepted.
            const EnvScope home("HOME", h);
            const AppPaths p = AppPaths::fromArguments({}, root.path() + QStringLiteral("/p/bin"));
            QCOMPARE(p.userFile(QStringLiteral("u_Data.dat")),
                     h + QStringLiteral("/.local/share/vokabro/u_Data.dat"));
            QCOMPARE(p.configFile(), h + QStringLiteral("/.config/vokabro/Config.ini"));
            QCOMPARE(p.cacheDir(), h + QStringLiteral("/.cache/vokabro"));
            users << p.userDir();
        }
        // Would fail if the first user's folder were remembered and handed to the second.
        QVERIFY(users[0] != users[1]);
    }
};

// Paths need no window system, so a core application is enough and no display platform is loaded.
QTEST_GUILESS_MAIN(TestAppPaths)
#include "test_app_paths.moc"
