// Text routines of the shell, the start-up countdowns and the shell's small rules.
#include "core/Settings.h"
#include "core/ShellRules.h"
#include "core/TextRoutines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Makes a file of one byte. A failed open is recorded as a test failure but ends only this helper;
// the slot goes on.
static void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Table rows for the pure text and layout functions, and real temporary folders for ClearFolder
// and the countdowns.
class TestTextRoutines : public QObject {
    Q_OBJECT
private slots:
    // Each masked character becomes one star. Blanks, digits and the signs ! ? , . - stay.
    void maskSentenceLetters_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("plain") << "Guten Tag!"
                               << "***** ***!";
        QTest::newRow("kept marks") << "Wie geht's? 1-2, 3."
                                    << "*** ******? 1-2, 3.";
        // The curly apostrophe stays, while the straight one in the row above is masked: geht's
        // gives six stars there.
        QTest::newRow("typographic apostrophe kept")
            << QStringLiteral("Wie geht\u2019s") << QStringLiteral("*** ****\u2019*");
        QTest::newRow("umlauts masked") << QStringLiteral("Grüße ß") << "***** *";
        // Only the ASCII full stop is kept; the Chinese one turns into a star like the characters
        // before it.
        QTest::newRow("chinese masked") << QStringLiteral("你好。") << "***";
        QTest::newRow("other punctuation") << "a;b:c'\"(x)"
                                           << "**********";
        QTest::newRow("empty") << ""
                               << "";
    }
    void maskSentenceLetters() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(MaskSentenceLetters(in), out);
        // Equal length keeps every position in the masked text in line with the original.
        QCOMPARE(MaskSentenceLetters(in).size(), in.size());
    }

    void stripBracketedText_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Only the bracket and its content go; the blank before it stays.
        QTest::newRow("half width") << "Haus (n.)"
                                    << "Haus ";
        QTest::newRow("full width") << QStringLiteral("房子（名词）") << QStringLiteral("房子");
        // The closing bracket need not be of the same width as the opening one.
        QTest::newRow("mixed close") << QStringLiteral("a(b）c") << "ac";
        QTest::newRow("mixed open") << QStringLiteral("a（b)c") << "ac";
        QTest::newRow("two parts") << "a(1)b(2)c"
                                   << "abc";
        // The first closing bracket ends the part: "(b(c)" is cut from "a(b(c)d)e" and "ad)e" is
        // left.
        QTest::newRow("no nesting") << "a(b(c)d)e"
                                    << "ad)e";
        // Without a closing bracket all the rest of the text goes.
        QTest::newRow("unclosed") << "ab(cd"
                                  << "ab";
        QTest::newRow("stray close kept") << "ab)c"
                                          << "ab)c";
        QTest::newRow("none") << QStringLiteral("der Tisch") << QStringLiteral("der Tisch");
        QTest::newRow("square kept") << "a[b]"
                                     << "a[b]";
    }
    void stripBracketedText() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(StripBracketedText(in), out);
    }

    // A blank goes between neighbours and not after the last one, so seven letters become thirteen
    // characters.
    void spaceOutText_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("two letters") << "ab"
                                     << "a b";
        QTest::newRow("product") << "Vokabro"
                                 << "V o k a b r o";
        QTest::newRow("one") << "x"
                             << "x";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("chinese") << QStringLiteral("关于") << QStringLiteral("关 于");
    }
    void spaceOutText() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(SpaceOutText(in), out);
    }

    void meaningText_data() {
        QTest::addColumn<QString>("ciXing");
        QTest::addColumn<QString>("ciYi");
        QTest::addColumn<QString>("out");
        QTest::newRow("both") << "n." << QStringLiteral("房子") << QStringLiteral("[n.] 房子");
        QTest::newRow("no part of speech") << "" << QStringLiteral("房子") << QStringLiteral("房子");
        // Without a meaning the part of speech is dropped too; 无 stands alone and not behind
        // "[n.]".
        QTest::newRow("no meaning") << "n."
                                    << "" << QStringLiteral("无");
        QTest::newRow("nothing") << ""
                                 << "" << QStringLiteral("无");
    }
    void meaningText() {
        QFETCH(QString, ciXing);
        QFETCH(QString, ciYi);
        QFETCH(QString, out);
        QCOMPARE(MeaningText(ciXing, ciYi), out);
    }

    // Builds a folder with each kind of entry, clears it once and then checks what is left, level
    // by level.
    void clearFolderRemovesReadOnlyKeepsDotFolders() {
        QTemporaryDir dir;
        const QString t = dir.filePath("Temp");
        QVERIFY(QDir().mkpath(t + "/sub/deeper"));
        QVERIFY(QDir().mkpath(t + "/.keep"));
        touch(t + "/Sound.mp3");
        touch(t + "/ro.wav");
        touch(t + "/.hidden");
        touch(t + "/sub/a.mp3");
        touch(t + "/sub/deeper/b.mp3");
        touch(t + "/.keep/c.txt");
        QVERIFY(QFile::setPermissions(t + "/ro.wav", QFile::ReadOwner));
        // A read-only sub-folder: its contents go all the same.
        QVERIFY(QFile::setPermissions(t + "/sub/deeper", QFile::ReadOwner | QFile::ExeOwner));
        // A link to a folder outside Temp is removed, the folder it points at is untouched.
        QVERIFY(QDir().mkpath(dir.filePath("outside")));
        touch(dir.filePath("outside/precious.dat"));
        // If ClearFolder walked into the link as into a sub-folder, it would delete precious.dat.
        QVERIFY(QFile::link(dir.filePath("outside"), t + "/link"));

        QVERIFY(ClearFolder(t));
        // Hidden entries have to be asked for, or .keep would not be listed and a left-over
        // .hidden would go unseen. Both sound files and the link are gone.
        QCOMPARE(QDir(t).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{".keep", "sub"}));
        QVERIFY(QDir(t + "/sub").entryList(QDir::Files).isEmpty());
        // Sub-folders are emptied at each depth but stay themselves.
        QVERIFY(QFileInfo(t + "/sub/deeper").isDir());
        QVERIFY(QDir(t + "/sub/deeper").entryList(QDir::Files).isEmpty());
        // A dot folder keeps its content, whereas the dot file beside it was removed.
        QVERIFY(QFileInfo::exists(t + "/.keep/c.txt"));
        QVERIFY(QFileInfo::exists(dir.filePath("outside/precious.dat")));
    }

    void clearFolderMissingIsQuiet() {
        QTemporaryDir dir;
        // A folder that is not there counts as cleared, and it is not made either.
        QVERIFY(ClearFolder(dir.filePath("nope")));
        QVERIFY(!QFileInfo::exists(dir.filePath("nope")));
    }

    void elapsedTime_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // 3725 is 3600 + 2 * 60 + 5, so one hour, two minutes and five seconds.
        QTest::newRow("3725 s") << qint64(3725) << QStringLiteral("时间［01:02:05］");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("时间［00:00:00］");
        QTest::newRow("59 s") << qint64(59) << QStringLiteral("时间［00:00:59］");
        // Hours are not turned into days; they grow to three digits when needed.
        QTest::newRow("hundred hours") << qint64(360000 + 61) << QStringLiteral("时间［100:01:01］");
    }
    void elapsedTime() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(shell::ElapsedTimeText(seconds), text);
    }

    // FirstPageTS=2 and Hint_TS=1 across three starts.
    void countdownsAcrossRuns() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        {
            Settings s(path);
            s.WriteInteger("SystemSet", "FirstPageTS", 2);
            s.WriteInteger("SystemSet", "Hint_TS", 1);
        }
        // The hint shows as long as the stored number is above 0: 2 and 1 give true, 0 gives
        // false.
        const bool f12[] = {true, true, false};
        // Here the value before the countdown is returned, so the 1 is seen once and then 0.
        const int hints[] = {1, 0, 0};
        const int leftF12[] = {1, 0, 0};
        for (int run = 0; run < 3; ++run) {
            Settings s(path); // a new process each time
            QCOMPARE(shell::TakeFirstPageHint(s), f12[run]);
            QCOMPARE(shell::TakeHintCountdown(s), hints[run]);
            // Reads back through an object of its own. The default -9 would show a removed key,
            // and the expected zeros show that the count stops at 0 and does not go negative.
            Settings after(path);
            QCOMPARE(after.ReadInteger("SystemSet", "FirstPageTS", -9), leftF12[run]);
            QCOMPARE(after.ReadInteger("SystemSet", "Hint_TS", -9), 0);
        }
    }

    void moduleGeometry_data() {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("fixed");
        QTest::addColumn<QRect>("rect");
        // The fixed size is used only if the area is more than 10 larger in both directions. The
        // spare 11 is halved to 5.5 and rounded up, which gives the 6.
        QTest::newRow("fixed centred") << QSize(815, 637) << QSize(804, 626) << QRect(6, 6, 804, 626);
        // A width of 814 leaves exactly 10, which is not enough. The module then fills the area in
        // both directions with a margin of 5: 814 - 10 = 804 and 700 - 10 = 690.
        QTest::newRow("narrow fills") << QSize(814, 700) << QSize(804, 626) << QRect(5, 5, 804, 690);
        QTest::newRow("low fills") << QSize(900, 636) << QSize(804, 626) << QRect(5, 5, 890, 626);
        // Centred with (1001 - 804) / 2 = 98.5, rounded up to 99, and (900 - 626) / 2 = 137.
        QTest::newRow("big centred") << QSize(1001, 900) << QSize(804, 626) << QRect(99, 137, 804, 626);
        // A default QSize is invalid and stands for a module without a fixed size, which fills the
        // area whatever its size.
        QTest::newRow("others fill") << QSize(814, 636) << QSize() << QRect(5, 5, 804, 626);
    }
    void moduleGeometry() {
        QFETCH(QSize, area);
        QFETCH(QSize, fixed);
        QFETCH(QRect, rect);
        QCOMPARE(shell::ModuleGeometry(area, fixed), rect);
    }

    void feedbackMail() {
        // The date is passed in, so the text does not depend on the day of the run. Month and day
        // must come out with two digits.
        const QString url = shell::FeedbackMailUrl("fb@example.org", QDate(2026, 3, 5));
        // Line breaks are written as %0D%0A, while the Chinese text and the blanks stay as they
        // are.
        QCOMPARE(url,
                 QStringLiteral("mailto:fb@example.org?subject=《Vokabro》用户反馈信息&body="
                                "Trelmont，您好！%0D%0A%0D%0A     日    期：2026年03月05日%0D%0A"
                                "     软件名称：Vokabro 3.0 Build 2017.12.18%0D%0A     反馈问题：%0D%0A"));
    }
};

// Makes a QCoreApplication only, so the tests run without a display.
QTEST_GUILESS_MAIN(TestTextRoutines)
#include "test_text_routines.moc"
