// The review store and the recorder behind the modules' reports: cards made and graded,
// the day's order and limits, a killed writer, a damaged or newer file.
#include "review/logic/ReviewRecorder.h"
#include "review/logic/ReviewStore.h"
#include "review/logic/TodayQueue.h"
#include "store/Database.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using namespace review;
using lesson::ReviewAnswer;
using lesson::ReviewDirection;
using lesson::ReviewOutcome;

namespace {

// Tests, the child writer and the checks all open files through this one binding, so a file
// written by one is read by the others under the same terms.
DatabaseBinding Binding(const QString& path) {
    return {QStringLiteral("Review_Data"), path, {}, true};
}

// The book is the same for every answer, so within a test word and direction alone tell cards
// apart. Lookups must repeat this exact book text.
ReviewAnswer Answer(const QString& word, ReviewDirection d, ReviewOutcome o, const QString& module) {
    ReviewAnswer a;
    a.book = QStringLiteral("德语基础词汇一");
    a.word = word;
    a.meaning = QStringLiteral("意思");
    a.direction = d;
    a.outcome = o;
    a.module = module;
    return a;
}

// The condition is pasted into the SQL as it stands; the default "1" holds for every row. A failed
// query gives -1, which is below any reported count, so a caller comparing with >= fails instead
// of taking it for an empty log.
int LogRows(Database& db, const QString& where = QStringLiteral("1")) {
    Query q(db);
    q.setSql({QStringLiteral("SELECT count(*) AS n FROM ReviewLog WHERE ") + where});
    return q.exec() ? q.value(0, QStringLiteral("n")).toInt() : -1;
}

// Child mode: answers for ever, saying after each stored answer how many are stored.
[[noreturn]] void WriterLoop(const QString& path) {
    // These objects live until the process is killed: the loop has no exit, so no destructor or
    // close ever runs.
    Database db(Binding(path));
    ReviewStore store(db);
    ReviewRecorder recorder(store, Scheduler{});
    for (int i = 1;; ++i) {
        // i % 40 reuses forty words, so answer 1 makes Wort1 and answer 41 grades it again. i % 3
        // moves on as well: Wort1 gets outcome 1 the first time and outcome 2 the second.
        recorder.report(Answer(QStringLiteral("Wort%1").arg(i % 40), ReviewDirection::GermanToMeaning,
                               ReviewOutcome(i % 3), QStringLiteral("writer")));
        // Printed only once report() has returned, so the number never runs ahead of what was
        // handed to the store.
        std::printf("%d\n", i);
        // Output to a pipe is buffered in blocks; without the flush the parent would see the
        // numbers late and in lumps, and its targets would mean little.
        std::fflush(stdout);
    }
}

} // namespace

// Each test makes its own temporary folder and database, so the tests share no stored state and
// can run in any order.
class ReviewStoreTest : public QObject {
    Q_OBJECT
private slots:
    void answersCreateAndGradeCards();
    void answersCreateAndGradeCards_data();
    void laterAnswersGradeTheSameCard();
    void dueOrderAndLimits();
    void killedWriterLeavesReadableStore();
    void damagedStoreIsMovedAside();
    void newerStoreIsLeftAlone();
    void settledFileCopiesWhole();

private:
    // No test changes this. Those that need time to pass shift a local copy or hand a later time
    // to the call.
    QDateTime m_now = QDateTime(QDate(2026, 5, 4), QTime(9, 0));
};

// Qt Test runs this before the test of the same name and calls that once per row. The enums travel
// as int because QFETCH must name the very type given to addColumn.
void ReviewStoreTest::answersCreateAndGradeCards_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("state");
    QTest::newRow("recall right at once") << 0 << int(ReviewOutcome::RightFirstTry) << 3 << 1;
    // Right only after a miss earns 2, between 3 for right at once and 1 for wrong.
    QTest::newRow("recall right after wrong") << 0 << int(ReviewOutcome::RightAfterWrong) << 2 << 1;
    QTest::newRow("recall wrong") << 0 << int(ReviewOutcome::Wrong) << 1 << 1;
    QTest::newRow("spelling right at once") << 1 << int(ReviewOutcome::RightFirstTry) << 3 << 1;
    QTest::newRow("spelling wrong") << 1 << int(ReviewOutcome::Wrong) << 1 << 1;
}

