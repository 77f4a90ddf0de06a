// A sitting of the daily review, its statistics and the log's CSV export.
#include "core/Settings.h"
#include "review/logic/ReviewSession.h"
#include "review/logic/ReviewStatistics.h"
#include "store/Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace review;
using lesson::ReviewDirection;

namespace {

DatabaseBinding Binding(const QString& path) {
    return {QStringLiteral("Review_Data"), path, {}, true};
}

CardWord Word(const QString& text, ReviewDirection d = ReviewDirection::GermanToMeaning) {
    CardWord w;
    w.book = QStringLiteral("德语基础词汇一");
    w.word = text;
    w.meaning = QStringLiteral("意思, \"引号\"");
    w.direction = d;
    return w;
}

} // namespace

class ReviewSessionTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void nothingDueSaysSo();
    void newCardThroughItsSteps();
    void typedAnswersUseTheDrillsCheck();
    void leavingAndComingBackContinues();
    void answeredStepCardsWaitBehindTheRest();
    void lateEveningKeepsTheDaysLimits();
    void statisticsOfAHistory();
    void csvHasOneRowPerAnswer();
    void handEditedSettingsAreClampedAtRead();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<ReviewStore> m_store;
    std::unique_ptr<ReviewRecorder> m_recorder;
    QDateTime m_now;
};

void ReviewSessionTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<Database>(Binding(m_dir->filePath(ReviewFileName())));
    m_store = std::make_unique<ReviewStore>(*m_db);
    m_now = QDateTime(QDate(2026, 5, 4), QTime(9, 0));
    m_recorder = std::make_unique<ReviewRecorder>(*m_store, Scheduler{}, [this] { return m_now; });
}

void ReviewSessionTest::nothingDueSaysSo() {
    ReviewSession s(*m_recorder, {});
    QVERIFY(!s.start());
    QVERIFY(!s.hasCard());
    QCOMPARE(s.intervals()[0], QString());
    QVERIFY(!s.grade(Grade::Good));
}

void ReviewSessionTest::newCardThroughItsSteps() {
    QVERIFY(m_store->ensure(Word(QStringLiteral("Haus")), m_now));
    ReviewSession s(*m_recorder, {5, 5});
    QVERIFY(s.start());
    QCOMPARE(s.card().word.word, QStringLiteral("Haus"));
    QVERIFY(!s.revealed());
    s.reveal();
    QVERIFY(s.revealed());
    // Easy leaves the steps at once: the first stability of "easy" in days.
    const int easyDays = Scheduler().nextInterval(Scheduler().initStability(Grade::Easy));
    QCOMPARE(s.intervals(),
             (std::array<QString, 4>{"1分钟", "6分钟", "10分钟", QStringLiteral("%1天").arg(easyDays)}));
    // Good: back in ten minutes, which is within the look-ahead, so still today's card.
    QVERIFY(s.grade(Grade::Good));
    QVERIFY(s.hasCard());
    QVERIFY(!s.revealed());
    QCOMPARE(s.card().memory.state, CardState::Learning);
    m_now = m_now.addSecs(10 * 60);
    QVERIFY(s.grade(Grade::Good));
    QVERIFY(!s.hasCard()); // graduated: days away
    QCOMPARE(s.doneToday(), 2);
    QCOMPARE(m_store->log().size(), 2);
    QCOMPARE(m_store->log().at(0).module, DailyReviewModule());
    // Again on a long-term card puts it in relearning; it comes back in ten minutes.
    m_now = m_now.addDays(30);
    QVERIFY(s.start());
    QVERIFY(s.grade(Grade::Again));
    QCOMPARE(s.card().memory.state, CardState::Relearning);
}

void ReviewSessionTest::typedAnswersUseTheDrillsCheck() {
    QVERIFY(m_store->ensure(Word(QStringLiteral("die Straße"), ReviewDirection::MeaningToGerman), m_now));
    ReviewSession s(*m_recorder, {});
    QVERIFY(s.start());
    struct Typed {
        const char* input;
        bool right;
    };
    for (Typed t : {Typed{"  die Straße ", true}, Typed{"die Strasse", false}, Typed{"Die Straße", false}}) {
        QCOMPARE(s.checkTyped(QString::fromUtf8(t.input)), t.right);
        QVERIFY(s.revealed());
        QCOMPARE(s.typedRight(), std::optional<bool>(t.right));
    }
}

