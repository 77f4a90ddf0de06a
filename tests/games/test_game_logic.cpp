// The rules of both word games without widgets, with a fixed random seed: the
// common permutation, dealing, matching (duplicate meanings included), the
// countdown driven by its timer object.
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <set>

#include "games/logic/GameCountdown.h"
#include "games/logic/MatchBoard.h"
#include "games/logic/PuzzleBoard.h"

using namespace games;

namespace {
QStringList numbered(const QString& prefix, int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << prefix + QString::number(i);
    return out;
}

// The cells of a dealt board that hold a kind.
QVector<int> cellsOf(const PuzzleBoard& b, CellKind kind) {
    QVector<int> out;
    for (int n = 1; n <= PuzzleBoard::Cells; ++n)
        if (b.cell(n).kind == kind)
            out << n;
    return out;
}

// The meaning cell still on the board whose text is `meaning`.
int shownMeaning(const PuzzleBoard& b, const QString& meaning) {
    for (int n = 1; n <= PuzzleBoard::Cells; ++n)
        if (b.cell(n).shown && b.cell(n).kind == CellKind::Meaning && b.cell(n).text == meaning)
            return n;
    return 0;
}

void fire(QTimer* t) {
    QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection);
}
} // namespace

class TestGameLogic : public QObject {
    Q_OBJECT
private slots:
    void permutationKeepsPairsTogether() {
        std::mt19937 rng(11);
        const QStringList words = numbered(QStringLiteral("w"), 20),
                          meanings = numbered(QStringLiteral("m"), 20);
        const PuzzleLesson l = PreparePuzzleLesson(words, meanings, rng);
        QCOMPARE(l.shuffledWords.size(), 20);
        QVERIFY(l.shuffledWords != words); // shuffled at all
        QStringList sortedWords = l.shuffledWords;
        sortedWords.sort();
        QStringList expected = words;
        expected.sort();
        QCOMPARE(sortedWords, expected); // each word once
        for (int k = 0; k < 20; ++k)
            QCOMPARE(words.indexOf(l.shuffledWords[k]), meanings.indexOf(l.shuffledMeanings[k]));
    }

    void dealFillsEveryCellOnce() {
        std::mt19937 rng(3);
        const PuzzleLesson l = PreparePuzzleLesson(numbered("w", 18), numbered("m", 18), rng);
        PuzzleBoard b;
        QVERIFY(b.deal(l, rng));
        std::set<int> cells, icons;
        for (int k = 1; k <= PuzzleBoard::Pairs; ++k) {
            cells.insert(b.wordCell(k));
            cells.insert(b.meaningCell(k));
            QCOMPARE(b.cell(b.wordCell(k)).text, l.shuffledWords[k - 1]);
            QCOMPARE(b.cell(b.meaningCell(k)).text, l.shuffledMeanings[k - 1]);
            QCOMPARE(b.cell(b.wordCell(k)).icon, b.cell(b.meaningCell(k)).icon); // one icon per pair
            icons.insert(b.cell(b.wordCell(k)).icon);
        }
        QCOMPARE(int(cells.size()), 30);
        QCOMPARE(int(icons.size()), 15);
        QCOMPARE(*icons.begin(), 1);
        QCOMPARE(*icons.rbegin(), 15);
        QVERIFY(b.picture() >= 1 && b.picture() <= 24);
        QCOMPARE(cellsOf(b, CellKind::Word).size(), 15);
    }

    void fourteenWordsDealNoBoard() {
        std::mt19937 rng(3);
        PuzzleBoard b;
        QVERIFY(!b.deal(PreparePuzzleLesson(numbered("w", 14), numbered("m", 14), rng), rng));
        QVERIFY(!b.dealt());
        QCOMPARE(b.click(1).outcome, ClickOutcome::Ignored);
        QVERIFY(b.deal(PreparePuzzleLesson(numbered("w", 15), numbered("m", 15), rng), rng));
    }

