// `vokabro --export-mp3`: a lesson or a whole book from the catalogue, without a window.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "core/Settings.h"
#include "sentences/logic/ExportCommand.h"
#include "sentences/logic/LessonExport.h"
#include "sentences/logic/VoiceOutSettings.h"
#include "support/ListenContent.h"
#include "support/SoundMaker.h"

using namespace sentences;
using namespace listentest;

// Runs the MP3 export command on a small catalogue in a temporary folder and checks exit codes,
// messages and the files left on disk. initTestCase writes that catalogue once. The other tests go
// through run(), which hands the command line to RunExportCommand inside this process, except the
// last one, which starts the built program. Qt Test calls the slots in declared order, and this
// matters: wholeBook expects default settings, while oneLessonWithSettings changes the shared
// Config.ini and restores two of its values at the end.
class TestExportCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wholeBook();
    void oneLessonWithSettings();
    void sentenceBook();
    void failures_data();
    void failures();
    void executableRunsWithoutWindow();

private:
    // Returns the exit code. out and err may be null when a test has no use for the text.
    int run(const QStringList& args, QString* out = nullptr, QString* err = nullptr);
    QTemporaryDir m_dir;
    // Handed over as --home, so the catalogue and Config.ini come from the temporary folder.
    QString m_home;
};

// Qt Test skips the remaining tests when this one fails, so they can rely on the catalogue being
// there.
void TestExportCommand::initTestCase() {
    SetupEnvironment();
    m_home = m_dir.filePath(QStringLiteral("app"));
    QString error;
    QVERIFY2(ListenContent::write(m_home, &error), qPrintable(error));
}

int TestExportCommand::run(const QStringList& args, QString* out, QString* err) {
    QString o, e;
    QTextStream os(&o), es(&e);
    // The program name goes first, as in argv, and --home last: {"--export-mp3"} becomes vokabro,
    // --export-mp3, --home and the path.
    const int rc = RunExportCommand(QStringList{QStringLiteral("vokabro")} + args +
                                        QStringList{QStringLiteral("--home"), m_home},
                                    os, es);
    // The streams buffer their text, so without a flush the strings could be copied while still
    // incomplete.
    os.flush();
    es.flush();
    if (out)
        *out = o;
    if (err)
        *err = e;
    return rc;
}

void TestExportCommand::wholeBook() {
    const QString outDir = m_dir.filePath(QStringLiteral("book"));
    QString out, err;
    QCOMPARE(run({QStringLiteral("--export-mp3"), ListenContent::wordBook(), QStringLiteral("--out"), outDir},
                 &out, &err),
             0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    const QDir folder(outDir + QStringLiteral("/测试词库-单词"));
    // Every lesson with rows, one MP3 and one lyric file each; the empty lesson makes none.
    QCOMPARE(folder.entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name),
             QStringList({"第1课.mp3", "第2课.mp3", "第4课.mp3", "第5课.mp3"}));
    QCOMPARE(folder.entryList({QStringLiteral("*.lrc")}, QDir::Files, QDir::Name),
             QStringList({"第1课.lrc", "第2课.lrc", "第4课.lrc", "第5课.lrc"}));
    // One line of output per exported lesson. A closing line break would add an empty fifth piece,
    // which SkipEmptyParts drops.
    QCOMPARE(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 4);
    // Part files begin with a dot, so a listing without QDir::Hidden would miss them.
    QVERIFY(folder.entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".part")).isEmpty());
    const QByteArray lrcBytes = ReadAll(folder.filePath(QStringLiteral("第4课.lrc")));
    // Compared as bytes, because decoding to a QString may swallow the byte order mark that is
    // expected here.
    QVERIFY(lrcBytes.startsWith(QByteArray("\xEF\xBB\xBF") + QStringLiteral("[ti:第4课]\r\n").toUtf8()));
    const QString lrc = QString::fromUtf8(lrcBytes);
    // Random order by default: the four words of lesson 4 are each there once.
    for (int k = 5; k < 9; ++k)
        QCOMPARE(lrc.count(QLatin1Char(']') + ListenContent::germanWords()[k] + QStringLiteral("\r\n")), 1);
    QVERIFY(DecodeFile(folder.filePath(QStringLiteral("第1课.mp3"))).ok());
}

