// `cmake --install` into a temporary prefix, then the installed program started as a
// user whose home is a temporary folder: the window shows, the learner's files appear
// in the XDG folders and nothing is written under the prefix; a word saved in the
// user's library survives the next start. Needs the built content (make content).
#include "support/UserLibrary.h"

#include "app/SingleInstance.h"
#include "core/AppPaths.h"
#include "store/Database.h"
#include "store/FieldCipher.h"
#include "store/KeyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Gives an empty array when the file can't be opened, so a missing file fails in the caller's
// check of the content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The tests share one installation, made by initTestCase and removed with the temporary folders.
// They run in the order declared: layout looks at the fresh tree before runsAsAUser starts the
// program from it.
class TestInstalled : public QObject {
    Q_OBJECT
    QTemporaryDir m_prefix, m_home, m_runtime;
    // The installed content, and the data and configuration folders that follow from HOME when no
    // XDG variable overrides them. They are set once the install has succeeded.
    QString m_share, m_user, m_config;

    QProcessEnvironment userEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Inherited values would lead the program to the real user's folders or change how it
        // starts. Without the XDG ones, the defaults below HOME apply, which m_user and m_config
        // expect.
        for (const char* v :
             {"VOKABRO_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "VOKABRO_NO_SPLASH"})
            env.remove(QLatin1String(v));
        env.insert(QStringLiteral("HOME"), m_home.path());
        // A private runtime folder keeps the lock and socket apart from those of a copy already
        // running on the machine.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        // Neither a display nor a sound device is needed with these two settings.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        return env;
    }

    // Opens the user's database directly, with the keys of the installed content. It is true only
    // if there is exactly one word and it deciphers to the one that was saved.
    bool userWordSaved() {
        StoreKeys keys;
        QString error;
        if (!LoadKeys(m_share + QStringLiteral("/data"), &keys, &error))
            return false;
        Database user(
            DatabaseBinding{DbName::UserData, m_user + QStringLiteral("/u_Data.dat"), keys.dbPassword});
        Query q(user);
        q.setSql({QStringLiteral("select DanCi"), QStringLiteral("From TB_Word")});
        const CipherSet ciphers(keys);
        // The order matters: the field is read only after the query has succeeded and has given
        // its one row.
        return q.exec() && q.rowCount() == 1 &&
               ciphers.decDanCi(q.text(0, QStringLiteral("DanCi"))) == QStringLiteral("die Übung");
    }

private slots:
    void initTestCase() {
        const QString build = qEnvironmentVariable("VK_BINARY_DIR");
        // Skipping in initTestCase skips the whole class, so a machine without a build or content
        // reports a skip and not a failure.
        if (build.isEmpty())
            QSKIP("VK_BINARY_DIR not set (run through ctest)");
        if (!QFileInfo::exists(build + QStringLiteral("/bin/data/Keys.ini")))
            QSKIP("no built content in the build folder: run `make content` (make test does) first");
        // The XDG base directory specification demands that the runtime folder be open to its
        // owner alone.
        QFile::setPermissions(m_runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcess install;
        // Error output is merged in, so the failure message below shows all that the install
        // printed.
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(qEnvironmentVariable("VK_CMAKE", QStringLiteral("cmake")),
                      {QStringLiteral("--install"), build, QStringLiteral("--prefix"), m_prefix.path()});
        QVERIFY(install.waitForFinished(300000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
        m_share = m_prefix.path() + QStringLiteral("/share/vokabro");
        m_user = m_home.path() + QStringLiteral("/.local/share/vokabro");
        m_config = m_home.path() + QStringLiteral("/.config/vokabro");
    }

    void layout() {
        const QString p = m_prefix.path();
        QVERIFY(QFileInfo(p + QStringLiteral("/bin/vokabro")).isExecutable());
        for (const char* f :
             {"data/Keys.ini", "data/m_Data.dat", "data/VoiceDB.dat", "data/GData.dat", "data/Resource.dat",
              "data/VkCuVar.Dat", "MuteData/1.MP3", "ok.wav", "Help/Main.htm"})
            QVERIFY2(QFileInfo::exists(m_share + QLatin1Char('/') + QLatin1String(f)), f);
        // No learner's file, scratch or program is shipped.
        const QStringList shipped = TreeSnapshot(m_share);
        // Each name is looked for anywhere in a snapshot line and regardless of case, so a file is
        // caught in a subfolder as well.
        for (const QString& line : shipped)
            for (const char* bad : {"u_Data.dat", "TempDB.dat", "WZStrList.dat", "Config.ini", "/Temp",
                                    "/Backup", "vokabro-content", "/vokabro "})
                QVERIFY2(!line.contains(QLatin1String(bad), Qt::CaseInsensitive), qPrintable(line));

        // The newline is part of each expected entry, so the value must end there: "Exec=vokabro"
        // followed by an argument would not match.
        const QString desktop =
            QString::fromUtf8(readAll(p + QStringLiteral("/share/applications/org.example.vokabro.desktop")));
        for (const QString& line :
             {QStringLiteral("Name=Vokabro\n"), QStringLiteral("Name[zh_CN]=Vokabro 德语学习\n"),
              QStringLiteral("Categories=Education;Languages;\n"), QStringLiteral("Exec=vokabro\n"),
              QStringLiteral("Icon=vokabro\n")})
            QVERIFY2(desktop.contains(line), qPrintable(line));

        QVERIFY(QFileInfo::exists(p + QStringLiteral("/share/icons/hicolor/scalable/apps/vokabro.svg")));
        for (int size : {16, 32, 48, 256}) {
            // The image is decoded, not just looked up, and its real size must agree with its
            // folder: 48x48 must hold 48 by 48 pixels.
            const QImage png(p + QStringLiteral("/share/icons/hicolor/%1x%1/apps/vokabro.png").arg(size));
            QVERIFY2(!png.isNull(), qPrintable(QString::number(size)));
            QCOMPARE(png.size(), QSize(size, size));
        }

        const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        // A missing validator is a failure here, not a skip, so the metadata can't go unchecked
        // unnoticed.
        QVERIFY2(!appstream.isEmpty(), "appstreamcli is missing (tools/install-deps.sh installs appstream)");
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                   p + QStringLiteral("/share/metainfo/org.example.vokabro.metainfo.xml")});
        QVERIFY(validate.waitForFinished(60000));
        QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
    }

    void runsAsAUser() {
        // Taken before the first start and compared after both runs, so whatever the program adds
        // under the prefix shows as a difference.
        const QStringList before = TreeSnapshot(m_prefix.path());

        // First start: the window shows (asked over the program's own socket), then SIGTERM ends it.
        QProcess first;
        first.setProcessEnvironment(userEnvironment());
        first.start(m_prefix.path() + QStringLiteral("/bin/vokabro"), {QStringLiteral("--no-splash")});
        QVERIFY(first.waitForStarted());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8()); // where the program keeps its lock and socket
        const SingleInstance folder(m_user);
        // Asking must wait for the lock, or the test's own acquire() could take the folder before
        // the program does. The wait also ends if the program has stopped, which saves the full
        // minute.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder.lockPath()) || first.state() != QProcess::Running,
                                 60000);
        // Asked again until its window is up: "shown <title of the window it raised>".
        QString shown;
        bool held = true;
        const bool answered = QTest::qWaitFor(
            [&] {
                // A new object for each try, gone at the end of it, so that nothing is kept
                // between tries.
                SingleInstance ask(m_user);
                // Becomes false as soon as acquire() succeeds, which means that no other process
                // holds the folder. It then stays false and ends the wait at once.
                held = held && !ask.acquire();
                shown = ask.peerAnswer();
                return !held || shown.contains(QLatin1String("Vokabro v3.0"));
            },
            60000);
        // Checked before the answer, because a program that has ended would otherwise be reported
        // as a missing window title.
        QVERIFY2(held, "the running program does not hold its folder");
        QVERIFY2(answered, qPrintable(shown + first.readAllStandardError()));
        QVERIFY(::kill(pid_t(first.processId()), SIGTERM) == 0);
        QVERIFY(first.waitForFinished(30000));
        // A process killed by the signal would count as a crash exit. NormalExit with code 0 shows
        // that the program took SIGTERM as a request to end.
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);

