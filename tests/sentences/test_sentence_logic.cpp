// Input practice and the settings of sentence reading, without a window.
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "core/Settings.h"
#include "lesson/LessonText.h"
#include "sentences/logic/PracticeDisplay.h"
#include "sentences/logic/SentenceSettings.h"
#include "sentences/logic/TypingPractice.h"

using namespace sentences;

namespace {
// A run over a list: the first entry is the current row after every move, as
// in TextTemp after a removal or a move to the end.
class ListRun : public PracticeRun {
public:
    // rows is public so that a test can compare the whole order after a step, not just the current
    // row.
    explicit ListRun(QStringList list) : rows(std::move(list)) {}
    int count() const override { return int(rows.size()); }
    // value(0) gives an empty string on an empty list, where first() or at(0) would assert.
    // emptyRun depends on this.
    QString currentSentence() const override { return rows.value(0); }
    // Needs at least one row, as does moveCurrentToEnd: removeFirst and takeFirst have no answer
    // for an empty list. The next row becomes current simply by sliding to the front.
    void removeCurrent() override { rows.removeFirst(); }
    void moveCurrentToEnd() override { rows.append(rows.takeFirst()); }
    QStringList rows;
};
} // namespace

// Slots with a _data partner run once per row of its table. The rest are single scenarios that
// drive TypingPractice or SentenceSettings step by step. No clock is involved: a test calls tick()
// itself where the window would have a timer fire.
class TestSentenceLogic : public QObject {
    Q_OBJECT
private slots:
    // Letters turn into asterisks one for one. Blanks, digits, comma, full stop, hyphen, question
    // mark and exclamation mark stay, and so does the typographic apostrophe, but not the straight
    // one, the colon or the quotes. "geht's" therefore gives six asterisks, while the same word
    // with U+2019 gives four, the mark and one more.
    void maskedDisplay_data() {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("mask");
        QTest::newRow("question") << "Wie geht es Ihnen?"
                                  << "*** **** ** *****?";
        QTest::newRow("comma and full stop") << "Danke, gut."
                                             << "*****, ***.";
        QTest::newRow("digits and hyphen") << "Der Zug fährt um 7-8 Uhr ab!"
                                           << "*** *** ***** ** 7-8 *** **!";
        QTest::newRow("typographic apostrophe kept")
            << QStringLiteral("Wie geht\u2019s dir?") << QStringLiteral("*** ****\u2019* ***?");
        QTest::newRow("straight apostrophe masked") << "Wie geht's dir?"
                                                    << "*** ****** ***?";
        QTest::newRow("umlauts and sharp s")
            << QStringLiteral("Schöne Grüße aus Köln.") << "****** ***** *** ****.";
        QTest::newRow("capital umlauts")
            << QStringLiteral("Übermorgen, Ärger, Öl.") << "**********, *****, **.";
        QTest::newRow("colon and quotes masked")
            << QStringLiteral("Er sagt: \u201eJa\u201c.") << QStringLiteral("** ***** ****.");
    }
    void maskedDisplay() {
        QFETCH(QString, sentence);
        QFETCH(QString, mask);
        const PracticeView before = PracticeDisplay(PracticeMode::Mask, sentence, QStringLiteral("译文"));
        QCOMPARE(before.sentence, mask);
        // One asterisk per character keeps the mask aligned with the sentence, position by
        // position. A mask that dropped or doubled a character could still look plausible, so the
        // length is checked by itself.
        QCOMPARE(before.sentence.size(), sentence.size());
        QVERIFY(before.sentenceVisible && before.translationVisible);
        // after Enter the sentence label still shows the mask
        QCOMPARE(PracticeDisplay(PracticeMode::Mask, sentence, QString(), true).sentence, mask);
    }