void TestExportCommand::oneLessonWithSettings() {
    // The same Config.ini the command finds through --home, so the values written here steer the
    // export below.
    Settings s(m_home + QStringLiteral("/Config.ini"));
    s.WriteString(voiceout::Section, voiceout::GermanCount, QStringLiteral("2"));
    s.WriteString(voiceout::Section, voiceout::Pause, QStringLiteral("1"));
    s.WriteBool(voiceout::Section, voiceout::RandomOrder, false);
    s.WriteInteger(voiceout::Section, voiceout::LrcOutputFormat, 1);
    const QString outDir = m_dir.filePath(QStringLiteral("one"));
    s.WriteString(voiceout::Section, voiceout::OutPath, outDir); // no --out: the module's folder
    QCOMPARE(run({QStringLiteral("--export-mp3"), ListenContent::wordBook(), QStringLiteral("--lesson"),
                  QStringLiteral("第2课")}),
             0);
    const QString base = outDir + QStringLiteral("/测试词库-单词/第2课");
    // The neighbouring lesson must be absent, which shows that --lesson narrows the export.
    QVERIFY(!QFile::exists(outDir + QStringLiteral("/测试词库-单词/第1课.mp3")));
    const QByteArray lrc = ReadAll(base + QStringLiteral(".lrc"));
    QVERIFY(!lrc.startsWith("\xEF\xBB\xBF")); // ANSI
    // Stored order, German twice: two lines of "schön", then two of "das Mädchen".
    const QList<QByteArray> lines = lrc.split('\n');
    // Guards the fixed indexes below, the highest of which is 11.
    QVERIFY(lines.size() > 11);
    // ANSI is the code page of a Chinese system (GB18030): ö and ä as it writes them.
    const QByteArray schoen("]sch\x81"
                            "0\x8B"
                            "2n\r");
    // The literal is cut into pieces because a hex escape takes in every hex digit that follows:
    // "\x810" would be read as one oversized escape instead of the byte 81 and the character 0.
    const QByteArray maedchen("]das M\x81"
                              "0\x8A"
                              "1dchen\r");
    // Indexes 0 to 6 lie before the first word. Two words spoken twice fill 7 to 10, and 11 is the
    // first closing line. Splitting at the line feed leaves the carriage return on each piece,
    // hence the \r in the expected endings.
    QVERIFY(lines[7].endsWith(schoen));
    QVERIFY(lines[8].endsWith(schoen));
    QVERIFY(lines[9].endsWith(maedchen));
    QVERIFY(lines[10].endsWith(maedchen));
    QVERIFY(lines[11].endsWith("]Vokabro\r"));
    // Later tests read the same Config.ini. sentenceBook decodes its lyric file as UTF-8, which
    // would not work with the format set above.
    s.WriteString(voiceout::Section, voiceout::GermanCount, QStringLiteral("1"));
    s.WriteInteger(voiceout::Section, voiceout::LrcOutputFormat, 0);
}

void TestExportCommand::sentenceBook() {
    const QString outDir = m_dir.filePath(QStringLiteral("sent"));
    QCOMPARE(
        run({QStringLiteral("--export-mp3"), ListenContent::sentenceBook(), QStringLiteral("--out"), outDir}),
        0);
    // A sentence book's folder ends in -句子, where a word book's ends in -单词.
    const QString lrc = QString::fromUtf8(ReadAll(outDir + QStringLiteral("/测试句库-句子/") +
                                                  ListenContent::sentenceLesson() + QStringLiteral(".lrc")));
    for (const QString& sentence : ListenContent::sentences())
        QVERIFY(lrc.contains(QLatin1Char(']') + sentence + QStringLiteral("\r\n")));
}

void TestExportCommand::failures_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Code 2 marks a wrong command line, code 1 a well-formed one that could not be carried out.
    // In this row failures() puts --out straight after --export-mp3, so an option stands where the
    // book name belongs.
    QTest::newRow("no book") << QStringList{"--export-mp3"} << 2 << "缺少参数";
    QTest::newRow("unknown option") << QStringList{"--export-mp3", "测试词库", "--bogus"} << 2 << "--bogus";
    QTest::newRow("unknown book") << QStringList{"--export-mp3", "没有这本书", "--out", "/tmp"} << 1
                                  << "没有这本书";
    QTest::newRow("unknown lesson") << QStringList{"--export-mp3", "测试词库", "--lesson", "第9课"} << 1
                                    << "第9课";
    // Lesson 3 exists but has no rows. A whole-book export passes over it without an error, while
    // asking for it by name is a failure.
    QTest::newRow("empty lesson") << QStringList{"--export-mp3", "测试词库", "--lesson", "第3课"} << 1
                                  << "第3课";
}

void TestExportCommand::failures() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QString err;
    // The common --out keeps a row that unexpectedly exports something inside the temporary
    // folder.
    QCOMPARE(run(args + QStringList{QStringLiteral("--out"), m_dir.filePath(QStringLiteral("fail"))}, nullptr,
                 &err),
             code);
    QVERIFY2(err.contains(message), qPrintable(err));
}

// The real entry: no display, no window system; a folder that cannot be made fails
// with the path named and a non-zero exit.
void TestExportCommand::executableRunsWithoutWindow() {
    const QString exe = qEnvironmentVariable("VK_BINARY_DIR") + QStringLiteral("/bin/vokabro");
    if (!QFile::exists(exe))
        QSKIP("the vokabro executable is not built");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child would inherit a platform plugin or display set for this process, and the test
    // would then no longer show that the program manages without them.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess p;
    p.setProcessEnvironment(env);
    const QString outDir = m_dir.filePath(QStringLiteral("exe"));
    p.start(exe,
            {QStringLiteral("--export-mp3"), ListenContent::wordBook(), QStringLiteral("--lesson"),
             QStringLiteral("第1课"), QStringLiteral("--out"), outDir, QStringLiteral("--home"), m_home});
    QVERIFY(p.waitForFinished(120000));
    // Checked before the exit code, which has no meaning after a crash.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QVERIFY(QFile::exists(outDir + QStringLiteral("/测试词库-单词/第1课.mp3")));

    // An empty regular file takes the place of the output folder, so no folder can be made below
    // it.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The same QProcess is started again and keeps the stripped environment.
    p.start(exe, {QStringLiteral("--export-mp3"), ListenContent::wordBook(), QStringLiteral("--lesson"),
                  QStringLiteral("第1课"), QStringLiteral("--out"), blocker.fileName(),
                  QStringLiteral("--home"), m_home});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(blocker.fileName()));
}

// The guiless main creates a QCoreApplication, so the test itself needs no display. The moc file
// is included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestExportCommand)
#include "test_export_command.moc"
