// The word matching game as the learner plays it: boards of seven dealt from
// WordTemp, links clicked where the cells are painted, the prompt sounds, the next
// board, the win when the lesson is used up and the loss when a board's time runs out.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

#include "games/GameFrame2.h"
#include "games/MatchView.h"
#include "lesson/LessonRun.h"
#include "support/GameHarness.h"

using namespace games;
using namespace gametest;

namespace {
using Harness = GameHarness<TGameFrame2>;

std::unique_ptr<Harness> opened(const QString& lesson, bool random = false) {
    auto h = std::make_unique<Harness>();
    h->fx.extraLessons = {Lesson(QStringLiteral("L7"), 1, 7),
                          {QStringLiteral("LDup"),
                           {{"der Stuhl", "", "名", "椅子"},
                            {"der Sessel", "", "名", "椅子"},
                            {"die Bank", "", "名", "长凳"}}}};
    if (!h->build())
        return nullptr;
    h->fx.settings->WriteBool(QStringLiteral("Game02"), QStringLiteral("RandomOrder"), random);
    if (!h->open(QStringLiteral("Game02"), lesson))
        return nullptr;
    return h;
}

QStringList columnTexts(const MatchBoard& b, int from) {
    QStringList out;
    for (int n = from; n < from + 7; ++n)
        out << b.cell(n).text;
    return out;
}

// Links every pair of the board, word first.
void linkAll(Harness& h) {
    const MatchBoard& b = h.frame->board();
    for (int n = 1; n <= b.pairs(); ++n) {
        const int m = b.meaningCellOf(n);
        h.click(n);
        h.click(m);
    }
}
} // namespace

class TestMatchingFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { wordtest::SetupEnvironment(); }

    // 20 words in lesson order: 7, 7, then the 6 left, then the win.
    void boardsOfSevenThenTheRest() {
        auto h = opened(QStringLiteral("L20"));
        QVERIFY(h);
        QCOMPARE(h->frame->lessonSize(), 20);
        QStringList words;
        for (const auto& w : wordtest::Words().mid(0, 20))
            words << w.danCi;
        const MatchBoard& b = h->frame->board();
        QCOMPARE(b.pairs(), 7);
        QCOMPARE(columnTexts(b, 1), words.mid(0, 7));
        QCOMPARE(h->frame->run().left(), 13);

        linkAll(*h);
        QVERIFY(b.complete());
        QCOMPARE(h->prompts.last(), QStringLiteral("pass.wav"));
        QCOMPARE(h->prompts.count(QStringLiteral("OK.wav")), 7);
        QVERIFY(h->waitBoard());
        QCOMPARE(b.pairs(), 7);
        QCOMPARE(columnTexts(b, 1), words.mid(7, 7));
        QVERIFY(b.links().isEmpty());

        linkAll(*h);
        QVERIFY(h->waitBoard());
        QCOMPARE(b.pairs(), 6);
        QCOMPARE(columnTexts(b, 1), words.mid(14, 6) << QString());
        QVERIFY(b.cell(14).empty() || columnTexts(b, 8).count(QString()) == 1);
        QCOMPARE(h->frame->run().left(), 0);

        h->prompts.clear();
        linkAll(*h);
        QTRY_VERIFY(!h->shown.isEmpty());
        QCOMPARE(h->prompts.last(), QStringLiteral("Win.wav"));
        QVERIFY(!h->prompts.contains(QStringLiteral("pass.wav")));
        QCOMPARE(h->shown.last().text,
                 QStringLiteral("恭喜顺利过关，继续努力哦！\n\n请选择单词内容，继续进行游戏。"));
        QCOMPARE(h->shown.last().title, QStringLiteral("Vokabro"));
        QCOMPARE(b.pairs(), 0); // the board is cleared
    }

    void aLessonOfExactlySeven() {
        auto h = opened(QStringLiteral("L7"), true);
        QVERIFY(h);
        const MatchBoard& b = h->frame->board();
        QCOMPARE(b.pairs(), 7);
        QCOMPARE(h->frame->run().left(), 0);
        linkAll(*h);
        QTRY_COMPARE(h->shown.size(), 1);
        QCOMPARE(h->prompts.last(), QStringLiteral("Win.wav"));
        QVERIFY(!h->prompts.contains(QStringLiteral("pass.wav")));
    }

    void wrongLinksStartTheTryOver() {
        auto h = opened(QStringLiteral("L20"));
        QVERIFY(h);
        const MatchBoard& b = h->frame->board();
        h->click(1);
        QCOMPARE(h->voices, QStringList{b.cell(1).text}); // a word is voiced when selected
        QVERIFY(h->prompts.isEmpty());                    // the first click makes no sound
        QVERIFY(h->timer("Timer4")->isActive());
        h->click(b.meaningCellOf(2));
        QCOMPARE(h->prompts, QStringList{"Fail.wav"});
        QCOMPARE(b.selected(), 0);
        QVERIFY(b.links().isEmpty());
        // the selected cell again
        h->click(b.meaningCellOf(3));
        h->click(b.meaningCellOf(3));
        QCOMPARE(h->prompts.last(), QStringLiteral("Fail.wav"));
        // a right link, meaning first; the linked cells then ignore clicks
        h->click(b.meaningCellOf(1));
        h->click(1);
        QCOMPARE(h->prompts.last(), QStringLiteral("OK.wav"));
        QCOMPARE(b.links().size(), 1);
        h->prompts.clear();
        h->click(1);
        h->click(b.meaningCellOf(1));
        QVERIFY(h->prompts.isEmpty());
        QCOMPARE(b.selected(), 0);
    }

    void losingWhenABoardsTimeRunsOut() {
        auto h = opened(QStringLiteral("L20"));
        QVERIFY(h);
        linkAll(*h); // the first board done, the second dealt
        QVERIFY(h->waitBoard());
        QCOMPARE(h->frame->run().left(), 6);
        h->click(1);
        QTimer* countdown = h->timer("Timer4");
        for (int s = 59; s >= 0; --s)
            Harness::fire(countdown);
        QCOMPARE(h->w<QProgressBar>("sGauge1")->value(), 0);
        QVERIFY(h->shown.isEmpty());
        Harness::fire(countdown);
        QCOMPARE(h->prompts.last(), QStringLiteral("WRONG.wav"));
        QCOMPARE(h->shown.size(), 1);
        QCOMPARE(h->shown[0].icon, QMessageBox::Warning);
        QCOMPARE(h->shown[0].text, QStringLiteral("到时间了，要加油哦！确定后将会重新开始。"));
        // the whole lesson again from its start
        QVERIFY(h->waitBoard());
        QCOMPARE(h->frame->run().left(), 13);
        QCOMPARE(h->frame->board().cell(1).text, wordtest::Words().at(0).danCi);
        QCOMPARE(h->w<QProgressBar>("sGauge1")->value(), 60);
    }

    // Two words with the same meaning: either meaning cell links either word.
    void duplicateMeanings() {
        auto h = opened(QStringLiteral("LDup"));
        QVERIFY(h);
        const MatchBoard& b = h->frame->board();
        QCOMPARE(b.pairs(), 3);
        h->click(1); // der Stuhl
        h->click(b.meaningCellOf(2));
        QCOMPARE(h->prompts.last(), QStringLiteral("OK.wav"));
        h->click(2);
        h->click(b.meaningCellOf(1));
        QCOMPARE(h->prompts.last(), QStringLiteral("OK.wav"));
        h->click(3);
        h->click(b.meaningCellOf(3));
        QTRY_COMPARE(h->shown.size(), 1);
        QCOMPARE(h->prompts.last(), QStringLiteral("Win.wav"));
    }

    void soundTempVoicesEveryWord() {
        auto h = opened(QStringLiteral("L20"));
        QVERIFY(h);
        linkAll(*h);
        QVERIFY(h->waitBoard());
        // WordTemp has lost the first board's rows; SoundTemp keeps them all
        WordRun sounds(h->fx.databases->memory(), WorkTableKind::SoundTemp);
        QVERIFY(sounds.table().open());
        QCOMPARE(sounds.table().count(), 20);
    }
};

QTEST_MAIN(TestMatchingFrame)
#include "test_matching_frame.moc"
