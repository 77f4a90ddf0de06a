// Every drill of the word modules reports its answers to the daily review: the card of
// the word and direction is made or graded (right at once = good, right after a wrong
// try = hard, wrong = again), and the other direction waits as a new card.
#include <QtTest>

#include <QLineEdit>
#include <QRadioButton>

#include "app/Services.h"
#include "review/logic/ReviewRecorder.h"
#include "support/FrameHarness.h"
#include "words/WordFrame01.h"
#include "words/WordFrame02.h"

using namespace wordtest;
using lesson::ReviewDirection;
using review::CardState;
using review::Grade;

namespace {

// Indexed by slot number 0 to 3, so the order must stay A to D: a rightSlot of 2 presses
// sSpeedButton_C.
const char* kSlots[] = {"sSpeedButton_A", "sSpeedButton_B", "sSpeedButton_C", "sSpeedButton_D"};

void enter(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Return);
}
void clickLabel(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The log of the store as (word, grade, module) in order.
struct Logged {
    // One log entry joined with its card: grade and module come from the entry, word and direction
    // from the card it names.
    QString word;
    Grade grade;
    QString module;
    ReviewDirection direction;
};

// A log entry holds just the id of its card, so each one is looked up in the store. An entry whose
// card is not found stays in the list with an empty word.
QList<Logged> LogOf(Services& s) {
    review::ReviewStore& store = s.reviewRecorder().store();
    QList<Logged> out;
    for (const review::LogEntry& e : store.log()) {
        const auto c = store.card(e.card);
        out.append(
            {c ? c->word.word : QString(), e.grade, e.module, c ? c->word.direction : ReviewDirection{}});
    }
    return out;
}

// Gives one answer through the controls a learner would use. A QVERIFY that fails in here returns
// from this function alone, so the caller has to ask QTest::currentTestFailed() afterwards.
template <class F> void Answer(FrameHarness<F>& h, const QString& drill, bool right) {
    if (drill == QLatin1String("word")) {
        if (right) {
            h.click("sSpeedButton6"); // 记得
            h.click("sSpeedButton8"); // 正确
        } else {
            h.click("sSpeedButton7");  // 不记得
            h.click("sSpeedButton10"); // 下一个
        }
    } else if (drill == QLatin1String("recall")) {
        // Both labels are clicked before judging, whichever answer follows; a wrong one then needs
        // the "next" button as well, as in the word drill.
        clickLabel(h.template w<QLabel>("HX_DispLabel"));
        clickLabel(h.template w<QLabel>("HX_ChineseLabel"));
        if (right) {
            h.click("sSpeedButton8");
        } else {
            h.click("sSpeedButton9");
            h.click("sSpeedButton10");
        }
    } else if (drill == QLatin1String("spell") || drill == QLatin1String("dictation")) {
        // Word and count are taken before Enter because the wait below compares with them: a right
        // answer lowers the count, a wrong one only changes the word.
        const QString before = h.word();
        const int left = h.table()->count();
        auto* edit = h.template w<QLineEdit>("sEdit1");
        edit->setText(right ? before : QStringLiteral("falsch"));
        enter(edit);
        // The next word comes with the timer (a right one leaves the table); the last word
        // ends the drill instead.
        if (left >= 2)
            QTRY_VERIFY_WITH_TIMEOUT(h.table()->count() < left || h.word() != before, 5000);
    } else if constexpr (std::is_same_v<F, TWordFrame02>) {
        // rightSlot is read only once the frame accepts an answer.
        QVERIFY(QTest::qWaitFor([&] { return h.frame->answering(); }, 10000));
        const auto& q = h.frame->question();
        int slot = q.rightSlot;
        // Takes the last filled slot that is not the right one. With rightSlot 1 and four filled
        // slots the loop passes 0 and 2 and ends on 3, so D is pressed. Slots with a row of 0 are
        // skipped; at least one other slot must be filled.
        if (!right)
            for (int s = 0; s < 4; ++s)
                if (s != q.rightSlot && q.slotRows.at(s) > 0)
                    slot = s;
        h.click(QString::fromLatin1(kSlots[slot]));
    }
}

} // namespace

// A single test body runs once for each data row, with a new harness each time, so no row sees the
// cards or the log of another.
class TestReviewReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupEnvironment(); }
    void drillsGradeCards_data();
    void drillsGradeCards();
};

