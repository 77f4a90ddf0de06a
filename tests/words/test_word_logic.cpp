// Rules of the word modules that need no window: answers, neighbours, the
// countdown, listen-and-choose drawing and the progress decisions.
#include <QtTest>

#include "common/FullDisk.h"

#include "lesson/AnswerCheck.h"
#include "lesson/LessonRows.h"
#include "lesson/LessonText.h"
#include "words/logic/Countdown.h"
#include "words/logic/ListenChoose.h"
#include "words/logic/ProgressRules.h"
#include "words/logic/WordText.h"

using namespace words;

// Checks the rules behind the word frames without opening a window: text comparison and
// formatting, the countdown, the queue of listen-and-choose, and the decisions on storing and
// offering a run. QtTest runs a slot once for each row that its _data partner adds, and QFETCH
// pulls the columns in by name and type. The slots share no members, so one can be run alone or
// moved. Random draws start from fixed seeds, so a failure repeats with the same numbers. The two
// list-file slots write real files, in a temporary folder and on a nearly full disk.
class TestWordLogic : public QObject {
    Q_OBJECT
private slots:
    // The rows pin down how forgiving the check is: blanks around the input are dropped and the
    // two Unicode spellings of an umlaut count as one, but letter case, inner blanks and
    // substitutes such as ae or ss make the answer wrong.
    void answers_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("right");
        QTest::newRow("exact") << "der Tisch"
                               << "der Tisch" << true;
        QTest::newRow("outer blanks") << "  der Tisch \t"
                                      << "der Tisch" << true;
        QTest::newRow("case") << "Der Tisch"
                              << "der Tisch" << false;
        QTest::newRow("inner blanks count") << "der  Tisch"
                                            << "der Tisch" << false;
        QTest::newRow("no umlaut folding") << "Mudigkeit"
                                           << "Müdigkeit" << false;
        QTest::newRow("ae is not ä") << "Maedchen"
                                     << "Mädchen" << false;
        QTest::newRow("ss is not ß") << "Strasse"
                                     << "Straße" << false;
        QTest::newRow("umlaut right") << "die Straße"
                                      << "die Straße" << true;
        // The bytes CC 88 are a combining diaeresis after a plain u, as some keyboards and systems
        // produce it. A bare code-unit comparison with the single letter ü would fail. The hex
        // escape ends at 88 because l is no hex digit; a following letter from a to f would be
        // swallowed by it.
        QTest::newRow("decomposed umlaut") << QString::fromUtf8("Mu\xCC\x88ll") << "Müll" << true;
        QTest::newRow("empty") << ""
                               << "der Tisch" << false;
        QTest::newRow("only blanks") << "   "
                                     << "der Tisch" << false;
        // Equal texts are not enough: an empty input stays wrong even when the stored word is
        // empty too, so pressing Return on a blank field cannot score.
        QTest::newRow("empty against empty word") << ""
                                                  << "" << false;
        // Trimming applies to the input alone. The stored word is taken as it stands, so its
        // leading blank makes the two differ.
        QTest::newRow("stored not trimmed") << "Tisch"
                                            << " Tisch" << false;
    }
    void answers() {
        QFETCH(QString, input);
        QFETCH(QString, stored);
        QFETCH(bool, right);
        QCOMPARE(lesson::AnswerIsRight(input, stored), right);
    }

    void blankInput() {
        // A null QString, as an untouched variable holds, must count as blank just like a text of
        // blanks and tabs.
        QVERIFY(lesson::AnswerIsBlank(QString()));
        QVERIFY(lesson::AnswerIsBlank(QStringLiteral(" \t ")));
        QVERIFY(!lesson::AnswerIsBlank(QStringLiteral(" a ")));
    }

    void meaningText() {
        // Builds a row with just the two fields that meaningText() reads here; the other fields
        // keep their defaults.
        auto meaning = [](const char* ciXing, const char* ciYi, bool emptyWhenNone = false) {
            WordRow w;
            w.ciXing = QString::fromUtf8(ciXing);
            w.ciYi = QString::fromUtf8(ciYi);
            return w.meaningText(emptyWhenNone);
        };
        QCOMPARE(meaning("名", "桌子"), QStringLiteral("[名] 桌子"));
        QCOMPARE(meaning("", "桌子"), QStringLiteral("桌子"));
        // Without a meaning the word class is dropped as well: the result is the placeholder
        // alone, not "[名] 无".
        QCOMPARE(meaning("名", ""), QStringLiteral("无"));
        // QString compares null and empty as equal, so this holds for either; callers should test
        // with isEmpty(), not isNull().
        QCOMPARE(meaning("名", "", true), QString());
        QCOMPARE(lesson::PositionText(3, 20), QStringLiteral("3/20"));
        // A total of 0 gives no text instead of "0/0", which keeps the position display blank for
        // an empty lesson.
        QCOMPARE(lesson::PositionText(0, 0), QString());
    }

    // The separator belongs between two parts that are both there. The rows therefore leave out
    // the meaning or the forms in turn and check that no stray line break stays behind.
    void meaningWithForms_data() {
        QTest::addColumn<QString>("ciXing");
        QTest::addColumn<QString>("ciYi");
        QTest::addColumn<QString>("forms");
        QTest::addColumn<bool>("emptyWhenNoMeaning");
        QTest::addColumn<QString>("shown");
        QTest::newRow("noun") << "名"
                              << "桌子"
                              << "复数：die Tische" << false << "[名] 桌子\n复数：die Tische";
        QTest::newRow("verb") << "动"
                              << "去；走"
                              << "gehen – ging – ist gegangen" << false
                              << "[动] 去；走\ngehen – ging – ist gegangen";
        QTest::newRow("no forms") << "形"
                                  << "美丽的"
                                  << "" << false << "[形] 美丽的";
        // Forms made of blanks count as none; otherwise the text would end in a line break and two
        // blanks.
        QTest::newRow("blank forms") << "形"
                                     << "美丽的"
                                     << "  " << false << "[形] 美丽的";
        QTest::newRow("no meaning") << "名"
                                    << ""
                                    << "无复数" << false << "无\n无复数";
        // With the flag set the placeholder goes and the line break with it: "无复数", not a line
        // break followed by "无复数".
        QTest::newRow("no meaning shown") << "名"
                                          << ""
                                          << "无复数" << true << "无复数";
    }
    void meaningWithForms() {
        QFETCH(QString, ciXing);
        QFETCH(QString, ciYi);
        QFETCH(QString, forms);
        QFETCH(bool, emptyWhenNoMeaning);
        QFETCH(QString, shown);
        QCOMPARE(MeaningWithForms(ciXing, ciYi, forms, QStringLiteral("\n"), emptyWhenNoMeaning), shown);
        // Does not depend on the data row. It shows that the separator is the one passed in, here
        // a full-width blank, and that the last argument may be left out.
        QCOMPARE(MeaningWithForms("名", "桌子", "复数：die Tische", QStringLiteral("　")),
                 QStringLiteral("[名] 桌子　复数：die Tische"));
    }

    // Positions count from 1, and an empty string means that there is no neighbour on that side.
    void neighbours_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("i");
        QTest::addColumn<QString>("prev");
        QTest::addColumn<QString>("next");
        QTest::newRow("first") << 4 << 1 << ""
                               << "b";
        QTest::newRow("middle") << 4 << 2 << "a"
                                << "c";
        QTest::newRow("last") << 4 << 4 << "c"
                              << "";
        QTest::newRow("only word") << 1 << 1 << ""
                                   << "";
        QTest::newRow("two, second") << 2 << 2 << "a"
                                     << "";
    }
    void neighbours() {
        QFETCH(int, n);
        QFETCH(int, i);
        QFETCH(QString, prev);
        QFETCH(QString, next);
        const QStringList all{"a", "b", "c", "d"};
        // The list is cut to n words so that its length and n agree. For n = 4 and i = 2 the
        // neighbours are a and c; for n = 2 and i = 2 the c beyond the cut must not appear as
        // next.
        const Neighbours nb = NeighbourWords(all.mid(0, n), i, n);
        QCOMPARE(nb.previous, prev);
        QCOMPARE(nb.next, next);
    }

    // The argument is elapsed milliseconds, and the display drops by one per full second: 999
    // still shows 15, 1000 shows 14, 15000 shows 0. The time-out comes at 16000, so the 0 stays
    // visible for a whole second.
    void countdown() {
        QCOMPARE(CountdownAt(0).shown, 15);
        QVERIFY(!CountdownAt(0).timedOut);
        QCOMPARE(CountdownAt(999).shown, 15);
        QCOMPARE(CountdownAt(1000).shown, 14);
        QCOMPARE(CountdownAt(15000).shown, 0);
        QVERIFY(!CountdownAt(15999).timedOut);
        QVERIFY(CountdownAt(16000).timedOut);
        // a late tick never skips the time-out
        QVERIFY(CountdownAt(17500).timedOut);
        // More than an hour late, as after a suspended machine: the time-out is a threshold, so a
        // tick need not hit 16000 exactly.
        QVERIFY(CountdownAt(3600 * 1000 + 16000).timedOut);
        QCOMPARE(CountdownPrompt(15), QStringLiteral(" 您是否记得这个单词？判断时间(秒)：15"));
    }

    // Nothing is answered between the draws, so the front of the queue stays row 3 through all 200
    // questions while the wrong options and the slot of the right one change.
    void choiceDrawsEachDistractorOnce() {
        std::mt19937 rng(7);
        ListenChoose lc;
        lc.start({"3", "1", "2", "5", "4", "6"});
        QSet<int> rightSlots;
        for (int k = 0; k < 200; ++k) {
            const ChoiceQuestion q = lc.draw(rng);
            QCOMPARE(q.row, 3);
            QCOMPARE(q.optionCount(), 4);
            QCOMPARE(q.slotRows.at(q.rightSlot), 3);
            // Together with the range check this means that the four options are four different
            // rows of the lesson, so no meaning row is offered twice.
            QSet<int> seen;
            for (int r : q.slotRows) {
                QVERIFY(r >= 1 && r <= 6);
                QVERIFY(!seen.contains(r));
                seen.insert(r);
            }
            // If the slots are equally likely, 200 draws miss one of them with a chance far below
            // one in a billion, so the check on the size below does not hang on luck.
            rightSlots.insert(q.rightSlot);
        }
        QCOMPARE(rightSlots.size(), 4); // every slot gets the right answer sometimes
    }

    void choiceSmallLessons_data() {
        QTest::addColumn<int>("n");
        QTest::newRow("one word") << 1;
        QTest::newRow("two words") << 2;
        QTest::newRow("three words") << 3;
    }
    // Answers short lessons rightly to the end. The number of options follows the size of the
    // lesson, not what is left: with n = 3 the last question still has three options, two of them
    // words already answered.
    void choiceSmallLessons() {
        QFETCH(int, n);
        QStringList order;
        for (int i = 1; i <= n; ++i)
            order << QString::number(i);
        std::mt19937 rng(1);
        ListenChoose lc;
        lc.start(order);
        int asked = 0;
        // The limit of 20 turns a queue that never empties into a failed comparison of asked with
        // n instead of a hanging test.
        while (!lc.finished() && asked < 20) {
            const ChoiceQuestion q = lc.draw(rng);
            QCOMPARE(q.optionCount(), n);
            QVERIFY(q.rightSlot < n);
            // Used slots come first and the rest hold -1, so a slot can be tested for a word
            // before its row is looked up.
            for (int s = n; s < 4; ++s)
                QCOMPARE(q.slotRows.at(s), -1);
            QVERIFY(lc.answer(q, q.rightSlot));
            ++asked;
        }
        QCOMPARE(asked, n);
        QCOMPARE(lc.done(), n);
    }

    void choiceWrongGoesToTheBack() {
        std::mt19937 rng(3);
        ListenChoose lc;
        lc.start({"1", "2", "3", "4"});
        ChoiceQuestion q = lc.draw(rng);
        // The next slot round is a wrong one for any right slot, for example 3 gives 0. It holds a
        // word because the lesson has four.
        QVERIFY(!lc.answer(q, (q.rightSlot + 1) % 4));
        // Row 1 moves from the front to the back, so the queue keeps its length and the word is
        // asked again after the others.
        QCOMPARE(lc.remaining(), QStringList({"2", "3", "4", "1"}));
        QCOMPARE(lc.done(), 0);
        QCOMPARE(lc.wrongCount(), 1);
        q = lc.draw(rng);
        QVERIFY(lc.answer(q, q.rightSlot));
        QCOMPARE(lc.done(), 1);
        QCOMPARE(lc.rightCount(), 1);
        QCOMPARE(lc.remaining(), QStringList({"3", "4", "1"}));
    }

    void choiceListFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("WZStrList.dat");
        QVERIFY(ListenChoose::writeList(path, {"7", "2", "12"}));
        QCOMPARE(ListenChoose::readList(path), QStringList({"7", "2", "12"}));
        // A missing file reads as an empty list, the same result as a file with no entries.
        QVERIFY(ListenChoose::readList(dir.filePath("missing.dat")).isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Mixes a Windows line end, a line that is no number and an empty line. Reading must drop
        // the carriage return and skip the other two, leaving 3 and 5.
        f.write("3\r\nx\n\n5\n");
        // Closing flushes the buffer of QFile; before that, readList() might still find the file
        // empty.
        f.close();
        QCOMPARE(ListenChoose::readList(path), QStringList({"3", "5"}));
    }

    // A full disk: the remaining list is written whole or not at all, the old one stays.
    void choiceListKeptOnFullDisk() {
        FullDisk disk;
        // A machine that cannot provide such a disk skips the test with the reason instead of
        // failing it.
        if (!disk.usable())
            QSKIP(disk.why());
        const QString path = disk.filePath("WZStrList.dat");
        // The old list has to be written before the disk is filled, as it is what must survive the
        // failed write.
        QVERIFY(ListenChoose::writeList(path, {"7", "2", "12"}));
        QVERIFY(disk.fill());
        // The numbers from 1 to 3000 take 10893 digits without any line ends, far more than the
        // three-entry list they would replace.
        QStringList many;
        for (int i = 1; i <= 3000; ++i)
            many << QString::number(i);
        QString error;
        QVERIFY(!ListenChoose::writeList(path, many, &error));
        QVERIFY2(error.contains(QStringLiteral("磁盘空间不足")), qPrintable(error));
        QCOMPARE(ListenChoose::readList(path), QStringList({"7", "2", "12"}));
        // A half-written helper file would show up here as a third entry. Hidden is needed because
        // the name of the filler starts with a dot.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({".filler", "WZStrList.dat"}));
    }

    // With rows left, wz keeps the mode and finish is 1. With none left, wz moves on to the
    // following mode, from the last one back to 1, and finish is 0: spelling with rows gives 4,
    // spelling empty gives 1.
    void storeDecisions_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("writes");
        QTest::addColumn<int>("wz");
        QTest::addColumn<int>("finish");
        QTest::addColumn<int>("residual"); // -1: not written
        QTest::addColumn<int>("recordWZ"); // -1: not written
        QTest::addColumn<bool>("copy");
        QTest::addColumn<bool>("list");
        // first memorisation: rows left 9, current row 4
        QTest::newRow("browse empty") << 1 << 1 << true << false << 0 << 0 << -1 << -1 << false << false;
        QTest::newRow("browse rows") << 1 << 1 << false << false << 0 << 0 << -1 << -1 << false << false;
        QTest::newRow("follow empty") << 1 << 2 << true << true << 3 << 0 << 0 << -1 << false << false;
        // Follow-reading is the mode that stores the current row, 4, and no residual count.
        QTest::newRow("follow rows") << 1 << 2 << false << true << 2 << 1 << -1 << 4 << true << false;
        QTest::newRow("word empty") << 1 << 3 << true << true << 4 << 0 << 0 << -1 << false << false;
        QTest::newRow("word rows") << 1 << 3 << false << true << 3 << 1 << 9 << -1 << true << false;
        QTest::newRow("spell empty") << 1 << 4 << true << true << 1 << 0 << 0 << -1 << false << false;
        QTest::newRow("spell rows") << 1 << 4 << false << true << 4 << 1 << 9 << -1 << true << false;
        // word review: rows left 9, remaining list 5
        QTest::newRow("recall empty") << 2 << 1 << true << true << 2 << 0 << 0 << -1 << false << false;
        QTest::newRow("recall rows") << 2 << 1 << false << true << 1 << 1 << 9 << -1 << true << false;
        QTest::newRow("choose empty") << 2 << 2 << true << true << 3 << 0 << 0 << -1 << false << false;
        // The count comes from the remaining list, 5, and not from the 9 table rows, since this
        // mode works through the list; the list is therefore written too.
        QTest::newRow("choose rows") << 2 << 2 << false << true << 2 << 1 << 5 << -1 << true << true;
        QTest::newRow("dictation empty") << 2 << 3 << true << true << 1 << 0 << 0 << -1 << false << false;
        QTest::newRow("dictation rows") << 2 << 3 << false << true << 3 << 1 << 9 << -1 << true << false;
    }
    void storeDecisions() {
        QFETCH(int, module);
        QFETCH(int, mode);
        QFETCH(bool, empty);
        QFETCH(bool, writes);
        QFETCH(int, wz);
        QFETCH(int, finish);
        QFETCH(int, residual);
        QFETCH(int, recordWZ);
        QFETCH(bool, copy);
        QFETCH(bool, list);
        const WordModule m = module == 1 ? WordModule::FirstMemory : WordModule::Review;
        // Rows left, current row and list length have different values, 9, 4 and 5, so a mix-up of
        // these arguments shows in the results.
        const StoreDecision d = DecideStore(m, mode, empty, empty ? 0 : 9, empty ? 0 : 4, empty ? 0 : 5);
        QCOMPARE(d.writeKeys, writes);
        // When nothing is written the other fields carry no meaning, so their columns are not
        // compared. The return ends this data row alone.
        if (!writes)
            return;
        QCOMPARE(d.unfinishedWZ, wz);
        QCOMPARE(d.finishProgress, finish);
        // One column tests flag and value together: a cleared flag is mapped to -1, which no real
        // count uses.
        QCOMPARE(d.writeResidual ? d.residual : -1, residual);
        QCOMPARE(d.writeRecordWZ ? d.recordWZ : -1, recordWZ);
        QCOMPARE(d.copyTable, copy);
        QCOMPARE(d.writeChoiceList, list);
    }

    // Word by word and listen-and-choose ask from 5 words left; with 4 or fewer they apply without
    // asking. The other rows ask even for a single word.
    void offers_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("residual");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<bool>("ask");
        QTest::newRow("browse never") << 1 << 1 << 9 << false << false;
        // Asks even with a residual of 0, because storing a follow-reading run writes no residual
        // count.
        QTest::newRow("follow always") << 1 << 2 << 0 << true << true;
        QTest::newRow("word by word 3 left") << 1 << 3 << 3 << true << false;
        QTest::newRow("word by word 4 left") << 1 << 3 << 4 << true << false;
        QTest::newRow("word by word 5 left") << 1 << 3 << 5 << true << true;
        QTest::newRow("spelling 1 left") << 1 << 4 << 1 << true << true;
        QTest::newRow("recall 7 left") << 2 << 1 << 7 << true << true;
        QTest::newRow("recall 1 left") << 2 << 1 << 1 << true << true;
        QTest::newRow("choose 4 left") << 2 << 2 << 4 << true << false;
        QTest::newRow("choose 5 left") << 2 << 2 << 5 << true << true;
        QTest::newRow("dictation 2 left") << 2 << 3 << 2 << true << true;
    }
    void offers() {
        QFETCH(int, module);
        QFETCH(int, mode);
        QFETCH(int, residual);
        QFETCH(bool, applies);
        QFETCH(bool, ask);
        const WordModule m = module == 1 ? WordModule::FirstMemory : WordModule::Review;
        // The third argument is the stored finish value. An offer needs a 1, the value stored for
        // a run with rows left; 0 and 2 are tried below and must not apply.
        const OfferDecision o = DecideOffer(m, mode, 1, residual);
        QCOMPARE(o.applies, applies);
        QCOMPARE(o.ask, ask);
        QVERIFY(!DecideOffer(m, mode, 0, residual).applies);
        QVERIFY(!DecideOffer(m, mode, 2, residual).applies);
    }

    // The question for follow-reading names no number, as no count is stored for it; the one for
    // recall contains the count passed in.
    void offerTexts() {
        QCOMPARE(DecideOffer(WordModule::FirstMemory, 2, 1, 0).question,
                 QStringLiteral("上次未学完，是否要接着继续学完吗？"));
        QCOMPARE(DecideOffer(WordModule::Review, 1, 1, 7).question,
                 QStringLiteral("上次有 7 个单词未学完，是否要继续学完吗？"));
    }
};

// Starts the tests without a GUI application, which is enough for strings and files. A test that
// creates a widget needs QTEST_MAIN.
QTEST_GUILESS_MAIN(TestWordLogic)
#include "test_word_logic.moc"