void ReviewStoreTest::answersCreateAndGradeCards() {
    QFETCH(int, direction);
    QFETCH(int, outcome);
    QFETCH(int, grade);
    QFETCH(int, state);
    QTemporaryDir dir;
    Database db(Binding(dir.filePath(ReviewFileName())));
    ReviewStore store(db);
    ReviewRecorder recorder(store, Scheduler{}, [this] { return m_now; });
    const auto d = ReviewDirection(direction);
    // The word is reported with spaces around it and looked up below without them, so the lookup
    // succeeds only if the word is trimmed on its way in.
    recorder.report(Answer(QStringLiteral(" Haus "), d, ReviewOutcome(outcome), QStringLiteral("m")));

    const auto card = store.find(QStringLiteral("德语基础词汇一"), QStringLiteral("Haus"), d);
    QVERIFY(card);
    QCOMPARE(int(card->memory.state), state);
    QCOMPARE(card->memory.reps, 1);
    // The time comes from the recorder's injected clock and must survive the trip through the
    // database unchanged.
    QCOMPARE(card->memory.lastReview, m_now);
    // A first answer has no earlier memory to build on, so the stability depends on the grade
    // alone.
    QCOMPARE(card->memory.stability, Scheduler().initStability(Grade(grade)));
    const QList<LogEntry> log = store.log();
    QCOMPARE(log.size(), 1);
    QCOMPARE(int(log[0].grade), grade);
    QCOMPARE(log[0].card, card->id);
    // The log keeps the state the answer met, not the one it led to: New here, while the card
    // itself has already moved on.
    QCOMPARE(log[0].stateBefore, CardState::New);
    QCOMPARE(log[0].module, QStringLiteral("m"));
    // The other direction waits as a new card; nothing was logged for it.
    const auto twin = store.find(QStringLiteral("德语基础词汇一"), QStringLiteral("Haus"),
                                 d == ReviewDirection::GermanToMeaning ? ReviewDirection::MeaningToGerman
                                                                       : ReviewDirection::GermanToMeaning);
    QVERIFY(twin);
    QCOMPARE(twin->memory.state, CardState::New);
    QCOMPARE(twin->memory.reps, 0);
    QCOMPARE(store.cardCount(), 2);
}

void ReviewStoreTest::laterAnswersGradeTheSameCard() {
    QTemporaryDir dir;
    Database db(Binding(dir.filePath(ReviewFileName())));
    ReviewStore store(db);
    QDateTime now = m_now;
    // The clock captures now by reference, so moving the variable between reports moves the
    // recorder's time as well.
    ReviewRecorder recorder(store, Scheduler{}, [&now] { return now; });
    const auto a = Answer(QStringLiteral("Haus"), ReviewDirection::GermanToMeaning,
                          ReviewOutcome::RightFirstTry, QStringLiteral("m"));
    recorder.report(a);
    // Fifteen minutes is past the ten-minute step, so the second "good" takes the card out of its
    // steps. Only then can the wrong answer three days later count as a lapse.
    now = now.addSecs(15 * 60);
    recorder.report(a);
    now = now.addDays(3);
    auto wrong = a;
    wrong.outcome = ReviewOutcome::Wrong;
    recorder.report(wrong);
    // The same card through the same chain the scheduler gives.
    Scheduler s;
    // An empty card stands for one never answered. The times must match those of the reports
    // exactly, or stability and due date drift apart from the stored ones.
    ReviewCard c = s.next({}, m_now, Grade::Good).card;
    c = s.next(c, m_now.addSecs(15 * 60), Grade::Good).card;
    c = s.next(c, now, Grade::Again).card;
    const auto stored = store.find(a.book, a.word, a.direction);
    QVERIFY(stored);
    QCOMPARE(stored->memory.reps, 3);
    QCOMPARE(stored->memory.lapses, 1);
    QCOMPARE(stored->memory.state, CardState::Relearning);
    QCOMPARE(stored->memory.stability, c.stability);
    QCOMPARE(stored->memory.due, c.due);
    // Three answers, still two cards: the one graded and its twin in the other direction.
    QCOMPARE(store.cardCount(), 2);
    QCOMPARE(store.log().size(), 3);
    QCOMPARE(store.log().last().elapsedDays, 3);
}

