// The picture puzzle as the learner plays it: cells clicked where they are
// painted, the prompt sounds asked for, the boxes it shows, the countdown fired by
// hand through its timer object, and its remembered lesson.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

#include "games/GameFrame1.h"
#include "games/PuzzleView.h"
#include "games/logic/GameCountdown.h"
#include "lesson/LessonRun.h"
#include "support/GameHarness.h"

using namespace games;
using namespace gametest;

namespace {
using Harness = GameHarness<TGameFrame1>;

// Returns null when the fixture or the game fails to open, so callers check the pointer first. The
// extra lessons must be set before build(). L15 starts at the third word and runs for fifteen, the
// same words as Words().mid(2, 15). Pass waitBoard as false for a lesson that deals no board.
std::unique_ptr<Harness> opened(const QString& lesson = QStringLiteral("L20"), bool waitBoard = true) {
    auto h = std::make_unique<Harness>();
    h->fx.extraLessons = {Lesson(QStringLiteral("L14"), 1, 14), Lesson(QStringLiteral("L15"), 3, 15)};
    if (!h->build() || !h->open(QStringLiteral("Game01"), lesson, 7, waitBoard))
        return nullptr;
    return h;
}

// Here k is a pair number from 1 to 15, not a cell number; the board tells where the two halves
// lie.
void matchPair(Harness& h, int k) {
    h.click(h.frame->board().wordCell(k));
    h.click(h.frame->board().meaningCell(k));
}
} // namespace

class TestPuzzleFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { wordtest::SetupEnvironment(); }

    void opensOnABoardOfTheLesson() {
        auto h = opened();
        QVERIFY(h);
        const PuzzleBoard& b = h->frame->board();
        QVERIFY(b.dealt());
        // Dealing leaves all 20 rows in the run although a board uses only 15, unlike the matching
        // game, whose run shrinks with each board.
        QCOMPARE(h->frame->run().left(), 20); // WordTemp holds the lesson
        QStringList lesson;
        for (const auto& w : wordtest::Words().mid(0, 20))
            lesson << w.danCi;
        // Any 15 of the 20 words may be dealt, so the test asks only that each one belongs to the
        // lesson.
        for (int k = 1; k <= 15; ++k)
            QVERIFY(lesson.contains(b.cell(b.wordCell(k)).text));
        QCOMPARE(h->w<QLabel>("SelLessonLabel")->text(), QStringLiteral("L20"));
        QCOMPARE(h->w<QProgressBar>("sGauge1")->maximum(), 60);
        QCOMPARE(h->w<QProgressBar>("sGauge1")->value(), 60);
        QVERIFY(!h->timer("Timer4")->isActive()); // the first click starts the time
        QVERIFY(h->shown.isEmpty());
    }

    void rightAndWrongPairs() {
        auto h = opened();
        QVERIFY(h);
        const PuzzleBoard& b = h->frame->board();
        // a wrong pair: the fail sound, both cells stay
        h->click(b.wordCell(1));
        // One click is enough to start the clock; the pair need not be complete.
        QVERIFY(h->timer("Timer4")->isActive());
        h->click(b.meaningCell(2));
        QCOMPARE(h->prompts, QStringList({"click.wav", "Fail.wav"}));
        QVERIFY(b.cell(b.wordCell(1)).shown && b.cell(b.meaningCell(2)).shown);
        QCOMPARE(b.matched(), 0);
        // a right pair: both cells gone, counted, the word voiced
        h->prompts.clear();
        h->voices.clear();
        // The meaning goes first this time. Hearing click.wav for it, not a result sound, shows
        // that the failed pair left nothing selected.
        h->click(b.meaningCell(1));
        h->click(b.wordCell(1));
        QCOMPARE(h->prompts, QStringList({"click.wav", "OK.wav"}));
        // Only the word is voiced, once for the pair; selecting the meaning adds no voice of its
        // own.
        QCOMPARE(h->voices, QStringList({b.cell(b.wordCell(1)).text}));
        QVERIFY(!b.cell(b.wordCell(1)).shown && !b.cell(b.meaningCell(1)).shown);
        QCOMPARE(b.matched(), 1);
        // the uncovered place takes no clicks
        h->prompts.clear();
        h->click(b.wordCell(1));
        QVERIFY(h->prompts.isEmpty());
        // without "声音提示" and "朗读发音": silent
        h->w<QCheckBox>("sCheckBox2")->click();
        h->w<QCheckBox>("sCheckBox1")->click();
        h->voices.clear();
        matchPair(*h, 2);
        QVERIFY(h->prompts.isEmpty());
        QVERIFY(h->voices.isEmpty());
        QCOMPARE(b.matched(), 2);
        // The default passed is true, so false can only come from the value the click stored.
        QCOMPARE(h->fx.settings->ReadBool("Game01", "SoundTS", true), false);
        QCOMPARE(h->fx.settings->ReadBool("Game01", "SpeakForeignlanguage", true), false);
    }

    void winningTheBoard() {
        auto h = opened();
        QVERIFY(h);
        for (int k = 1; k <= 15; ++k)
            matchPair(*h, k);
        QVERIFY(h->frame->board().won());
        // The clock has stopped by the time the last click returns, so it cannot run out while the
        // win message is pending.
        QVERIFY(!h->timer("Timer4")->isActive());
        // The message comes through the event loop some time after the last match, hence the
        // retry.
        QTRY_VERIFY(!h->shown.isEmpty());
        // This game ends on pass.wav, where the matching game plays Win.wav for its last board.
        QCOMPARE(h->prompts.last(), QStringLiteral("pass.wav"));
        QCOMPARE(h->shown.last().title, QStringLiteral("Vokabro"));
        QCOMPARE(h->shown.last().icon, QMessageBox::Information);
        QCOMPARE(h->shown.last().text,
                 QStringLiteral("恭喜顺利过关，继续努力哦！\n\n请选择单词内容，继续进行游戏。"));
        // the empty board stays until a lesson is picked: nothing is armed to load or deal
        for (const char* name : {"Timer1", "Timer2", "Timer4"}) {
            // Looked up by object name, so renaming a timer in the frame makes this fail on the
            // null check.
            auto* t = h->frame->findChild<QTimer*>(QLatin1String(name));
            QVERIFY2(t && !t->isActive(), name);
        }
        QVERIFY(h->frame->board().won());
    }

    void losingAtTheEndOfTheTime() {
        auto h = opened();
        QVERIFY(h);
        h->fx.settings->WriteInteger("Game01", "GameTime", 3);
        // the next board gets the new time: lose this one quickly by reloading
        h->frame->wordLessonPicked({"测试词库", "测试单元", "L20", 0, 0, 1});
        QVERIFY(h->waitBoard());
        // The limit is read again for the newly dealt board; the one before it had opened with 60.
        QCOMPARE(h->w<QProgressBar>("sGauge1")->maximum(), 3);
        matchPair(*h, 1);
        QTimer* countdown = h->timer("Timer4");
        QVERIFY(countdown->isActive());
        // With a limit of 3 the ticks show 2, 1 and 0. Reaching 0 does not lose yet; it takes a
        // fourth tick, fired below.
        for (int s = 2; s >= 0; --s) {
            Harness::fire(countdown);
            QCOMPARE(h->w<QProgressBar>("sGauge1")->value(), s);
        }
        QVERIFY(h->shown.isEmpty());
        QSignalSpy dealt(h->frame.get(), &TGameFrame1::boardDealt);
        // The loss is handled inside this call: the sound and the answered box are checked right
        // after it, without waiting. Only the new board needs the event loop.
        Harness::fire(countdown);
        QVERIFY(!countdown->isActive());
        QCOMPARE(h->prompts.last(), QStringLiteral("WRONG.wav"));
        QCOMPARE(h->shown.size(), 1);
        QCOMPARE(h->shown[0].icon, QMessageBox::Warning);
        QCOMPARE(h->shown[0].text, QStringLiteral("到时间了，要加油哦！确定后将会重新开始。"));
        // a new board of the lesson follows
        QVERIFY(dealt.wait(5000));
        // The pair matched before the loss is not carried over, and the gauge is back at the limit
        // of 3.
        QCOMPARE(h->frame->board().matched(), 0);
        QCOMPARE(h->w<QProgressBar>("sGauge1")->value(), 3);
    }

    void unlimitedTimeHoldsTheClock() {
        auto h = opened();
        QVERIFY(h);
        matchPair(*h, 1);
        auto* unlimited = h->w<QCheckBox>("sCheckBox4");
        unlimited->click();
        // The box locks itself once ticked, so the learner cannot switch the limit back on from
        // here.
        QVERIFY(!unlimited->isEnabled());
        QVERIFY(!h->timer("Timer4")->isActive());
        // A tick forced on the stopped timer must change nothing: the gauge stays at 60 and no
        // loss is announced.
        Harness::fire(h->timer("Timer4"));
        QCOMPARE(h->w<QProgressBar>("sGauge1")->value(), 60);
        QVERIFY(h->shown.isEmpty());
        // Getting the default back means nothing was stored under this key, unlike the sound and
        // icon boxes.
        QCOMPARE(h->fx.settings->ReadString("Game01", "sCheckBox4", "none"), QStringLiteral("none"));
    }

    void fourteenWordsGiveTheMessage() {
        // Fourteen words are one short of the fifteen pairs a board needs, so waiting for a board
        // would only time out.
        auto h = opened(QStringLiteral("L14"), false);
        QVERIFY(h);
        QCOMPARE(h->shown.size(), 1);
        QCOMPARE(h->shown[0].text, QStringLiteral("当前单词数量少于15个，请重新选择词库"));
        QCOMPARE(h->shown[0].title, QStringLiteral("提示"));
        QVERIFY(!h->frame->board().dealt());
        // no board follows, even when the deal timer ticks; a lesson of 15 deals every word
        auto* deal = h->frame->findChild<QTimer*>(QStringLiteral("Timer2"));
        QVERIFY(deal);
        // A zero interval ticks on the next pass of the event loop. The timer has to go inactive
        // again with the board still undealt.
        deal->start(0);
        QTRY_VERIFY(!deal->isActive());
        QVERIFY(!h->frame->board().dealt());
        h->frame->wordLessonPicked({"测试词库", "测试单元", "L15", 0, 0, 1});
        QVERIFY(h->waitBoard());
        QStringList dealt;
        for (int k = 1; k <= 15; ++k)
            dealt << h->frame->board().cell(h->frame->board().wordCell(k)).text;
        // The deal order is not the lesson order, so both lists are sorted. Equal lists then prove
        // that each of the 15 words was dealt exactly once.
        dealt.sort();
        QStringList lesson;
        for (const auto& w : wordtest::Words().mid(2, 15))
            lesson << w.danCi;
        lesson.sort();
        QCOMPARE(dealt, lesson);
    }

    void lessonPickIsRemembered() {
        auto h = opened();
        QVERIFY(h);
        h->frame->wordLessonPicked({"测试词库", "测试单元", "L15", 0, 0, 9});
        QCOMPARE(h->fx.settings->ReadString("Game01", "LessonName", {}), QStringLiteral("L15"));
        // The 9 is the last value of the pick above, stored as the lesson's index.
        QCOMPARE(h->fx.settings->ReadInteger("Game01", "LessonIdx", -1), 9);
        QCOMPARE(h->w<QLabel>("SelLessonLabel")->text(), QStringLiteral("L15"));
        // Between the pick and the new deal the gauge stands empty.
        QCOMPARE(h->w<QProgressBar>("sGauge1")->value(), 0);
        QVERIFY(h->waitBoard());
    }

    // A fresh install opens the game on the first lesson of the basic word book.
    void defaultsToTheBasicWordBook() {
        // Uses start() without the open() that names a lesson, so the frame has to fall back on
        // its own default position.
        Harness h;
        QVERIFY(h.build());
        h.start(7, false);
        const CataloguePick p = h.frame->wordPosition();
        QCOMPARE(p.book, QStringLiteral("德语基础词汇"));
        QCOMPARE(p.unit, QStringLiteral("德语基础词汇一"));
        QCOMPARE(p.lesson, QStringLiteral("德语基础词汇一第1组"));
        // the fixture has no such book: said once, and no board
        QCOMPARE(h.shown.size(), 1);
        QVERIFY(h.shown[0].text.contains(QStringLiteral("德语基础词汇")));
        QVERIFY(!h.frame->board().dealt());
    }

    void iconsFollowTheirBox() {
        auto h = opened();
        QVERIFY(h);
        // Icons are on by default, so one click on the box turns them off, in the view at once and
        // in the stored setting.
        QVERIFY(h->frame->view().iconsShown());
        h->w<QCheckBox>("sCheckBox3")->click();
        QVERIFY(!h->frame->view().iconsShown());
        QCOMPARE(h->fx.settings->ReadBool("Game01", "ICOTS", true), false);
    }
};

// The test class is declared in this source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestPuzzleFrame)
#include "test_puzzle_frame.moc"