void TestReviewReports::drillsGradeCards_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("drill");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("answers"); // on the lesson's first word, then on the second: r right, w wrong
    // 1 is wrong, 2 right after a wrong try, 3 right at once; the numbers are compared with
    // int(Grade).
    QTest::addColumn<QList<int>>("grades"); // logged for the first word, in order
    const int g2m = int(ReviewDirection::GermanToMeaning);
    const int m2g = int(ReviewDirection::MeaningToGerman);
    QTest::newRow("first memorisation, word by word, right")
        << 1 << 3 << "word" << g2m << "r" << QList<int>{3};
    // With two words, "wrr" is: first word wrong and sent to the end, second word right, first
    // word right. The first word therefore logs 1, then 2.
    QTest::newRow("first memorisation, word by word, wrong then right")
        << 1 << 3 << "word" << g2m << "wrr" << QList<int>{1, 2};
    QTest::newRow("first memorisation, spelling, right") << 1 << 4 << "spell" << m2g << "r" << QList<int>{3};
    QTest::newRow("first memorisation, spelling, wrong then right")
        << 1 << 4 << "spell" << m2g << "wrr" << QList<int>{1, 2};
    QTest::newRow("word review, recall, right") << 2 << 1 << "recall" << g2m << "r" << QList<int>{3};
    QTest::newRow("word review, recall, wrong then right")
        << 2 << 1 << "recall" << g2m << "wrr" << QList<int>{1, 2};
    QTest::newRow("word review, listen and choose, right")
        << 2 << 2 << "choose" << g2m << "r" << QList<int>{3};
    QTest::newRow("word review, listen and choose, wrong")
        << 2 << 2 << "choose" << g2m << "w" << QList<int>{1};
    QTest::newRow("word review, dictation, right") << 2 << 3 << "dictation" << m2g << "r" << QList<int>{3};
    // The first word is missed twice before it is right, yet the list holds a single 1: the second
    // miss adds no grade of its own.
    QTest::newRow("word review, dictation, wrong twice then right")
        << 2 << 3 << "dictation" << m2g << "wrwr" << QList<int>{1, 2};
}

void TestReviewReports::drillsGradeCards() {
    QFETCH(int, module);
    QFETCH(int, mode);
    QFETCH(QString, drill);
    QFETCH(int, direction);
    QFETCH(QString, answers);
    QFETCH(QList<int>, grades);

    // Both harnesses are declared outside the branches because the answer lambda and the services
    // pointer refer into them until the last check.
    std::unique_ptr<FrameHarness<TWordFrame01>> h1;
    std::unique_ptr<FrameHarness<TWordFrame02>> h2;
    Services* services = nullptr;
    QString first;
    std::function<void(bool)> answer;
    if (module == 1) {
        h1 = std::make_unique<FrameHarness<TWordFrame01>>(QStringLiteral("WordSteno"));
        QVERIFY(h1->open(QStringLiteral("L2")));
        QVERIFY(h1->clickMode(mode));
        services = h1->fx.services.get();
        first = h1->word();
        answer = [&](bool right) { Answer(*h1, drill, right); };
    } else {
        h2 = std::make_unique<FrameHarness<TWordFrame02>>(QStringLiteral("WordReview"));
        QVERIFY(h2->open(QStringLiteral("L2")));
        // Recall is the drill the review frame opens with, so mode 1 needs no click.
        if (mode != 1)
            QVERIFY(h2->clickMode(mode));
        services = h2->fx.services.get();
        if (drill == QLatin1String("choose"))
            QVERIFY(QTest::qWaitFor([&] { return h2->frame->answering(); }, 10000));
        first = h2->word();
        answer = [&](bool right) { Answer(*h2, drill, right); };
    }
    // The later check of the meaning uses Words().at(0), which holds only if the run starts with
    // that word.
    QCOMPARE(first, Words().at(0).danCi);
    for (const QChar a : answers) {
        // A failure inside Answer does not leave this loop by itself, hence the check after each
        // answer.
        answer(a == QLatin1Char('r'));
        if (QTest::currentTestFailed())
            return;
    }

    const QList<Logged> log = LogOf(*services);
    QList<int> got;
    // Entries of the lesson's other word are passed over; the grades column describes the first
    // word alone.
    for (const Logged& l : log)
        if (l.word == first) {
            got << int(l.grade);
            QCOMPARE(int(l.direction), direction);
            QCOMPARE(l.module,
                     (module == 1 ? QStringLiteral("WordFrame01/") : QStringLiteral("WordFrame02/")) + drill);
        }
    QCOMPARE(got, grades);
    review::ReviewStore& store = services->reviewRecorder().store();
    const auto card = store.find(QStringLiteral("测试词库"), first, ReviewDirection(direction));
    QVERIFY(card);
    // Wrong answers count as repetitions too: grades 1, 2 give reps 2.
    QCOMPARE(card->memory.reps, grades.size());
    QCOMPARE(card->word.meaning, Words().at(0).ciYi);
    // The twin is the card of the same word in the opposite direction. It must exist after the
    // drill and still be new, so an answer grades only the direction that was asked.
    const auto twin =
        store.find(QStringLiteral("测试词库"), first,
                   direction == 0 ? ReviewDirection::MeaningToGerman : ReviewDirection::GermanToMeaning);
    QVERIFY(twin);
    QCOMPARE(twin->memory.state, CardState::New);
}

QTEST_MAIN(TestReviewReports)
#include "test_review_reports.moc"