void ReviewSessionTest::leavingAndComingBackContinues() {
    for (int i = 0; i < 6; ++i)
        QVERIFY(m_store->ensure(Word(QStringLiteral("Wort%1").arg(i)), m_now.addSecs(i)));
    QStringList asked;
    {
        ReviewSession s(*m_recorder, {4, 100});
        QVERIFY(s.start());
        QCOMPARE(s.left(), 4);
        asked << s.card().word.word;
        QVERIFY(s.grade(Grade::Easy));
        asked << s.card().word.word;
        QVERIFY(s.grade(Grade::Easy));
    } // left half way
    ReviewSession again(*m_recorder, {4, 100});
    QVERIFY(again.start());
    QCOMPARE(again.left(), 2); // what is left of today's four new cards
    QCOMPARE(again.plan().newLeft, 2);
    QVERIFY(!asked.contains(again.card().word.word));
    QCOMPARE(again.card().word.word, QStringLiteral("Wort2"));
}

void ReviewSessionTest::answeredStepCardsWaitBehindTheRest() {
    for (int i = 0; i < 4; ++i)
        QVERIFY(m_store->ensure(Word(QStringLiteral("Wort%1").arg(i)), m_now.addSecs(i - 60)));
    ReviewSession s(*m_recorder, {10, 100});
    QVERIFY(s.start());
    // Every answer is "good": a new card's next step is ten minutes away, within the
    // look-ahead, so it stays today's card, but behind the cards that are waiting now.
    // Eleven minutes after the second answer the first two are due and come before the
    // last new card; at the end only cards looked ahead to are left, soonest first.
    QStringList asked;
    for (int answer = 0; answer < 8 && s.hasCard(); ++answer) {
        asked << s.card().word.word;
        if (answer == 2)
            m_now = m_now.addSecs(11 * 60);
        QVERIFY(s.grade(Grade::Good));
    }
    QCOMPARE(asked, (QStringList{"Wort0", "Wort1", "Wort2", "Wort0", "Wort1", "Wort3", "Wort2", "Wort3"}));
    QVERIFY(!s.hasCard()); // each through its steps: days away
    QCOMPARE(m_store->log().size(), 8);
}

void ReviewSessionTest::lateEveningKeepsTheDaysLimits() {
    // Ten minutes before midnight the look-ahead reaches into tomorrow; today's answers
    // still count against today's limits.
    m_now = QDateTime(QDate(2026, 5, 4), QTime(23, 50));
    for (int i = 0; i < 4; ++i)
        QVERIFY(m_store->ensure(Word(QStringLiteral("Wort%1").arg(i)), m_now.addSecs(i - 100)));
    ReviewSession s(*m_recorder, {2, 100});
    QVERIFY(s.start());
    QCOMPARE(s.plan().newLeft, 2);
    QVERIFY(s.grade(Grade::Easy));
    QCOMPARE(s.plan().newLeft, 1);
    QCOMPARE(ReviewSession::DueNow(*m_recorder, {2, 100}), 1);
    QVERIFY(s.grade(Grade::Easy));
    QVERIFY(!s.hasCard());
    // After midnight the new day's limit applies.
    m_now = m_now.addSecs(20 * 60);
    QVERIFY(s.start());
    QCOMPARE(s.plan().newLeft, 2);
}

void ReviewSessionTest::statisticsOfAHistory() {
    // Three cards: one answered every day for a week, one lapsed yesterday, one new.
    const qint64 a = m_store->ensure(Word(QStringLiteral("eins")), m_now.addDays(-10));
    const qint64 b = m_store->ensure(Word(QStringLiteral("zwei")), m_now.addDays(-10));
    QVERIFY(m_store->ensure(Word(QStringLiteral("drei")), m_now.addDays(-10)));
    QDateTime t = m_now;
    for (int d = 7; d >= 1; --d) {
        m_now = t.addDays(-d);
        QVERIFY(m_recorder->grade(a, d == 7 ? Grade::Easy : Grade::Good, DailyReviewModule()));
    }
    m_now = t.addDays(-9);
    QVERIFY(m_recorder->grade(b, Grade::Easy, DailyReviewModule()));
    m_now = t.addDays(-1);
    QVERIFY(m_recorder->grade(b, Grade::Again, DailyReviewModule()));
    m_now = t;
    QVERIFY(m_recorder->grade(b, Grade::Good, DailyReviewModule()));

    const ReviewStats st = ComputeStats(*m_store, t, 0.9);
    QCOMPARE(st.cards, 3);
    QCOMPARE(st.reviewsPerDay.size(), 90);
    QCOMPARE(st.reviewsPerDay.last(), 1);     // today: b's good
    QCOMPARE(st.reviewsPerDay.at(89 - 1), 2); // yesterday: a and b
    QCOMPARE(st.reviewsPerDay.at(89 - 9), 1); // b's first answer
    QCOMPARE(std::accumulate(st.reviewsPerDay.begin(), st.reviewsPerDay.end(), 0), 10);
    QCOMPARE(st.doneToday, 1);
    QCOMPARE(st.newToday, 0);
    QCOMPARE(st.duePerDay.size(), 30);
    // Each long-term card is counted on the day it is due, when that is within 30 days.
    QList<int> due(30, 0);
    for (qint64 id : {a, b}) {
        const qint64 day = t.date().daysTo(m_store->card(id)->memory.due.date());
        QVERIFY(day >= 1);
        if (day < 30)
            ++due[day];
    }
    QCOMPARE(st.duePerDay, due);
    QCOMPARE(st.dueNow, 0);
    QCOMPARE(std::accumulate(st.stabilityCounts.begin(), st.stabilityCounts.end(), 0), 2);
    // Long-term answers: a's six goods and b's lapse; all long-term ones are recalled but one.
    int answered = 0, recalled = 0;
    for (const auto& w : st.weeks) {
        answered += w.answered;
        recalled += w.recalled;
    }
    QCOMPARE(answered, 7);
    QCOMPARE(recalled, 6);
    QCOMPARE(st.weeks.last().start.dayOfWeek(), 1);
}