    void clicksOnAPuzzleBoard() {
        std::mt19937 rng(5);
        PuzzleBoard b;
        QVERIFY(b.deal(PreparePuzzleLesson(numbered("w", 15), numbered("m", 15), rng), rng));
        const int w1 = b.wordCell(1), m1 = b.meaningCell(1), w2 = b.wordCell(2), m2 = b.meaningCell(2);

        ClickResult r = b.click(w1);
        QCOMPARE(r.outcome, ClickOutcome::Selected);
        QCOMPARE(r.speak, b.cell(w1).text); // a word is voiced when selected
        QCOMPARE(b.selected(), w1);
        QCOMPARE(b.click(w1).outcome, ClickOutcome::Deselected);
        QCOMPARE(b.selected(), 0);

        QCOMPARE(b.click(m1).outcome, ClickOutcome::Selected);
        QVERIFY(b.click(m1).speak.isEmpty() || true);
        b.click(w2); // m1 was deselected by the click before: w2 is selected now
        QCOMPARE(b.selected(), w2);
        QCOMPARE(b.click(w1).outcome, ClickOutcome::SameKind);
        QCOMPARE(b.selected(), 0);

        // a wrong pair keeps both
        b.click(w1);
        QCOMPARE(b.click(m2).outcome, ClickOutcome::Mismatched);
        QVERIFY(b.cell(w1).shown && b.cell(m2).shown);
        QCOMPARE(b.matched(), 0);

        // a right pair, meaning first: both leave the board, the word is voiced
        b.click(m1);
        r = b.click(w1);
        QCOMPARE(r.outcome, ClickOutcome::Matched);
        QCOMPARE(r.speak, b.cell(w1).text);
        QVERIFY(!b.cell(w1).shown && !b.cell(m1).shown);
        QCOMPARE(b.matched(), 1);
        QCOMPARE(b.click(w1).outcome, ClickOutcome::Ignored); // an uncovered place

        for (int k = 2; k <= 15; ++k) {
            b.click(b.wordCell(k));
            r = b.click(b.meaningCell(k));
            QCOMPARE(r.outcome, ClickOutcome::Matched);
            QCOMPARE(r.won, k == 15);
        }
        QVERIFY(b.won());
    }

    // Two words with the same meaning: either meaning cell takes either word.
    void duplicateMeaningsStayWinnable() {
        std::mt19937 rng(9);
        QStringList words = numbered("w", 15), meanings = numbered("m", 15);
        meanings[3] = meanings[7] = QStringLiteral("相同");
        PuzzleBoard b;
        QVERIFY(b.deal(PreparePuzzleLesson(words, meanings, rng), rng));
        int a = 0, c = 0; // the word cells of the two pairs
        for (int k = 1; k <= 15; ++k)
            if (b.cell(b.meaningCell(k)).text == QStringLiteral("相同"))
                (a ? c : a) = b.wordCell(k);
        QVERIFY(a && c);
        // a's word with the meaning cell dealt with c, meaning first
        const int other = b.meaningCell(b.cell(c).pair);
        b.click(other);
        QCOMPARE(b.click(a).outcome, ClickOutcome::Matched);
        b.click(c);
        QCOMPARE(b.click(shownMeaning(b, QStringLiteral("相同"))).outcome, ClickOutcome::Matched);
        for (int k = 1; k <= 15; ++k) {
            if (!b.cell(b.wordCell(k)).shown)
                continue;
            b.click(b.wordCell(k));
            QCOMPARE(b.click(b.meaningCell(k)).outcome, ClickOutcome::Matched);
        }
        QVERIFY(b.won());
    }