void ReviewStoreTest::dueOrderAndLimits() {
    QTemporaryDir dir;
    Database db(Binding(dir.filePath(ReviewFileName())));
    ReviewStore store(db);
    QVERIFY(store.open());
    Scheduler s;
    // Long-term cards answered at different times with different stabilities.
    struct Made {
        const char* word;
        double stability;
        int daysAgo;
        int dueIn; // days from now (negative: overdue)
    };
    // In each row daysAgo + dueIn equals the stability: "eins" was answered 12 days ago with
    // stability 10 and is 2 days overdue. Keep that when adding rows, so that due dates and recall
    // odds stay consistent.
    const Made made[] = {
        {"eins", 10, 12, -2}, {"zwei", 2, 5, -3},    {"drei", 30, 31, -1},
        {"vier", 5, 4, 1},    {"fuenf", 1, 40, -39}, {"sechs", 100, 101, -1},
    };
    QHash<QString, double> r;
    for (const Made& m : made) {
        CardWord w;
        w.book = QStringLiteral("B");
        w.word = QString::fromLatin1(m.word);
        // ensure() gives the card's id, which record() and the later lookups need.
        const qint64 id = store.ensure(w, m_now.addDays(-60));
        ReviewCard c;
        c.state = CardState::Review;
        c.stability = m.stability;
        c.difficulty = 5;
        c.lastReview = m_now.addDays(-m.daysAgo);
        c.due = m_now.addDays(m.dueIn);
        c.reps = 3;
        LogEntry e;
        e.time = c.lastReview;
        e.module = QStringLiteral("setup");
        // Written straight to the store, past the recorder, so that the card can be given any
        // memory and any past date.
        QVERIFY(store.record(id, c, e));
        r.insert(w.word, s.retrievability(c, m_now));
    }
    // A card in its same-day steps, due a minute ago, and three new ones.
    CardWord stepWord;
    stepWord.book = QStringLiteral("B");
    stepWord.word = QStringLiteral("Schritt");
    const qint64 stepId = store.ensure(stepWord, m_now.addDays(-1));
    // Graded "good" eleven minutes ago with a ten-minute step, which makes it due one minute ago.
    ReviewCard step = s.next({}, m_now.addSecs(-11 * 60), Grade::Good).card;
    LogEntry stepEntry;
    stepEntry.time = step.lastReview;
    // This entry falls on today. Under a module other than the daily review it leaves the day's
    // limits whole for the plans below.
    stepEntry.module = QStringLiteral("setup");
    QVERIFY(store.record(stepId, step, stepEntry));
    for (const char* w : {"neu1", "neu2", "neu3"}) {
        CardWord n;
        n.book = QStringLiteral("B");
        n.word = QString::fromLatin1(w);
        // All three get the same creation time, yet the plan is expected to keep them in the order
        // they were made.
        QVERIFY(store.ensure(n, m_now.addSecs(-3600)));
    }

    // Without limits: every due card, least likely first; "vier" is not due.
    TodayPlan all = PlanToday(store, s, m_now, {100, 100});
    QStringList order;
    for (const StoredCard& c : all.cards)
        order << c.word.word;
    // Only the long-term cards count here: with the step card it would be six, with the new ones
    // as well nine.
    QCOMPARE(all.dueTotal, 5);
    QVERIFY(!order.contains(QStringLiteral("vier")));
    QCOMPARE(order.mid(order.size() - 3), (QStringList{"neu1", "neu2", "neu3"}));
    QStringList longTerm = order.mid(0, order.size() - 3);
    // The step card's place among the reviews is left open, so it is taken out before the order is
    // compared.
    longTerm.removeAll(QStringLiteral("Schritt"));
    QStringList expected{"eins", "zwei", "drei", "fuenf", "sechs"};
    std::sort(expected.begin(), expected.end(),
              [&](const QString& a, const QString& b) { return r[a] < r[b]; });
    QCOMPARE(longTerm, expected);
    // Forty days on a stability of one day is by far the worst ratio of the set, so this card must
    // lead whatever the exact forgetting curve.
    QCOMPARE(expected.first(), QStringLiteral("fuenf"));

    // Limits: two reviews, one new card; the step card is never held back.
    TodayPlan limited = PlanToday(store, s, m_now, {1, 2});
    order.clear();
    for (const StoredCard& c : limited.cards)
        order << c.word.word;
    // Two reviews, the step card and one new card.
    QCOMPARE(order.size(), 4);
    QVERIFY(order.contains(QStringLiteral("Schritt")));
    QVERIFY(order.contains(expected[0]) && order.contains(expected[1]));
    QCOMPARE(order.last(), QStringLiteral("neu1"));

    // Answers in the daily review use up the day's limits; answers elsewhere do not.
    ReviewRecorder recorder(store, s, [this] { return m_now; });
    // The first card may be the step card or a review; the check on reviewsLeft below allows for
    // both.
    QVERIFY(recorder.grade(limited.cards[0].id, Grade::Good, DailyReviewModule()));
    const qint64 firstNew = limited.cards.last().id;
    QVERIFY(recorder.grade(firstNew, Grade::Good, DailyReviewModule()));
    QVERIFY(recorder.grade(limited.cards[1].id, Grade::Good, QStringLiteral("elsewhere")));
    TodayPlan after = PlanToday(store, s, m_now, {1, 2});
    QCOMPARE(after.newLeft, 0);
    // The plan holds copies, so this state is the one from before the grading. A review uses one
    // of the two places, a step card none, and the answer given "elsewhere" none either.
    QCOMPARE(after.reviewsLeft, limited.cards[0].memory.state == CardState::Review ? 1 : 2);
    // Two new cards are still waiting in the store, but with newLeft at 0 none may be offered.
    for (const StoredCard& c : after.cards)
        QVERIFY(c.memory.state != CardState::New);
    // The next day the limits are whole again.
    TodayPlan tomorrow = PlanToday(store, s, m_now.addDays(1), {1, 2});
    QCOMPARE(tomorrow.newLeft, 1);
    QCOMPARE(tomorrow.reviewsLeft, 2);
}

