// The run over a lesson's rows: typed rows, moves, right and wrong answers, counts.
#include "support/LessonFixture.h"

#include "lesson/LessonRun.h"

#include <QtTest>
#include <algorithm>

// The books are written once, in initTestCase, and each test builds its own run from them. A test
// may reorder or empty its run, but must leave the books as they are, since later tests count on
// the same rows.
class TestLessonRun : public QObject {
    Q_OBJECT
    LessonFixture fx;

    // Lists the words by row number. Rows count from 1, and the bound is left() and not total(),
    // because rows answered right are gone from the run.
    static QStringList order(const WordRun& run) {
        QStringList out;
        for (int r = 1; r <= run.left(); ++r)
            out << run.at(r).danCi;
        return out;
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(fx.build(&error), qPrintable(error));
    }

    void storedOrderAndTypedRow() {
        WordRun run(Database::memory());
        QCOMPARE(run.table().tableName(), QStringLiteral("WordTemp"));
        // build() returns the number of rows it took from the lesson, here the five words of L5.
        QCOMPARE(run.build(*fx.wordBook, QStringLiteral("L5"), LessonRun::Order::Stored, *fx.ciphers), 5);
        QCOMPARE(run.total(), 5);
        QCOMPARE(run.left(), 5);
        QCOMPARE(run.done(), 0);
        QCOMPARE(run.recNo(), 1);
        QCOMPARE(order(run), LessonFixture::words());
        const WordRow w = run.current();
        QVERIFY(w.valid);
        QCOMPARE(w.danCi, QStringLiteral("der Tisch"));
        QCOMPARE(w.yinBiao, QStringLiteral("[ipa1]"));
        QCOMPARE(w.meaningText(), QStringLiteral("[名] 桌子"));
        // Index 0 is the German recording and 1 the Chinese one; the bytes must come back exactly
        // as the fixture stored them.
        QCOMPARE(w.sound(0), QByteArray("vk1"));
        QCOMPARE(w.sound(1), QByteArray("chi1"));
        QCOMPARE(w.lesson, QStringLiteral("L5"));
        QVERIFY(!w.readAlong);
        // no part of speech: the meaning alone; no meaning: "无", or nothing where asked
        QCOMPARE(run.at(3).meaningText(), QStringLiteral("美丽的"));
        QCOMPARE(run.at(5).meaningText(), QStringLiteral("无"));
        QCOMPARE(run.at(5).meaningText(true), QString());
        QCOMPARE(run.words(), LessonFixture::words());
    }

    void randomOrderIsAPermutation() {
        WordRun run(Database::memory());
        // A generator with a fixed seed makes the order repeatable. With a free draw, five words
        // would land in stored order about once in 120 runs and fail the check below.
        std::mt19937 rng(7);
        QCOMPARE(run.build(*fx.wordBook, QStringLiteral("L5"), LessonRun::Order::Random, *fx.ciphers, nullptr,
                           &rng),
                 5);
        QStringList got = order(run), want = LessonFixture::words();
        QVERIFY(got != want); // seed 7 does not draw the stored order
        // Sorting both lists takes the order out of the comparison, so equality means that no word
        // was lost or doubled.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        QCOMPARE(got, want);
    }

    void movesStopAtTheEndsAndLoopWraps() {
        WordRun run(Database::memory());
        run.build(*fx.wordBook, QStringLiteral("L5"), LessonRun::Order::Stored, *fx.ciphers);
        // A refused move returns false and leaves the position where it was.
        QVERIFY(!run.prior());
        QCOMPARE(run.recNo(), 1);
        // Four moves lead from row 1 to row 5, the last one.
        for (int i = 2; i <= 5; ++i)
            QVERIFY(run.next());
        QVERIFY(run.isLast());
        QVERIFY(!run.next());
        QVERIFY(!run.advance(false)); // no loop: stays on the last row
        QCOMPARE(run.recNo(), 5);
        QVERIFY(run.advance(true)); // loop: the first row follows the last
        QCOMPARE(run.recNo(), 1);
        QVERIFY(run.advance(false));
        QCOMPARE(run.recNo(), 2);
    }