    // The mode comes in as the stored number and goes through PracticeModeFrom, so the table
    // covers that conversion as well as the display.
    void modes_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("revealed");
        QTest::addColumn<QString>("shownSentence");
        QTest::addColumn<bool>("visible");
        QTest::newRow("对照练习") << 1 << false << "Guten Tag!" << true;
        QTest::newRow("对位练习") << 2 << false << "***** ***!" << true;
        QTest::newRow("听写练习 hides both") << 3 << false << "Guten Tag!" << false;
        QTest::newRow("听写练习 after Enter") << 3 << true << "Guten Tag!" << true;
        // An unknown number behaves like mode 1: plain sentence, both texts visible. This is the
        // conversion alone; SentenceSettings::learnMode clamps before that, and a stored 9 reads
        // as 3 there.
        QTest::newRow("unknown stored mode") << 7 << false << "Guten Tag!" << true;
    }
    void modes() {
        QFETCH(int, stored);
        QFETCH(bool, revealed);
        QFETCH(QString, shownSentence);
        QFETCH(bool, visible);
        const PracticeView v = PracticeDisplay(PracticeModeFrom(stored), QStringLiteral("Guten Tag!"),
                                               QStringLiteral("你好！"), revealed);
        QCOMPARE(v.sentence, shownSentence);
        QCOMPARE(v.translation, QStringLiteral("你好！"));
        QCOMPARE(v.sentenceVisible, visible);
        // Sentence and translation share one expected value, because dictation hides both and
        // Enter brings both back.
        QCOMPARE(v.translationVisible, visible);
    }

    // Blanks and tabs around the input do not count; case, punctuation, inner blanks and spelling
    // do. Input with nothing but blanks is no answer at all, so it is Ignored and not Wrong.
    void judging_data() {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("verdict");
        const QString s = QStringLiteral("Wie heißt du?");
        // The verdicts go into the table as int, matching the column type, which spares the enum a
        // metatype declaration.
        auto right = int(TypingPractice::Verdict::Right);
        auto wrong = int(TypingPractice::Verdict::Wrong);
        auto ignored = int(TypingPractice::Verdict::Ignored);
        QTest::newRow("exact") << s << s << right;
        QTest::newRow("trailing blank") << s << s + " " << right;
        QTest::newRow("outer blanks and tab") << s << "\t " + s + "  " << right;
        QTest::newRow("wrong case") << s << QStringLiteral("wie heißt du?") << wrong;
        QTest::newRow("missing question mark") << s << QStringLiteral("Wie heißt du") << wrong;
        QTest::newRow("double inner blank") << s << QStringLiteral("Wie  heißt du?") << wrong;
        QTest::newRow("ss for sharp s") << s << "Wie heisst du?" << wrong;
        QTest::newRow("blank input") << s << "   " << ignored;
        QTest::newRow("empty input") << s << "" << ignored;
        // Typed as a plus its combining diaeresis (some input methods), the sentence as one letter.
        const QString girl = QStringLiteral("Das M\u00e4dchen hei\u00dft Anna.");
        // Form D splits the a-umlaut into the letter a and U+0308. The sharp s has no
        // decomposition, so the 23 characters become 24; the check below makes sure the input
        // really differs from the sentence before the row relies on it.
        const QString decomposed = girl.normalized(QString::NormalizationForm_D);
        QCOMPARE(decomposed.size(), girl.size() + 1);
        QTest::newRow("decomposed input is the same letter") << girl << decomposed << right;
        // An o with the combining diaeresis composes to another letter than the sentence has. It
        // must stay wrong, which shows that marks are compared and not just dropped.
        QTest::newRow("decomposed input, wrong letter")
            << girl << QStringLiteral("Das Mo\u0308dchen hei\u00dft Anna.") << wrong;
    }
    void judging() {
        QFETCH(QString, sentence);
        QFETCH(QString, typed);
        QFETCH(int, verdict);
        // The second sentence keeps the judged one from being the last, so finished stays false
        // whatever the verdict.
        ListRun run({sentence, QStringLiteral("Ich heiße Anna.")});
        TypingPractice p(run);
        p.begin(2);
        const TypingPractice::Judgement j = p.enter(typed);
        QCOMPARE(int(j.verdict), verdict);
        QVERIFY(!j.finished);
        // An ignored Enter leaves no trace: no step waits, no prompt is named and the wait is
        // zero. The checks further down apply to real verdicts only.
        if (j.verdict == TypingPractice::Verdict::Ignored) {
            QVERIFY(!p.pending());
            QVERIFY(j.prompt.isEmpty());
            QCOMPARE(j.waitMs, 0);
            return;
        }
        const bool right = j.verdict == TypingPractice::Verdict::Right;
        QCOMPARE(j.prompt, right ? QStringLiteral("ok.wav") : QStringLiteral("no.wav"));
        // A wrong answer stays on display two seconds longer than a right one before the step is
        // due.
        QCOMPARE(j.waitMs, right ? 1500 : 3500);
        // enter() only records the step; tick() carries it out later.
        QVERIFY(p.pending());
    }

    // Right sentences leave, wrong ones come back after the others, and the run
    // ends when the sentence judged is the last one left.
    void walkThroughRun() {
        // Three rows are the least that show the wrong sentence going behind more than one other:
        // A fails and lands after B and C.
        ListRun run({"A.", "B.", "C."});
        TypingPractice p(run);
        p.begin(3);
        QCOMPARE(p.doneText(), QStringLiteral("完成:0"));
        QCOMPARE(p.totalText(), QStringLiteral("总共:3"));

        QCOMPARE(p.enter("x").waitMs, 3500);                 // A wrong
        QCOMPARE(run.rows, QStringList({"A.", "B.", "C."})); // nothing moves before the timer
        QVERIFY(p.tick());
        QCOMPARE(run.rows, QStringList({"B.", "C.", "A."}));
        QVERIFY(!p.tick()); // one step per judgement

        // The trailing blank is deliberate: the walk takes the same lenient path at the ends as a
        // learner's typing.
        QCOMPARE(p.enter("B. ").waitMs, 1500); // B right
        QVERIFY(p.tick());
        QCOMPARE(run.rows, QStringList({"C.", "A."}));
        QCOMPARE(p.doneText(), QStringLiteral("完成:1"));

        QVERIFY(p.enter("C.").verdict == TypingPractice::Verdict::Right);
        QVERIFY(p.tick());
        QCOMPARE(run.rows, QStringList({"A."}));

        // the wrong sentence came back last; judged as the last row, the run ends
        const TypingPractice::Judgement last = p.enter("a.");
        // Only the case is wrong, yet the run still ends: what counts is that one row was left
        // when it was judged, not the verdict.
        QVERIFY(last.verdict == TypingPractice::Verdict::Wrong);
        QVERIFY(last.finished);
        QCOMPARE(last.waitMs, 0);
        // With the run finished there is nothing left to move, so no step waits and tick() returns
        // false. The row itself stays in the list.
        QVERIFY(!p.pending());
        QVERIFY(!p.tick());
        QCOMPARE(run.rows, QStringList({"A."}));
        // Two sentences were removed and one is still there, but the finished form of the text
        // gives the full total of 3.
        QCOMPARE(p.doneText(true), QStringLiteral("完成:3"));
    }

    // The pending step is a single slot, not a queue. Had the first verdict survived, A. would be
    // gone; had both run, B. would have been touched as well.
    void secondEnterReplacesPendingStep() {
        ListRun run({"A.", "B."});
        TypingPractice p(run);
        p.begin(2);
        p.enter("A.");
        p.enter("A"); // judged again before the timer fired: now wrong
        QVERIFY(!p.lastRight());
        QVERIFY(p.tick());
        QCOMPARE(run.rows, QStringList({"B.", "A."}));
    }

    // After cancel() the right answer no longer removes its sentence, so both rows are still
    // there.
    void cancelDropsPendingStep() {
        ListRun run({"A.", "B."});
        TypingPractice p(run);
        p.begin(2);
        p.enter("A.");
        p.cancel();
        QVERIFY(!p.tick());
        QCOMPARE(run.rows.size(), 2);
    }

    void emptyRun() {
        ListRun run({});
        TypingPractice p(run);
        p.begin(0);
        // The text is not blank, so it is the empty run that makes this Ignored.
        QVERIFY(p.enter("Hallo.").verdict == TypingPractice::Verdict::Ignored);
        QVERIFY(!p.tick());
        QCOMPARE(p.doneText(), QStringLiteral("完成:0"));
    }

    // recNo counts from 1, and 0 stands for an empty run. Backwards needs a row before the current
    // one, forwards a row after it; a single row has neither.
    void stepButtons_data() {
        QTest::addColumn<int>("recNo");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("autoPlay");
        QTest::addColumn<bool>("prior");
        QTest::addColumn<bool>("next");
        QTest::newRow("first") << 1 << 5 << false << false << true;
        QTest::newRow("middle") << 3 << 5 << false << true << true;
        QTest::newRow("last") << 5 << 5 << false << true << false;
        // Row 3 of 5 would allow both directions, as in "middle"; auto-play alone switches them
        // off.
        QTest::newRow("auto-play") << 3 << 5 << true << false << false;
        QTest::newRow("single row") << 1 << 1 << false << false << false;
        QTest::newRow("empty") << 0 << 0 << false << false << false;
    }
    void stepButtons() {
        QFETCH(int, recNo);
        QFETCH(int, count);
        QFETCH(bool, autoPlay);
        QFETCH(bool, prior);
        QFETCH(bool, next);
        const lesson::StepButtons b = lesson::StepButtonsAt(recNo, count, autoPlay);
        QCOMPARE(b.prior, prior);
        QCOMPARE(b.next, next);
    }

    // The boxes and the chain read one default each; a fresh file gets the
    // defaults the boxes show, so auto-play plays them.
    void missingCountsAreWrittenAsShown() {
        // Declared before the Settings object, so it is destroyed after it and the folder outlives
        // its user.
        QTemporaryDir dir;
        Settings s(dir.filePath("Config.ini"));
        s.WriteString("Sentence", "ChiSpeakCiShu", "x"); // unreadable
        s.WriteInteger("Sentence", "JGTime", 4);         // the learner's own value stays
        SentenceSettings ss(s);
        ss.settleCounts();
        // The fallback of -1 lies outside the valid values, so a key that was never written cannot
        // pass for a default.
        QCOMPARE(s.ReadInteger("Sentence", "VkSpeakCiShu", -1), 3);
        QCOMPARE(s.ReadInteger("Sentence", "ChiSpeakCiShu", -1), 1);
        QCOMPARE(s.ReadInteger("Sentence", "JGTime", -1), 4);
        QCOMPARE(ss.germanCount(), 3);
        QCOMPARE(ss.chineseCount(), 1);
        QCOMPARE(ss.interval(), 4);

        // a hand-edited count is written back as the box shows it, for the chain
        s.WriteInteger("Sentence", "VkSpeakCiShu", 100000);
        s.WriteInteger("Sentence", "JGTime", -5);
        // A second call on the same object brings 100000 down to 99 and -5 up to 1, so settling is
        // not a one-time step.
        ss.settleCounts();
        QCOMPARE(s.ReadInteger("Sentence", "VkSpeakCiShu", -1), 99);
        QCOMPARE(s.ReadInteger("Sentence", "JGTime", -1), 1);
    }

    // settleCounts is not called here: each getter limits what it reads by itself, even if the
    // file still holds the odd value. The interval goes from 1 to 9, so 30 reads as 9.
    void readsAreClampedToTheBoxes_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("huge German count") << "VkSpeakCiShu"
                                           << "100000" << 99;
        QTest::newRow("zero Chinese count") << "ChiSpeakCiShu"
                                            << "0" << 1;
        QTest::newRow("negative interval") << "JGTime"
                                           << "-5" << 1;
        QTest::newRow("long interval") << "JGTime"
                                       << "30" << 9;
        QTest::newRow("mode out of range") << "TXie_Learn_Mode"
                                           << "9" << 3;
    }
    void readsAreClampedToTheBoxes() {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, read);
        QTemporaryDir dir;
        Settings s(dir.filePath("Config.ini"));
        s.WriteString("Sentence", key, stored);
        SentenceSettings ss(s);
        // Any key not named here falls through to learnMode, so a row with a new key needs its own
        // branch.
        const int got = key == "VkSpeakCiShu"    ? ss.germanCount()
                        : key == "ChiSpeakCiShu" ? ss.chineseCount()
                        : key == "JGTime"        ? ss.interval()
                                                 : ss.learnMode();
        QCOMPARE(got, read);
    }

    void flagDefaults() {
        QTemporaryDir dir;
        Settings s(dir.filePath("Config.ini"));
        SentenceSettings ss(s);
        QVERIFY(ss.speakChinese());
        QVERIFY(ss.randomOrder());
        QVERIFY(ss.mute());
        QVERIFY(!ss.loopSpeak());
        QVERIFY(ss.promptSounds());
        // Written after the getter has already answered once. The next call must see the change,
        // so the value may not be cached in SentenceSettings. This key lives in the "System"
        // section, not in "Sentence".
        s.WriteBool("System", "Sound_TS", false);
        QVERIFY(!ss.promptSounds());
    }
};

// Guiless: the application object is a QCoreApplication, so nothing tested here may create a
// widget.
QTEST_GUILESS_MAIN(TestSentenceLogic)
#include "test_sentence_logic.moc"