// All rounds use the same file, so each child after the first also has to open what a killed one
// left behind.
void ReviewStoreTest::killedWriterLeavesReadableStore() {
    QTemporaryDir dir;
    const QString path = dir.filePath(ReviewFileName());
    for (int round = 0; round < 4; ++round) {
        QProcess child;
        // The child is this same test program; main() turns to the writer loop on seeing the flag.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer-child"), path});
        QVERIFY(child.waitForStarted(10000));
        // Let it store a different number of answers each round before it dies.
        int stored = 0;
        // Targets are 20, 65, 110 and 155 answers. From the second round on the child passes its
        // forty words and grades existing cards too.
        const int target = 20 + 45 * round;
        QByteArray out;
        while (stored < target && child.waitForReadyRead(20000)) {
            out += child.readAllStandardOutput();
            const QList<QByteArray> lines = out.split('\n');
            // The last piece after the split is empty or an unfinished line, so the one before it
            // is the last complete number: "1\n2\n3" gives 2.
            if (lines.size() >= 2)
                stored = lines[lines.size() - 2].toInt();
        }
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        // Numbers printed between the last read and the kill are still in the pipe; they were
        // promised as stored and must be checked too.
        out += child.readAllStandardOutput();
        const QList<QByteArray> lines = out.trimmed().split('\n');
        const int reported = lines.last().toInt() > 0 ? lines.last().toInt() : stored;
        QVERIFY(reported >= target);

        // The temporary database is gone at the end of this statement, before the next one opens
        // the same file.
        QCOMPARE(CheckReviewStore(*std::make_unique<Database>(Binding(path))), QString());
        Database db(Binding(path));
        ReviewStore store(db);
        QVERIFY(store.open());
        // Every answer that said it was stored is there, and each card agrees with its log.
        QVERIFY(LogRows(db) >= reported);
        Query q(db);
        // Counts the cards whose answer count differs from their log rows. A kill between writing
        // the card and writing its log entry would show up here unless both are stored together.
        q.setSql({QStringLiteral("SELECT count(*) AS n FROM ReviewCard c WHERE c.Reps <> "
                                 "(SELECT count(*) FROM ReviewLog l WHERE l.Card = c.ID)")});
        QVERIFY(q.exec());
        QCOMPARE(q.value(0, QStringLiteral("n")).toInt(), 0);
        store.close();
    }
}