    // Right answers leave the run, wrong ones go to the end; the first row is always current next.
    void rightAndWrongAnswers() {
        WordRun run(Database::memory());
        run.build(*fx.wordBook, QStringLiteral("L5"), LessonRun::Order::Stored, *fx.ciphers);
        // A wrong answer only moves the row and does not count as done. After this one and the
        // right answer below, left is 4, done is 1 and total is still 5.
        run.wrong(); // der Tisch to the end
        QCOMPARE(order(run), (QStringList{"die Straße", "schön", "müde", "groß", "der Tisch"}));
        QCOMPARE(run.current().danCi, QStringLiteral("die Straße"));
        // The wrong answer shifted the later words up by one, so müde, stored as row 4, is now row
        // 3.
        run.moveTo(3);
        run.right(); // müde leaves
        QCOMPARE(order(run), (QStringList{"die Straße", "schön", "groß", "der Tisch"}));
        QCOMPARE(run.recNo(), 1);
        QCOMPARE(run.left(), 4);
        QCOMPARE(run.done(), 1);
        QCOMPARE(run.total(), 5);
        run.moveTo(4);
        run.wrong(); // the last row stays last
        QCOMPARE(order(run), (QStringList{"die Straße", "schön", "groß", "der Tisch"}));
        // Four rows remain, so four right answers take done from 1 to 5. The loop relies on
        // right() removing a row each time.
        while (!run.isEmpty())
            run.right();
        QCOMPARE(run.done(), 5);
        // An empty run gives a row marked invalid, so valid has to be checked before its fields
        // are used. Looping does not help either, as there is no first row to return to.
        QVERIFY(!run.current().valid);
        QVERIFY(!run.advance(true));
    }

    void emptyLessonAndAdoptedTable() {
        WordRun run(Database::memory());
        // An empty lesson is a normal result and not an error: build() returns 0, and position 0
        // stands for no current row.
        QCOMPARE(run.build(*fx.wordBook, QStringLiteral("L0"), LessonRun::Order::Random, *fx.ciphers), 0);
        QVERIFY(run.isEmpty());
        QCOMPARE(run.recNo(), 0);
        QVERIFY(!run.next());
        // a table filled elsewhere (a stored run) becomes the run
        run.table().append({{column::DanCi, QStringLiteral("neu")}});
        run.table().append({{column::DanCi, QStringLiteral("alt")}});
        // Must come after the appends. They go straight to the table, and adopt() then takes its
        // rows as the new run, with total 2 and the position on row 1.
        run.adopt();
        QCOMPARE(run.total(), 2);
        QCOMPARE(run.recNo(), 1);
        QCOMPARE(run.current().danCi, QStringLiteral("neu"));
        // Marks the current row alone, so row 2 keeps its flag unset.
        QVERIFY(run.markReadAlong());
        QVERIFY(run.current().readAlong);
        QVERIFY(!run.at(2).readAlong);
    }

    void sentenceRows() {
        // The same run logic with sentence rows: the table name and the typed fields differ, while
        // build(), current() and at() work as for words.
        SentenceRun run(Database::memory());
        QCOMPARE(run.table().tableName(), QStringLiteral("TextTemp"));
        QCOMPARE(run.build(*fx.sentenceBook, QStringLiteral("S3"), LessonRun::Order::Stored, *fx.ciphers), 3);
        QCOMPARE(run.current().juZi, QStringLiteral("Guten Tag!"));
        QCOMPARE(run.current().juYi, QStringLiteral("句子1"));
        QCOMPARE(run.current().sound(0), QByteArray("svk1"));
        // The fixture stores empty bytes as the Chinese sound of its sentences, so a missing
        // recording must read back as empty.
        QVERIFY(run.current().sound(1).isEmpty());
        QCOMPARE(run.at(3).juZi, QStringLiteral("Ich bin müde."));
    }
};

QTEST_GUILESS_MAIN(TestLessonRun)
#include "test_lesson_run.moc"