void ReviewSessionTest::csvHasOneRowPerAnswer() {
    const qint64 a = m_store->ensure(Word(QStringLiteral("Äpfel, rot")), m_now);
    QVERIFY(m_recorder->grade(a, Grade::Good, DailyReviewModule()));
    m_now = m_now.addDays(2);
    QVERIFY(m_recorder->grade(a, Grade::Hard, QStringLiteral("WordFrame02/recall")));
    const QString path = m_dir->filePath(QStringLiteral("复习记录.csv"));
    QString error;
    QVERIFY2(ExportLogCsv(*m_store, path, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines =
        QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], CsvColumns().join(QLatin1Char(',')));
    QVERIFY2(
        lines[1].contains(QStringLiteral(",\"Äpfel, rot\",\"意思, \"\"引号\"\"\",de-zh,3,0,new,learning,")),
        qPrintable(lines[1]));
    QVERIFY(lines[2].endsWith(QStringLiteral(",WordFrame02/recall")));
    QVERIFY(lines[2].contains(QStringLiteral(",2,2,learning,")));
    // A folder that cannot be written is said, and nothing is left behind.
    QVERIFY(!ExportLogCsv(*m_store, m_dir->filePath(QStringLiteral("no/such/folder/x.csv")), &error));
    QVERIFY(error.contains(QStringLiteral("无法写入文件")));
}

// Config.ini edited by hand: each value is read within what the statistics page can show,
// a value that is no number is its default, and the scheduler and limits take the result.
void ReviewSessionTest::handEditedSettingsAreClampedAtRead() {
    struct Case {
        const char* lines;
        ReviewSettings read;
    };
    const Case cases[] = {
        {"", {90, 36500, 20, 200}},
        {"DesiredRetention=150\nMaximumInterval=0\nNewCardsPerDay=-5\nReviewsPerDay=1000000\n",
         {97, 1, 0, 99999}},
        {"DesiredRetention=10\nMaximumInterval=99999999\nNewCardsPerDay=12000\nReviewsPerDay=-1\n",
         {70, 36500, 9999, 0}},
        {"DesiredRetention=viel\nMaximumInterval=\nNewCardsPerDay=7\nReviewsPerDay=50\n", {90, 36500, 7, 50}},
        {"DesiredRetention=85\nMaximumInterval=365\n", {85, 365, 20, 200}},
    };
    for (const Case& c : cases) {
        const QString path = m_dir->filePath(QStringLiteral("Config.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Review]\n") + c.lines);
        f.close();
        const Settings settings(path);
        const ReviewSettings got = ReadReviewSettings(settings);
        const QByteArray what = QByteArray("after ") + c.lines;
        QVERIFY2(got.retentionPercent == c.read.retentionPercent, what);
        QVERIFY2(got.maximumInterval == c.read.maximumInterval, what);
        QVERIFY2(got.newCardsPerDay == c.read.newCardsPerDay, what);
        QVERIFY2(got.reviewsPerDay == c.read.reviewsPerDay, what);
        QCOMPARE(ParametersFrom(settings).desiredRetention, c.read.retentionPercent / 100.0);
        QCOMPARE(ParametersFrom(settings).maximumInterval, c.read.maximumInterval);
        QCOMPARE(LimitsFrom(settings).newCards, c.read.newCardsPerDay);
        QCOMPARE(LimitsFrom(settings).reviews, c.read.reviewsPerDay);
    }
}

QTEST_GUILESS_MAIN(ReviewSessionTest)
#include "test_review_session.moc"