void ReviewStoreTest::damagedStoreIsMovedAside() {
    QTemporaryDir dir;
    const QString path = dir.filePath(ReviewFileName());
    {
        Database db(Binding(path));
        ReviewStore store(db);
        ReviewRecorder recorder(store, Scheduler{}, [this] { return m_now; });
        recorder.report(Answer(QStringLiteral("Haus"), ReviewDirection::GermanToMeaning,
                               ReviewOutcome::RightFirstTry, QStringLiteral("m")));
        store.close();
    }
    QFile f(path);
    // ReadWrite keeps the rest of the file in place; WriteOnly alone would empty it and test a
    // different kind of damage.
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.seek(0);
    f.write(QByteArray(4096, 'x')); // the header and the first page gone
    f.close();

    Database db(Binding(path));
    // Starts as the opposite of what is expected, so the check below passes only if the call
    // really sets it.
    bool usable = false;
    const QString message = CheckReviewStore(db, &usable);
    QVERIFY(usable);
    QVERIFY2(message.contains(QStringLiteral("已损坏")) &&
                 message.contains(QStringLiteral("ReviewDB.dat.damaged")),
             qPrintable(message));
    // The damaged data is kept under a new name, not deleted, while the old path is free for a new
    // store.
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".damaged")));
    ReviewStore fresh(db);
    QVERIFY(fresh.open());
    QCOMPARE(fresh.cardCount(), 0);
    // A good file says nothing.
    QCOMPARE(CheckReviewStore(db, &usable), QString());
    QVERIFY(usable);
}

void ReviewStoreTest::newerStoreIsLeftAlone() {
    QTemporaryDir dir;
    const QString path = dir.filePath(ReviewFileName());
    {
        Database db(Binding(path));
        ReviewStore store(db);
        QVERIFY(store.open());
        // user_version is the number SQLite keeps in the file header for the application's own
        // use; 7 plays a layout later than this code knows.
        QVERIFY(db.exec(QStringLiteral("PRAGMA user_version=7")));
        store.close();
    }
    Database db(Binding(path));
    bool usable = true;
    const QString message = CheckReviewStore(db, &usable);
    QVERIFY(!usable);
    QVERIFY(message.contains(QStringLiteral("较新版本")));
    // A newer file is not a damaged one: it must stay where it is, for the program that can read
    // it.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".damaged")));
    ReviewStore store(db);
    QVERIFY(!store.open());
    QVERIFY(!IsReviewFile(path));
}

void ReviewStoreTest::settledFileCopiesWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath(ReviewFileName());
    {
        Database db(Binding(path));
        ReviewStore store(db);
        ReviewRecorder recorder(store, Scheduler{}, [this] { return m_now; });
        for (int i = 0; i < 30; ++i)
            recorder.report(Answer(QStringLiteral("W%1").arg(i), ReviewDirection::GermanToMeaning,
                                   ReviewOutcome::RightFirstTry, QStringLiteral("m")));
        // Left open, as a killed run leaves it: its answers may still sit in the side log.
        QVERIFY(SettleReviewFile(path));
        store.close();
    }
    const QString copy = dir.filePath(QStringLiteral("copy.dat"));
    // Only the main file is copied, so answers still in the side log would be absent from the
    // copy.
    QVERIFY(QFile::copy(path, copy));
    QVERIFY(IsReviewFile(copy));
    Database db(Binding(copy));
    ReviewStore store(db);
    QVERIFY(store.open());
    // Thirty words, each with a card in both directions.
    QCOMPARE(store.cardCount(), 60);
    QVERIFY(!IsReviewFile(dir.filePath(QStringLiteral("missing.dat"))));
}

// Written by hand because the program has two roles. The flag is tested before Qt Test sees the
// arguments, which would reject it as an unknown option; WriterLoop never returns, so a child runs
// no tests.
int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--writer-child") == 0)
        WriterLoop(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    ReviewStoreTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_review_store.moc"
