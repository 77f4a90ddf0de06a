// The settings object on Config.ini: parse rules, durable atomic writes,
// Chinese text, read-only files.
#include "core/Settings.h"

#include "common/FullDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <unistd.h>

// A short write counts as failure too, so a test never goes on with half of its input file.
static bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// A missing file and an empty one both read as empty here; tests that must tell them apart ask
// QFileInfo::exists().
static QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Child mode: writes for ever until it is killed.
[[noreturn]] static void writerLoop(const QString& path) {
    Settings s(path);
    for (int i = 0;; ++i) {
        // The two values are written by separate calls, so a kill can fall inside either write or
        // between them.
        s.WriteInteger(QStringLiteral("SystemSet"), QStringLiteral("Counter"), i);
        s.WriteString(QStringLiteral("WordSteno"), QStringLiteral("LessonName"),
                      QStringLiteral("德语基础词汇一第%1组").arg(i % 50));
        // Reported only after the first pass, when both keys are on disk. The flush is needed
        // because stdout into a pipe is buffered, and the parent would otherwise wait for a line
        // that never comes.
        if (i == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}

// The counter the writer child has reached, as the file holds it now (-1: none yet).
static int writtenCounter(const QString& path) {
    // Reads the raw file instead of using Settings, whose constructor may move a file aside and so
    // disturb the writer.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Counter=(\\d+)")).match(QString::fromUtf8(f.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Value as written by hand -> ReadInteger(def 7), ReadBool(def true), ReadBool(def false).
struct ParseCase {
    const char* name;
    const char* value;
    int integer;
    // The two columns show whether the value was understood: "2" gives true with either default,
    // while "yes" gives back whichever default was passed.
    bool boolDefTrue;
    bool boolDefFalse;
};

// Each test has its own folder. Where a test builds a second Settings on the same path, it checks
// what reached the disk, not what the first object remembers.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void parseTable() {
        // Blanks around a number are ignored, but the rest must be a whole decimal integer: "  12
        // " gives 12, while "5abc" gives the default 7 and not 5. A boolean is true for any number
        // except 0.
        const ParseCase cases[] = {
            {"one", "1", 1, true, true},
            {"zero", "0", 0, false, false},
            {"minus", "-3", -3, true, true},
            {"two", "2", 2, true, true},
            {"padded", "  12 ", 12, true, true},
            {"yes", "yes", 7, true, false},
            {"true word", "true", 7, true, false},
            {"empty", "", 7, true, false},
            {"decimal point", "1.5", 7, true, false},
            {"hex", "0x10", 7, true, false},
            {"trailing text", "5abc", 7, true, false},
            {"chinese", "是", 7, true, false},
        };
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        QByteArray text = "[SystemSet]\n";
        // These lines end in CRLF while the header ends in LF, so a carriage return left on the
        // value would spoil the numbers.
        for (int i = 0; i < int(std::size(cases)); ++i)
            text += "K" + QByteArray::number(i) + "=" + cases[i].value + "\r\n";
        QVERIFY(writeFile(path, text));
        Settings s(path);
        for (int i = 0; i < int(std::size(cases)); ++i) {
            const QString key = QStringLiteral("K%1").arg(i);
            const ParseCase& c = cases[i];
            QVERIFY2(s.ReadInteger("SystemSet", key, 7) == c.integer, c.name);
            QVERIFY2(s.ReadBool("SystemSet", key, true) == c.boolDefTrue, c.name);
            QVERIFY2(s.ReadBool("SystemSet", key, false) == c.boolDefFalse, c.name);
        }
        // Strings come back as written; section and key names match without regard to case.
        QCOMPARE(s.ReadString("systemset", "k5", "x"), QStringLiteral("yes"));
    }

    // Hand edits survive a write: comments, lines without "=", keys before the
    // first section, the order of sections and keys.
    void handEditsKeptOnWrite() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        const QByteArray before = "; my notes\n"
                                  "Stray=1\n"
                                  "[SystemSet]\n"
                                  "# colour picked by hand\n"
                                  "SkinColor=2\n"
                                  "just a line\n"
                                  "\n"
                                  "[WordSteno]\n"
                                  "BookIdx=1\n";
        QVERIFY(writeFile(path, before));
        Settings s(path);
        QCOMPARE(s.ReadInteger("SystemSet", "Stray", 9), 9); // no section: not a setting
        // The three writes cover the three cases: a key replaced where it stands, a key added to
        // an existing section, and a section that does not exist yet.
        QVERIFY(s.WriteInteger("SystemSet", "SkinColor", 4));
        QVERIFY(s.WriteInteger("SystemSet", "Tempo", 10));
        QVERIFY(s.WriteString("Sentence", "BookName", QStringLiteral("德语900句")));
        const QString after = QString::fromUtf8(readFile(path));
        // Compared as a whole text, so a moved line or a lost comment shows. Tempo goes after the
        // last filled line of its section, ahead of the blank line, and the new section follows at
        // the end after a blank line of its own.
        QCOMPARE(after, QStringLiteral("; my notes\n"
                                       "Stray=1\n"
                                       "[SystemSet]\n"
                                       "# colour picked by hand\n"
                                       "SkinColor=4\n"
                                       "just a line\n"
                                       "Tempo=10\n"
                                       "\n"
                                       "[WordSteno]\n"
                                       "BookIdx=1\n"
                                       "\n"
                                       "[Sentence]\n"
                                       "BookName=德语900句\n"));
        Settings fresh(path);
        QCOMPARE(fresh.ReadInteger("SystemSet", "SkinColor", 0), 4);
        QCOMPARE(fresh.ReadInteger("WordSteno", "BookIdx", 0), 1);
    }

    // A GBK file from an older install keeps its Chinese values and is written
    // back as UTF-8.
    void gbkFileReadAndRewrittenAsUtf8() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        QStringEncoder gbk("GBK");
        // GBK is not one of Qt's built-in encodings; it is there only when Qt can use ICU.
        QVERIFY(gbk.isValid());
        const QString book = QStringLiteral("德语基础词汇");
        const QByteArray bytes = gbk.encode(QStringLiteral("[WordSteno]\nBookName=") + book + "\n");
        QVERIFY(writeFile(path, bytes));
        Settings s(path);
        QCOMPARE(s.ReadString("WordSteno", "BookName", "x"), book);
        // Changes a different key on purpose: the whole file is rewritten, so the untouched book
        // name must be converted along with it.
        QVERIFY(s.WriteInteger("WordSteno", "BookIdx", 1));
        const QByteArray after = readFile(path);
        QVERIFY(after.contains(book.toUtf8()));
        // A new object must now recognise the file as UTF-8 and not decode it as GBK a second
        // time.
        QCOMPARE(Settings(path).ReadString("WordSteno", "BookName", "x"), book);
    }

    // Out-of-range values are clamped to the control's range at the read.
    void clampedRead() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        QVERIFY(writeFile(path, "[WordSteno]\nVkSpeakCiShu=100000\nJGTime=-5\nOk=4\n"));
        Settings s(path);
        // The arguments after the key are default, lowest and highest: 100000 is cut to 99, -5 is
        // raised to 1, and 4 passes unchanged. A missing key gives the default 3.
        QCOMPARE(s.ReadIntegerIn("WordSteno", "VkSpeakCiShu", 3, 1, 99), 99);
        QCOMPARE(s.ReadIntegerIn("WordSteno", "JGTime", 1, 1, 5), 1);
        QCOMPARE(s.ReadIntegerIn("WordSteno", "Ok", 1, 1, 5), 4);
        QCOMPARE(s.ReadIntegerIn("WordSteno", "Missing", 3, 1, 99), 3);
    }

    // The default must come back at each level: no file at all, no such section, and a section
    // without the key.
    void missingFileSectionOrKey() {
        QTemporaryDir dir;
        Settings none(dir.filePath("Config.ini"));
        QCOMPARE(none.ReadInteger("SystemSet", "SkinColor", 3), 3);
        QCOMPARE(none.ReadBool("SystemSet", "FirstRun", true), true);
        QCOMPARE(none.ReadString("SystemSet", "BackupPath", "d"), QStringLiteral("d"));
        QVERIFY(!QFileInfo::exists(dir.filePath("Config.ini"))); // reading creates nothing

        QVERIFY(writeFile(dir.filePath("Config.ini"), "[WordSteno]\nBookName=x\n"));
        Settings s(dir.filePath("Config.ini"));
        // The key exists, but under WordSteno, and a lookup must not stray into other sections.
        // Its value is also no number, so the next line uses a key that is missing from the right
        // section.
        QCOMPARE(s.ReadInteger("SystemSet", "BookName", 4), 4); // key in another section
        QCOMPARE(s.ReadInteger("WordSteno", "BookIdx", 5), 5);
    }

    void writeCreatesFileKeepsOthers() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        Settings s(path);
        QVERIFY(s.WriteBool("SystemSet", "FirstRun", false));
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(s.WriteInteger("WordSteno", "BookIdx", 2));
        QVERIFY(s.WriteInteger("SystemSet", "SkinColor", 4));
        QVERIFY(s.WriteInteger("SystemSet", "SkinColor", 3)); // overwrite, not a second line
        // Looks at the raw text because a read through Settings would not reveal a duplicate line.
        const QByteArray text = readFile(path);
        QCOMPARE(text.count("SkinColor="), 1);
        QVERIFY(text.contains("FirstRun=0"));
        Settings fresh(path);
        QCOMPARE(fresh.ReadBool("SystemSet", "FirstRun", true), false);
        QCOMPARE(fresh.ReadInteger("SystemSet", "SkinColor", 0), 3);
        QCOMPARE(fresh.ReadInteger("WordSteno", "BookIdx", 0), 2);
    }

    void chineseRoundTrip() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        // The values include brackets and full-width signs that resemble INI syntax, as well as
        // umlauts and ß, and must come back unchanged.
        const QString names[] = {QStringLiteral("德语基础词汇"), QStringLiteral("德语900句-问候与告别(句型)"),
                                 QStringLiteral("用户词库 第1组＝；[x]"), QStringLiteral("Grüße, Straße")};
        {
            // The writing object is destroyed before the reading one is made, so the names can
            // only come from the file.
            Settings s(path);
            for (int i = 0; i < int(std::size(names)); ++i)
                QVERIFY(s.WriteString("Sentence", QStringLiteral("N%1").arg(i), names[i]));
        }
        Settings s(path);
        for (int i = 0; i < int(std::size(names)); ++i)
            QCOMPARE(s.ReadString("Sentence", QStringLiteral("N%1").arg(i), {}), names[i]);
    }

    void secondObjectSeesWrites() {
        QTemporaryDir dir;
        Settings a(dir.filePath("Config.ini")), b(dir.filePath("Config.ini"));
        // This read gives b a chance to remember the old state, which it must then drop once a has
        // written.
        QCOMPARE(b.ReadInteger("SystemSet", "Hint_TS", 0), 0);
        QVERIFY(a.WriteInteger("SystemSet", "Hint_TS", 5));
        QCOMPARE(b.ReadInteger("SystemSet", "Hint_TS", 0), 5);
        // Going from 5 to 6 leaves the file at the same length, so its size alone would not give
        // the change away.
        QVERIFY(b.WriteInteger("SystemSet", "Hint_TS", 6));
        QCOMPARE(a.ReadInteger("SystemSet", "Hint_TS", 0), 6);
    }

    void readOnlyFileWritesFailSilently() {
        if (geteuid() == 0)
            QSKIP("root ignores file permissions");
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        QVERIFY(writeFile(path, "[SystemSet]\nSkinColor=2\n"));
        // Only the file is protected, not its folder. Replacing a file by rename needs write
        // permission on the folder alone, so a refusal has to take the file's own mode into
        // account.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        Settings s(path);
        QVERIFY(!s.WriteInteger("SystemSet", "SkinColor", 4));
        QVERIFY(!s.WriteString("SystemSet", "New", "x"));
        QCOMPARE(readFile(path), QByteArray("[SystemSet]\nSkinColor=2\n"));
        // The refused value must not linger in the object either: it still reads 2, not 4.
        QCOMPARE(s.ReadInteger("SystemSet", "SkinColor", 0), 2);
    }

    // A full disk: the write is refused as a whole, the old file stays byte for
    // byte, no temporary file is left, and the failure handler hears why. With room
    // again the next write goes through.
    void fullDiskKeepsTheOldFile() {
        // The test needs a small file system it can fill, and is skipped with the reason where
        // there is none.
        FullDisk disk;
        if (!disk.usable())
            QSKIP(disk.why());
        const QString path = disk.filePath("Config.ini");
        const QByteArray before = "[SystemSet]\nSkinColor=2\nFirstRun=0\nTempo=10\n\n[WordReview]\n"
                                  "FinishProgress=1\nUnfinishedWZ=1\nResidualRecordCount=7\nLessonName=L20\n";
        QVERIFY(writeFile(path, before));
        Settings s(path);
        QStringList reasons;
        s.setWriteFailureHandler([&](const QString& why) { reasons << why; });
        QVERIFY(disk.fill());
        // Even a change of one digit, which leaves the length as it was, has to be refused while
        // the disk is full.
        QVERIFY(!s.WriteInteger("SystemSet", "SkinColor", 3));
        // The text is 2800 characters, or 8400 bytes in UTF-8, far more than the old file holds.
        QVERIFY(!s.WriteString("WordReview", "LessonName", QStringLiteral("很长的课程名称").repeated(400)));
        QCOMPARE(readFile(path), before);
        // One report for each refused write, no more and no fewer.
        QCOMPARE(reasons.size(), 2);
        QVERIFY2(reasons.first().contains(QStringLiteral("磁盘空间不足")), qPrintable(reasons.first()));
        // The object must fall back to the stored 2 after the failure, and a new object must still
        // find the last section whole.
        QCOMPARE(s.ReadInteger("SystemSet", "SkinColor", -1), 2);
        QCOMPARE(Settings(path).ReadInteger("WordReview", "ResidualRecordCount", -1), 7);
        // QDir::Hidden is needed here, as a leftover temporary file with a leading dot would
        // otherwise go unnoticed.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({".filler", "Config.ini"})); // no temporary file left behind
        disk.release();
        QVERIFY(s.WriteInteger("SystemSet", "SkinColor", 3));
        QCOMPARE(Settings(path).ReadInteger("SystemSet", "SkinColor", -1), 3);
        // The count stays at 2 because the write that succeeded must not call the handler.
        QCOMPARE(reasons.size(), 2);
    }

    // A file that is no INI file is moved aside at the start and the defaults are
    // read; a real one, however odd, is kept.
    void damagedFileSetAside_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("damaged");
        QByteArray binary;
        // Since 37 is odd, the first 256 steps produce every byte value exactly once, so zeros and
        // control characters are included, and the bytes are the same in each run.
        for (int i = 0; i < 300; ++i)
            binary += char((i * 37 + 11) % 256);
        QTest::newRow("binary bytes") << binary << true;
        QTest::newRow("zeros") << QByteArray(118, '\0') << true;
        QTest::newRow("text without a key")
            << QByteArray("Lorem ipsum dolor sit amet\nnoch eine Zeile\n") << true;
        // A proper section further down does not save a file that starts with garbage.
        QTest::newRow("garbage then a header") << (binary + "\n[SystemSet]\nSkinColor=2\n") << true;
        // From here on the files are odd but harmless: having no keys, or no section, is not
        // damage.
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("blank lines") << QByteArray("\n\n  \n") << false;
        QTest::newRow("one section, no key") << QByteArray("[SystemSet]\n") << false;
        QTest::newRow("keys before a section") << QByteArray("Stray=1\n") << false;
        QTest::newRow("CRLF and comments")
            << QByteArray("; notes\r\n[SystemSet]\r\nSkinColor=2\r\n") << false;
        // These bytes are not valid UTF-8, which alone must not count as damage, or older Chinese
        // files would be set aside.
        QTest::newRow("GBK") << QByteArray("[WordSteno]\nBookName=\xb5\xc2\xd3\xef\n") << false;
    }
    void damagedFileSetAside() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, damaged);
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        QVERIFY(writeFile(path, bytes));
        Settings s(path);
        QCOMPARE(s.damagedFileSetAside(), damaged);
        QCOMPARE(QFileInfo::exists(path + ".damaged"), damaged);
        if (!damaged) {
            // Opening a sound file must not tidy it: blank lines, CRLF and GBK bytes stay as they
            // were.
            QCOMPARE(readFile(path), bytes);
            return;
        }
        QCOMPARE(readFile(path + ".damaged"), bytes); // kept for a look, never deleted
        // In the row with a header after the garbage the file says 2, so getting 5 proves that
        // nothing was salvaged from it.
        QCOMPARE(s.ReadInteger("SystemSet", "SkinColor", 5), 5);
        QVERIFY(s.WriteInteger("SystemSet", "SkinColor", 1));
        QCOMPARE(readFile(path), QByteArray("[SystemSet]\nSkinColor=1\n")); // nothing carried along
    }

    // The five rounds share one file, so each new writer starts from what the last kill left
    // behind.
    void killedWriterLeavesParseableFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        for (int round = 0; round < 5; ++round) {
            QProcess child;
            // Starts this same test program again; main() sees the flag and goes into the writer
            // loop.
            child.start(QCoreApplication::applicationFilePath(), {"--writer-child", path});
            QVERIFY(child.waitForStarted(10000));
            // Waiting for the child's output is also what makes the counter meaningful: by then
            // the first pass has replaced the value left over from the previous round.
            QVERIFY(child.waitForReadyRead(20000));
            // Let it write many times, and die at a different point each round.
            const int writes = 5 + 11 * round;
            // The thresholds are 5, 16, 27, 38 and 49. The child keeps writing while the parent
            // polls, so the kill may come some writes later.
            QVERIFY(QTest::qWaitFor([&] { return writtenCounter(path) >= writes; }, 20000));
            child.kill();
            QVERIFY(child.waitForFinished(10000));

            const QByteArray text = readFile(path);
            // The counter was the very first key written and is replaced in place from then on, so
            // it stays at the top; LessonName stays at the end.
            QVERIFY(text.startsWith("[SystemSet]\nCounter="));
            QVERIFY(text.endsWith(QStringLiteral("组\n").toUtf8())); // the last entry is whole
            Settings s(path);
            // The default -1 is never written by the child, so any value from 0 up proves that the
            // key was found and parsed.
            QVERIFY(s.ReadInteger("SystemSet", "Counter", -1) >= 0);
            QVERIFY(
                s.ReadString("WordSteno", "LessonName", {}).startsWith(QStringLiteral("德语基础词汇一第")));
        }
    }
};

// Written out by hand instead of using a QTest macro, because the same program also serves as the
// writer child.
int main(int argc, char** argv) {
    // Checked before QTest sees the arguments, as it would not know this option. writerLoop() does
    // not return, so a child never runs the tests.
    if (argc == 3 && qstrcmp(argv[1], "--writer-child") == 0)
        writerLoop(QString::fromLocal8Bit(argv[2]));
    // The parent needs the application object for QProcess and for finding its own file path.
    QCoreApplication app(argc, argv);
    TestSettings t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_settings.moc"
