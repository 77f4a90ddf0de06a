// Daily review benchmarks on 20,000 cards with 200,000 log rows: choosing today's cards,
// grading one card (its write included), and opening the statistics page (figures
// computed, four charts built and painted).
// Run: build/bench/bench_review   (prints figures; goals in brackets)
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "app/Skin.h"
#include "review/ReviewStatsPage.h"
#include "review/logic/ReviewRecorder.h"
#include "review/logic/ReviewStatistics.h"
#include "review/logic/TodayQueue.h"
#include "store/Database.h"

namespace {

// Takes a copy, so the caller's samples keep their order. With an even count it returns the upper
// of the two middle values: for 200 grades that is v[100], the 101st smallest. An empty vector
// gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Reads nanoseconds and divides, so times under a millisecond keep their fraction.
double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// A year of history: cards begun over the year, ten answers each, roughly a tenth due now.
bool Fill(Database& db, const QDateTime& now, int cards, int logRows) {
    // The fixed seed repeats the same random sequence on each run, so figures from two runs rest
    // on the same spread of cards.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    // One transaction spans both insert loops and ends at the commit on the last line.
    if (!db.beginTransaction())
        return false;
    Query card(db);
    card.setSql(
        {QStringLiteral("insert into ReviewCard (Book, Word, Direction, Meaning, Lesson, State, Stability,"),
         QStringLiteral("Difficulty, Due, LastReview, Reps, ScheduledDays, Created)"),
         QStringLiteral("values (:b, :w, :d, :m, :l, 2, :s, :df, :due, :last, :reps, :sd, :c)")});
    for (int i = 1; i <= cards; ++i) {
        // Multiplying two uniform numbers leans towards short stabilities: values lie between 0.5
        // and 400.5 days, with a mean near 100.
        const double s = 0.5 + 400 * u(rng) * u(rng);
        // The last review lies up to about 1.1 times s days back and Due falls s whole days after
        // it, which is what makes about a tenth due. With s = 100, lastDays runs from 1 to 110 and
        // the card is due from 100 on. The + 1 keeps the last review before today.
        const qint64 lastDays = qint64(s * 1.1 * u(rng)) + 1;
        const QDateTime last = now.addDays(-lastDays);
        card.bind(QStringLiteral("b"), QStringLiteral("德语基础词汇%1").arg(i % 12));
        // Neighbouring cards share a word: 2 and 3 both get Wort1, with Direction 0 and 1.
        card.bind(QStringLiteral("w"), QStringLiteral("Wort%1").arg(i / 2));
        card.bind(QStringLiteral("d"), i % 2);
        card.bind(QStringLiteral("m"), QStringLiteral("意思%1").arg(i));
        card.bind(QStringLiteral("l"), QStringLiteral("第%1课").arg(i % 40));
        card.bind(QStringLiteral("s"), s);
        card.bind(QStringLiteral("df"), 1 + 9 * u(rng));
        card.bind(QStringLiteral("due"), last.addDays(qint64(s)).toMSecsSinceEpoch());
        card.bind(QStringLiteral("last"), last.toMSecsSinceEpoch());
        // 200,000 / 20,000 gives 10, the number of log rows the second loop deals to each card.
        card.bind(QStringLiteral("reps"), logRows / cards);
        card.bind(QStringLiteral("sd"), int(s));
        card.bind(QStringLiteral("c"), now.addDays(-365).toMSecsSinceEpoch());
        if (!card.exec())
            return false;
    }
    Query log(db);
    log.setSql({QStringLiteral(
                    "insert into ReviewLog (Card, Time, Grade, ElapsedDays, StateBefore, StabilityBefore,"),
                QStringLiteral(
                    "DifficultyBefore, StateAfter, StabilityAfter, DifficultyAfter, ScheduledDays, Module)"),
                QStringLiteral("values (:c, :t, :g, :e, 2, 3, 5, 2, 5, 5, 4, 'daily-review')")});
    for (int i = 0; i < logRows; ++i) {
        // Deals the rows out in turn, counting on the cards above having ids 1 to cards; row
        // 20,000 is back at card 1.
        log.bind(QStringLiteral("c"), 1 + i % cards);
        // Before today: today's limits are still whole.
        log.bind(QStringLiteral("t"), now.addSecs(-qint64(86400 + 364 * 86400 * u(rng))).toMSecsSinceEpoch());
        log.bind(QStringLiteral("g"), u(rng) < 0.1 ? 1 : 3);
        log.bind(QStringLiteral("e"), int(30 * u(rng)));
        if (!log.exec())
            return false;
    }
    return db.commit();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // dir is declared before db and so destroyed after it: the folder goes only once the database
    // object is gone.
    Database db(
        DatabaseBinding{QStringLiteral("Review_Data"), dir.filePath(review::ReviewFileName()), {}, true});
    review::ReviewStore store(db);
    // Fill inserts straight into ReviewCard and ReviewLog and creates no tables, so the store must
    // be opened first.
    if (!store.open()) {
        std::fprintf(stderr, "bench_review: %s\n", qPrintable(store.lastError()));
        return 1;
    }
    // The history, the plan, the grades and the statistics all use this one instant, so a run that
    // crosses midnight does not change which cards are due.
    const QDateTime now = QDateTime::currentDateTime();
    QElapsedTimer fill;
    fill.start();
    if (!Fill(db, now, 20000, 200000)) {
        std::fprintf(stderr, "bench_review: fill failed: %s\n", qPrintable(db.lastError()));
        return 1;
    }
    std::printf("history: 20,000 cards, 200,000 log rows written in %.0f ms\n", ms(fill));

    review::Scheduler scheduler;
    std::vector<double> plan;
    int chosen = 0, due = 0;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer t;
        t.start();
        const review::TodayPlan p = review::PlanToday(store, scheduler, now, {20, 200});
        plan.push_back(ms(t));
        chosen = int(p.cards.size());
        due = p.dueTotal;
    }
    std::printf("choose today's cards: %.2f ms median of 11 (%d due, %d chosen)   [< 50 ms]\n", median(plan),
                due, chosen);

    // The recorder's clock returns the fixed now. The lambda holds a reference, so now must
    // outlive the recorder.
    review::ReviewRecorder recorder(store, scheduler, [&now] { return now; });
    std::vector<double> grade;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer t;
        t.start();
        // The step of 97 scatters the grades over the table: ids 1, 98, 195 and so on up to
        // 19,304, with no card graded twice. The grades cycle through 1 to 4.
        recorder.grade(1 + i * 97 % 20000, review::Grade(1 + i % 4), review::DailyReviewModule());
        grade.push_back(ms(t));
    }
    std::printf("grade a card, write included: %.3f ms median, %.3f ms worst of 200   [< 5 ms]\n",
                median(grade), *std::max_element(grade.begin(), grade.end()));

    SkinManager skin;
    skin.apply(0);
    std::vector<double> page;
    for (int i = 0; i < 5; ++i) {
        ReviewStatsPage stats(skin);
        stats.resize(970, 520);
        // Started after the page is constructed and sized, so the figure covers computing the
        // statistics, filling the page and painting it, but not the constructor.
        QElapsedTimer t;
        t.start();
        stats.showStats(review::ComputeStats(store, now, 0.9));
        stats.grab(); // laid out and painted
        page.push_back(ms(t));
    }
    std::printf("statistics page open (figures, charts, paint): %.1f ms median of 5   [< 200 ms]\n",
                median(page));
    return 0;
}