        QVERIFY(QFileInfo::exists(m_config + QStringLiteral("/Config.ini")));
        for (const char* f : {"u_Data.dat", "TempDB.dat", "Temp", "Backup"})
            QVERIFY2(QFileInfo::exists(m_user + QLatin1Char('/') + QLatin1String(f)), f);
        QCOMPARE(TreeSnapshot(m_prefix.path()), before);

        // A word saved in the user's library through the store...
        StoreKeys keys;
        QString error;
        QVERIFY2(LoadKeys(m_share + QStringLiteral("/data"), &keys, &error), qPrintable(error));
        // Written from this process while the program is not running, into the database that the
        // first start created.
        QVERIFY2(SaveUserWord(AppPaths(m_share, m_user, m_config), keys, QStringLiteral("die Übung"),
                              QStringLiteral("[ˈyːbʊŋ]"), QStringLiteral("名"), QStringLiteral("练习"),
                              &error),
                 qPrintable(error));
        // Checked before the restart as well, so that a failure after it points to the second
        // start and not to the saving.
        QVERIFY(userWordSaved());

        // ...is still there after the next start, which again writes nothing under the prefix.
        QProcess second;
        second.setProcessEnvironment(userEnvironment());
        // No signal is sent this time: with this option the program is expected to end by itself,
        // after printing that the home page was painted.
        second.start(m_prefix.path() + QStringLiteral("/bin/vokabro"), {QStringLiteral("--bench-startup")});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardOutput().contains("home-page-painted"));
        QVERIFY(userWordSaved());
        QCOMPARE(TreeSnapshot(m_prefix.path()), before);
    }
};

// The test itself needs no window, as the program runs as a child process with its own platform
// setting.
QTEST_GUILESS_MAIN(TestInstalled)
#include "test_installed.moc"
