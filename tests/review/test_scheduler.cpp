// The scheduler against the reference table made by ts-fsrs (tests/review/reference),
// plus the properties a learner relies on.
#include "review/logic/Fsrs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace review;

namespace {

// Reads the table of reference sequences from the source tree named by VK_SOURCE_DIR. A file that
// can't be opened gives an empty object, not a failure, so a caller that must have the table
// checks for itself that something came back.
QJsonObject Reference() {
    QFile f(qEnvironmentVariable("VK_SOURCE_DIR") + QStringLiteral("/tests/review/reference/sequences.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Instants are built in UTC so that the day a time falls on doesn't depend on the time zone of the
// machine running the tests.
QDateTime Utc(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot it is named after, which then runs once per row. The tests share no members: each
// builds its own Scheduler and cards, so their order doesn't matter.
class SchedulerTest : public QObject {
    Q_OBJECT
private slots:
    void agreesWithReferenceSequences();
    void retrievabilityTable();
    void retrievabilityTable_data();
    void buttonsNeverOrderedWrongly();
    void desiredRetentionAndMaximumAreKeptInRange();
    void elapsedDaysCountCalendarDays();
    void intervalTexts();
    void intervalTexts_data();
};

// Replays each recorded sequence through Scheduler::next and compares the resulting card with the
// recorded one after every review. Both the settings and the times come from the table, so nothing
// here depends on the current clock.
void SchedulerTest::agreesWithReferenceSequences() {
    const QJsonObject ref = Reference();
    const QJsonArray sequences = ref.value(QLatin1String("sequences")).toArray();
    QVERIFY2(sequences.size() > 100, "reference table missing");
    const QJsonArray w = ref.value(QLatin1String("w")).toArray();
    FsrsParameters defaults;
    // The default weights are compared before any sequence, because the sequences set only
    // retention and maximum interval and rely on the defaults for the rest. A differing weight is
    // then reported as such and not as a drift in stability somewhere later.
    for (int i = 0; i < 21; ++i)
        QCOMPARE(defaults.w[i], w.at(i).toDouble());
    int reviews = 0;
    for (const QJsonValue& sv : sequences) {
        const QJsonObject seq = sv.toObject();
        FsrsParameters p;
        p.desiredRetention = seq.value(QLatin1String("request_retention")).toDouble();
        p.maximumInterval = seq.value(QLatin1String("maximum_interval")).toInt();
        Scheduler s(p);
        const QString name = QStringLiteral("retention %1, max %2, pattern %3, %4")
                                 .arg(p.desiredRetention)
                                 .arg(p.maximumInterval)
                                 .arg(seq.value(QLatin1String("pattern")).toString(),
                                      seq.value(QLatin1String("timing")).toString());
        // Each sequence starts from a default-made card, and only the result of the previous
        // review feeds the next.
        ReviewCard card;
        int i = 0;
        for (const QJsonValue& stv : seq.value(QLatin1String("steps")).toArray()) {
            const QJsonObject st = stv.toObject();
            // JSON numbers are read as doubles. A time in milliseconds is far below 2^53, so it
            // comes through exactly before the cast.
            const QDateTime at = Utc(qint64(st.value(QLatin1String("at")).toDouble()));
            const Grade g = Grade(st.value(QLatin1String("grade")).toInt());
            const ReviewResult r = s.next(card, at, g);
            const QString where = QStringLiteral("%1, review %2").arg(name).arg(i++);
            // Kept in a named variable so that the pointers from constData() stay valid for all
            // the checks of this step.
            const QByteArray w8 = where.toUtf8();
            QVERIFY2(r.elapsedDays == st.value(QLatin1String("elapsed_days")).toInt(), w8.constData());
            QVERIFY2(int(r.card.state) == st.value(QLatin1String("state")).toInt(), w8.constData());
            QVERIFY2(r.card.step == st.value(QLatin1String("step")).toInt(), w8.constData());
            // Stability and difficulty are compared with a tolerance since they are results of
            // floating-point formulas; the whole-number fields around them must match exactly.
            QVERIFY2(std::abs(r.card.stability - st.value(QLatin1String("stability")).toDouble()) < 1e-4,
                     qPrintable(where + QStringLiteral(": stability %1 vs %2")
                                            .arg(r.card.stability)
                                            .arg(st.value(QLatin1String("stability")).toDouble())));
            QVERIFY2(std::abs(r.card.difficulty - st.value(QLatin1String("difficulty")).toDouble()) < 1e-4,
                     w8.constData());
            // Measured from the due time in fractions of a day, so that steps of minutes show as
            // well: 10 minutes are 600000 / 86400000, about 0.0069 days. scheduledDays below holds
            // whole days and is checked separately.
            const double interval = at.msecsTo(r.card.due) / 86400000.0;
            QVERIFY2(std::abs(interval - st.value(QLatin1String("interval_days")).toDouble()) < 0.01,
                     qPrintable(where + QStringLiteral(": interval %1 vs %2")
                                            .arg(interval)
                                            .arg(st.value(QLatin1String("interval_days")).toDouble())));
            QVERIFY2(r.card.scheduledDays == st.value(QLatin1String("scheduled_days")).toInt(),
                     w8.constData());
            QVERIFY2(r.card.reps == st.value(QLatin1String("reps")).toInt(), w8.constData());
            QVERIFY2(r.card.lapses == st.value(QLatin1String("lapses")).toInt(), w8.constData());
            // The scheduler's own result is carried on, not the table's values, so small
            // deviations may add up over a sequence and still have to stay within the tolerances.
            card = r.card;
            ++reviews;
        }
    }
    // Guards against a table whose sequences hold few or no steps, where the loops would pass
    // without comparing much.
    QVERIFY(reviews > 1000);
}

void SchedulerTest::retrievabilityTable_data() {
    QTest::addColumn<double>("stability");
    QTest::addColumn<double>("days");
    QTest::addColumn<double>("expected");
    for (const QJsonValue& v : Reference().value(QLatin1String("retrievability")).toArray()) {
        const QJsonObject o = v.toObject();
        const double s = o.value(QLatin1String("stability")).toDouble();
        const double t = o.value(QLatin1String("days")).toDouble();
        // The values are streamed in the order of the columns above: stability, days, expected.
        // The row's tag carries both inputs, so a failure names its case.
        QTest::addRow("S=%g t=%g", s, t) << s << t << o.value(QLatin1String("r")).toDouble();
    }
}

void SchedulerTest::retrievabilityTable() {
    QFETCH(double, stability);
    QFETCH(double, days);
    QFETCH(double, expected);
    Scheduler s;
    QVERIFY(std::abs(s.forgettingCurve(days, stability) - expected) < 1e-6);
    // By the model's definition: certain at once, 90 % after S days, falling after that.
    if (days == 0)
        QCOMPARE(s.forgettingCurve(days, stability), 1.0);
    // An exact comparison will do, as both numbers are read from the table and neither is
    // calculated.
    if (days == stability)
        QVERIFY(std::abs(s.forgettingCurve(days, stability) - 0.9) < 1e-6);
    // The same through a card answered `days` ago.
    ReviewCard card;
    card.state = CardState::Review;
    card.stability = stability;
    card.difficulty = 5;
    card.lastReview = Utc(0);
    // With the last review at time 0, the moment asked about is simply the delay in milliseconds:
    // 2 days are 172800000.
    QVERIFY(std::abs(s.retrievability(card, Utc(qint64(days * 86400000))) - expected) < 1e-6);
}

void SchedulerTest::buttonsNeverOrderedWrongly() {
    // Over a spread of memories and delays, a harder answer never comes back later.
    Scheduler s;
    // A fixed moment keeps the 75 combinations below (5 stabilities, 3 difficulties, 5 delays) the
    // same on every run.
    const QDateTime now = Utc(1767600000000);
    for (double stability : {0.3, 2.0, 10.0, 80.0, 400.0})
        for (double difficulty : {1.0, 5.0, 10.0})
            for (int late : {0, 1, 5, 30, 200}) {
                ReviewCard c;
                c.state = CardState::Review;
                c.stability = stability;
                c.difficulty = difficulty;
                c.lastReview = now.addDays(-late);
                const auto out = s.preview(c, now);
                // The results lie in button order: again, hard, good, easy. The comparison is
                // strict, so two buttons with the same due time fail too.
                for (int i = 1; i < 4; ++i)
                    QVERIFY(out[i - 1].card.due < out[i].card.due);
                // Again on a card in review is a lapse: it goes to relearning and is counted once,
                // however late the answer was.
                QCOMPARE(out[0].card.state, CardState::Relearning);
                QCOMPARE(out[0].card.lapses, 1);
            }
    // New cards: again and hard stay in today's steps, easy leaves them.
    const auto first = s.preview(ReviewCard{}, now);
    QCOMPARE(first[0].card.due, now.addSecs(60));
    QCOMPARE(first[1].card.due, now.addSecs(6 * 60));
    QCOMPARE(first[2].card.due, now.addSecs(10 * 60));
    QCOMPARE(first[3].card.state, CardState::Review);
    QVERIFY(first[3].card.scheduledDays >= 1);
}

void SchedulerTest::desiredRetentionAndMaximumAreKeptInRange() {
    ReviewCard c;
    c.state = CardState::Review;
    c.stability = 50;
    c.difficulty = 5;
    const QDateTime now = Utc(1767600000000);
    // Stability 50 and a delay of 50 days put the card where recall is 0.9, by the same rule that
    // retrievabilityTable checks.
    c.lastReview = now.addDays(-50);
    struct Case {
        double asked;
        double kept;
    };
    // Below and above the range the nearer bound is kept, and 0.85 passes unchanged. NaN needs a
    // rule of its own, since every ordered comparison with it is false and a plain clamp could let
    // it through; it becomes 0.9.
    for (Case k : {Case{0.5, MinDesiredRetention}, Case{0.99, MaxDesiredRetention}, Case{0.85, 0.85},
                   Case{std::nan(""), 0.9}}) {
        FsrsParameters p;
        p.desiredRetention = k.asked;
        QCOMPARE(Scheduler(p).parameters().desiredRetention, k.kept);
    }
    // Higher retention, shorter intervals; never past the maximum.
    FsrsParameters low, high, capped;
    low.desiredRetention = 0.8;
    high.desiredRetention = 0.95;
    capped.maximumInterval = 7;
    // Card, time and grade are the same in both calls, so only the desired retention can make the
    // difference.
    const int lowDays = Scheduler(low).next(c, now, Grade::Good).card.scheduledDays;
    const int highDays = Scheduler(high).next(c, now, Grade::Good).card.scheduledDays;
    QVERIFY(lowDays > highDays);
    // At the cap the buttons still differ by a day each, as the reference model keeps them.
    QCOMPARE(Scheduler(capped).next(c, now, Grade::Hard).card.scheduledDays, 7);
    QCOMPARE(Scheduler(capped).next(c, now, Grade::Good).card.scheduledDays, 8);
    QCOMPARE(Scheduler(capped).next(c, now, Grade::Easy).card.scheduledDays, 9);
}

void SchedulerTest::elapsedDaysCountCalendarDays() {
    // Half an hour before midnight: one hour later is 00:30 on the next date and counts as 1 day,
    // while 20 minutes later is 23:50 on the same date and counts as 0.
    const QDateTime evening(QDate(2026, 3, 1), QTime(23, 30), Qt::UTC);
    QCOMPARE(Scheduler::elapsedDays(evening, evening.addSecs(60 * 60)), 1); // after midnight
    QCOMPARE(Scheduler::elapsedDays(evening, evening.addSecs(20 * 60)), 0);
    QCOMPARE(Scheduler::elapsedDays(evening, evening.addDays(3)), 3);
    QCOMPARE(Scheduler::elapsedDays(evening, evening.addDays(-2)), 0); // a clock set back
}

void SchedulerTest::intervalTexts_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("1 min") << qint64(60) << QStringLiteral("1分钟");
    QTest::newRow("10 min") << qint64(600) << QStringLiteral("10分钟");
    // Less than a minute still reads as one minute, not as zero.
    QTest::newRow("under a minute") << qint64(5) << QStringLiteral("1分钟");
    QTest::newRow("hours") << qint64(3 * 3600) << QStringLiteral("3小时");
    QTest::newRow("day") << qint64(86400) << QStringLiteral("1天");
    QTest::newRow("days") << qint64(12 * 86400) << QStringLiteral("12天");
    // Months and years are shown with one decimal: 76 days are about 2.5 months, 730 days are 2.0
    // years. Minutes, hours and days show whole numbers.
    QTest::newRow("months") << qint64(76 * 86400) << QStringLiteral("2.5个月");
    QTest::newRow("years") << qint64(730 * 86400) << QStringLiteral("2.0年");
}

void SchedulerTest::intervalTexts() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    const QDateTime now = Utc(0);
    QCOMPARE(IntervalText(now, now.addSecs(seconds)), text);
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(SchedulerTest)
#include "test_scheduler.moc"