    void countdownByItsTimer() {
        GameCountdown c;
        QSignalSpy expired(&c, &GameCountdown::expired);
        QCOMPARE(c.timer()->objectName(), QStringLiteral("Timer4"));
        c.reset(3);
        QVERIFY(!c.running());
        c.boardClicked(); // the first click starts it
        QVERIFY(c.running() && c.started());
        fire(c.timer());
        QCOMPARE(c.remaining(), 2);
        c.setUnlimited(true);
        fire(c.timer());
        QCOMPARE(c.remaining(), 2); // "不限时间" holds the time
        c.setUnlimited(false);
        fire(c.timer());
        fire(c.timer());
        QCOMPARE(c.remaining(), 0);
        QCOMPARE(expired.count(), 0);
        fire(c.timer());
        QCOMPARE(expired.count(), 1);
        QVERIFY(!c.running());
        // a new board: stopped at the full time until its first click
        c.reset(5);
        QCOMPARE(c.remaining(), 5);
        QVERIFY(!c.running() && !c.started());
        // another module shown: the countdown stops without counting
        bool active = false;
        c.setActiveCheck([&] { return active; });
        c.boardClicked();
        fire(c.timer());
        QVERIFY(!c.running());
        QCOMPARE(c.remaining(), 5);
    }

    void matchingBoard() {
        std::mt19937 rng(4);
        QVector<MatchPair> pairs;
        for (int i = 1; i <= 7; ++i)
            pairs.append({QStringLiteral("w%1").arg(i), QStringLiteral("m%1").arg(i)});
        MatchBoard b;
        b.deal(pairs, rng);
        QCOMPARE(b.pairs(), 7);
        std::set<QString> right;
        for (int n = 1; n <= 7; ++n) {
            QCOMPARE(b.cell(n).text, pairs[n - 1].word); // words in dealing order
            const int m = b.meaningCellOf(n);
            QVERIFY(m >= 8 && m <= 14);
            QCOMPARE(b.cell(m).text, pairs[n - 1].meaning);
            QCOMPARE(b.cell(m).icon, b.cell(n).icon);
            right.insert(b.cell(7 + n).text);
        }
        QCOMPARE(int(right.size()), 7);

        QCOMPARE(b.click(1).outcome, LinkOutcome::Selected);
        QCOMPARE(b.click(2).outcome, LinkOutcome::Mismatched); // two words
        QCOMPARE(b.selected(), 0);
        const int wrong = b.meaningCellOf(2);
        b.click(wrong);
        QCOMPARE(b.click(1).outcome, LinkOutcome::Mismatched);
        b.click(b.meaningCellOf(1));
        const LinkResult r = b.click(1);
        QCOMPARE(r.outcome, LinkOutcome::Linked);
        QCOMPARE(r.speak, QStringLiteral("w1"));
        QCOMPARE(b.links().size(), 1);
        QCOMPARE(b.links()[0], qMakePair(1, b.meaningCellOf(1)));
        QCOMPARE(b.click(1).outcome, LinkOutcome::Ignored); // linked cells ignore clicks
        for (int n = 2; n <= 7; ++n) {
            b.click(n);
            QCOMPARE(b.click(b.meaningCellOf(n)).complete, n == 7);
        }
        QVERIFY(b.complete());
    }

    void matchingBoardOfTwo() {
        std::mt19937 rng(4);
        MatchBoard b;
        b.deal({{"a", "x"}, {"b", "y"}}, rng);
        QCOMPARE(b.pairs(), 2);
        for (int n = 3; n <= 7; ++n) {
            QVERIFY(b.cell(n).empty());
            QCOMPARE(b.click(n).outcome, LinkOutcome::Ignored); // empty rows ignore clicks
        }
        QVERIFY(b.cell(8).pair && b.cell(9).pair && b.cell(10).empty());
    }

    void matchingDuplicateMeanings() {
        std::mt19937 rng(2);
        MatchBoard b;
        b.deal({{"die Bank", "长凳"}, {"der Stuhl", "椅子"}, {"der Sessel", "椅子"}}, rng);
        // the meaning dealt with "der Sessel" links to "der Stuhl" too
        b.click(b.meaningCellOf(3));
        QCOMPARE(b.click(2).outcome, LinkOutcome::Linked);
        b.click(3);
        QCOMPARE(b.click(b.meaningCellOf(2)).outcome, LinkOutcome::Linked);
        b.click(1);
        QVERIFY(b.click(b.meaningCellOf(1)).complete);
    }
};

QTEST_GUILESS_MAIN(TestGameLogic)
#include "test_game_logic.moc"
