// The Debian package made by `make deb`: unpacked with dpkg -x into a scratch root, it
// holds the program, the content, the menu entry, icons, metainfo, manual page and
// copyright, and nothing of a learner's; its Depends are run-time packages only and it
// has no maintainer scripts (removing it leaves the home folders alone). Skipped until
// the package of this build's version exists (CI runs it after `make deb`).
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString capture(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return {};
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT
    QString m_deb;
    QTemporaryDir m_root;

private slots:
    void initTestCase() {
        const QString build = qEnvironmentVariable("VK_BINARY_DIR");
        if (build.isEmpty())
            QSKIP("VK_BINARY_DIR not set (run through ctest)");
        const QString arch = capture(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
        QVERIFY(!arch.isEmpty());
        m_deb = build + QStringLiteral("/vokabro_%1_%2.deb").arg(QStringLiteral(VK_PROJECT_VERSION), arch);
        if (!QFileInfo::exists(m_deb))
            QSKIP("no package of this version: run `make deb` first");
        int rc = -1;
        capture(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root.path()}, &rc);
        QCOMPARE(rc, 0);
    }

    void files() {
        const QString r = m_root.path();
        QVERIFY(QFileInfo(r + QStringLiteral("/usr/bin/vokabro")).isExecutable());
        // The .xls reader's helper, where the program looks for it beside bin/.
        QVERIFY(QFileInfo(r + QStringLiteral("/usr/libexec/vokabro/vokabro-xls")).isExecutable());
        // The modules opened at first use (the statistics charts, the translation's HTTP
        // transport, the .xlsx reader's zip), where the program looks for them beside bin/.
        for (const char* module : {"libvokabro-charts.so", "libvokabro-net.so", "libvokabro-zip.so"})
            QVERIFY2(
                QFileInfo::exists(r + QStringLiteral("/usr/" VK_PRIVATE_LIB_DIR "/") + QLatin1String(module)),
                module);
        for (const char* f :
             {"usr/share/vokabro/data/Keys.ini", "usr/share/vokabro/data/m_Data.dat",
              "usr/share/vokabro/ok.wav", "usr/share/vokabro/MuteData/1.MP3",
              "usr/share/vokabro/Help/Main.htm", "usr/share/applications/org.example.vokabro.desktop",
              "usr/share/icons/hicolor/scalable/apps/vokabro.svg",
              "usr/share/icons/hicolor/48x48/apps/vokabro.png",
              "usr/share/metainfo/org.example.vokabro.metainfo.xml", "usr/share/man/man1/vokabro.1.gz",
              "usr/share/doc/vokabro/copyright", "usr/share/doc/vokabro/changelog.gz"})
            QVERIFY2(QFileInfo::exists(r + QLatin1Char('/') + QLatin1String(f)), f);
        // Everything under /usr, and nothing a learner makes.
        QCOMPARE(QDir(r).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("usr")});
        QDirIterator it(r, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            for (const char* bad :
                 {"u_Data.dat", "TempDB.dat", "WZStrList.dat", "Config.ini", "vokabro-content"})
                QVERIFY2(name.compare(QLatin1String(bad), Qt::CaseInsensitive) != 0,
                         qPrintable(it.filePath()));
        }
    }

    void control() {
        const QString depends =
            capture(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")});
        for (const char* p :
             {"libqt6widgets6", "libsqlcipher", "libsdl2", "libespeak-ng1", "libsndfile1", "libmpg123-0",
              "libmp3lame0", "libfftw3-single3", "libfreexl1", "libqt6network6", "libquazip1-qt6",
              "qt6-qpa-plugins", "fonts-wqy-microhei", "qt6-translations-l10n"})
            QVERIFY2(depends.contains(QLatin1String(p)), qPrintable(depends));
        QVERIFY2(!depends.contains(QLatin1String("-dev")), qPrintable(depends));
        QCOMPARE(
            capture(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Package")}),
            QStringLiteral("vokabro"));
        QTemporaryDir control;
        int rc = -1;
        capture(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), m_deb, control.path()}, &rc);
        QCOMPARE(rc, 0);
        for (const char* script : {"preinst", "postinst", "prerm", "postrm"})
            QVERIFY2(!QFileInfo::exists(control.filePath(QLatin1String(script))), script);
    }

    // The packaged program runs from its place and knows its version.
    void packagedProgramRuns() {
        const QString out =
            capture(m_root.path() + QStringLiteral("/usr/bin/vokabro"), {QStringLiteral("--version")});
        QCOMPARE(out, QStringLiteral("Vokabro " VK_PROJECT_VERSION));
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
