// The module "今日复习" on a fixture app folder: the empty state, cards that came from
// the drills, the answer on a key, the grade buttons and their intervals, typing mode,
// leaving and continuing, the statistics page and the log's export.
#include <QtTest>

#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QValueAxis>
#include <random>

#include "app/AppContext.h"
#include "app/Services.h"
#include "common/ModuleOf.h"
#include "common/Screens.h"
#include "common/TestHost.h"
#include "common/WordFixture.h"
#include "core/Settings.h"
#include "review/ReviewFrame.h"
#include "review/ReviewModule.h"
#include "review/ReviewStatsPage.h"
#include "review/logic/ReviewRecorder.h"
#include "support/ReviewAnswers.h"

using namespace wordtest;
using lesson::ReviewDirection;
using review::Grade;

namespace {

// A year of a learner who answers what is due each day and recalls a card as often as
// the model says; 30 words are begun in the drills every week. Ends now.
void SimulateYear(Services& s) {
    review::ReviewRecorder& r = s.reviewRecorder();
    const QDateTime end = QDateTime::currentDateTime();
    QDateTime now = end.addDays(-365);
    r.setClock([&now] { return now; });
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> draw(0, 1);
    int next = 0;
    for (int day = 0; day < 365; ++day) {
        now = QDateTime(end.date().addDays(day - 365), QTime(19, 0));
        if (day % 7 == 0)
            for (int i = 0; i < 30 && next < 800; ++i, ++next) {
                lesson::ReviewAnswer a =
                    FixtureAnswer(next % Words().size(), ReviewDirection::GermanToMeaning,
                                  lesson::ReviewOutcome::RightFirstTry);
                a.book =
                    QStringLiteral("模拟词库%1").arg(next / Words().size()); // every begun word its own card
                r.report(a);
            }
        for (const review::StoredCard& c : r.store().dueCards(now.addSecs(4 * 3600))) {
            const double p = r.scheduler().retrievability(c.memory, now);
            const double u = draw(rng);
            const Grade g = u > p          ? Grade::Again
                            : u > p - 0.05 ? Grade::Hard
                            : u < 0.1      ? Grade::Easy
                                           : Grade::Good;
            r.grade(c.id, g, review::DailyReviewModule());
            if (g == Grade::Again) { // its relearning step, ten minutes later
                now = now.addSecs(600);
                r.grade(c.id, Grade::Good, review::DailyReviewModule());
                now = now.addSecs(-600);
            }
        }
    }
    r.setClock({});
}

} // namespace

class TestReviewFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupEnvironment(); }
    void init();
    void cleanup();
    void nothingDueSaysSo();
    void cardsFromTheDrillsAreAsked();
    void typingModeChecksTheGerman();
    void leavingAndContinuing();
    void statisticsOfAYear();
    void exportWritesTheLog();
    void settingsRowTakesConfirmedNumbers();
    void pagesFitTheWorkArea_data();
    void pagesFitTheWorkArea();

private:
    void start();
    template <class T> T* w(const char* name) const {
        return frame->findChild<T*>(QString::fromLatin1(name));
    }
    void key(int k) { QTest::keyClick(frame.get(), Qt::Key(k)); }
    void shot(const QString& name) const {
        const QString dir = qEnvironmentVariable("VK_SHOT_DIR");
        if (!dir.isEmpty())
            frame->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    std::unique_ptr<WordFixture> fx;
    std::unique_ptr<TReviewFrame> frame;
    QStringList voiced;
    QList<Question> asked;
    QString savePath;
    QMessageBox::StandardButton yesNo = QMessageBox::Yes; // the answer to a yes/no question
};

void TestReviewFrame::init() {
    fx = std::make_unique<WordFixture>();
    QString err;
    QVERIFY2(fx->build(&err), qPrintable(err));
    asked.clear();
    voiced.clear();
    fx->host().asker = [this](const Question& q) {
        asked << q;
        if (q.kind == Question::Kind::SaveFile && q.answer)
            *q.answer = savePath;
        return q.buttons.testFlag(QMessageBox::Yes) ? yesNo : QMessageBox::Ok;
    };
}

void TestReviewFrame::cleanup() {
    if (frame)
        frame->closeDown();
    frame.reset();
    fx.reset();
}

void TestReviewFrame::start() {
    if (frame)
        frame->closeDown();
    frame = MakeFrame<TReviewFrame>(fx->ctx(), fx->host());
    frame->resize(1000, 620);
    frame->show();
    connect(frame.get(), &TReviewFrame::voiced, frame.get(),
            [this](int lang, const QString& word) { voiced << QStringLiteral("%1:%2").arg(lang).arg(word); });
    frame->startModule();
}

void TestReviewFrame::nothingDueSaysSo() {
    start();
    QCOMPARE(frame->currentPage(), int(TReviewFrame::EmptyPage));
    QVERIFY(w<QLabel>("ReviewEmptyLabel")->text().startsWith(QStringLiteral("今天没有需要复习的卡片。")));
    QCOMPARE(review::DailyReviewDescriptor().buttonNote(fx->ctx()), QString());
    shot(QStringLiteral("review-empty"));
}

void TestReviewFrame::cardsFromTheDrillsAreAsked() {
    lesson::ReviewReporter& reporter = fx->services->reviewReporter();
    // Two words got wrong in a drill a few minutes ago: their cards' first step is due.
    review::ReviewRecorder& recorder = fx->services->reviewRecorder();
    const QDateTime drill = QDateTime::currentDateTime().addSecs(-3 * 60);
    recorder.setClock([drill] { return drill; });
    reporter.report(FixtureAnswer(0, ReviewDirection::GermanToMeaning, lesson::ReviewOutcome::Wrong));
    reporter.report(FixtureAnswer(1, ReviewDirection::GermanToMeaning, lesson::ReviewOutcome::Wrong));
    recorder.setClock({});
    // The due count on the home-page button: both step cards and their two new twins.
    QCOMPARE(review::DailyReviewDescriptor().buttonNote(fx->ctx()), QStringLiteral("4"));
    start();
    QCOMPARE(frame->currentPage(), int(TReviewFrame::CardPage));
    QVERIFY(w<QLabel>("ReviewCountLabel")->text().contains(QStringLiteral("待复习：4")));
    const QString first = w<QLabel>("ReviewWordLabel")->text();
    QVERIFY(first == Words().at(0).danCi || first == Words().at(1).danCi);
    QVERIFY(w<QLabel>("ReviewWordLabel")->isVisible());
    QVERIFY(!w<QLabel>("ReviewMeaningLabel")->isVisible());
    QCOMPARE(voiced, QStringList{"0:" + first}); // the German recording, as first memorisation plays it
    for (const char* g : {"ReviewAgainButton", "ReviewHardButton", "ReviewGoodButton", "ReviewEasyButton"})
        QVERIFY(!w<QToolButton>(g)->isVisible());
    // Grades do nothing before the answer shows; Space shows it.
    key(Qt::Key_3);
    QCOMPARE(fx->services->reviewRecorder().store().log().size(), 2);
    key(Qt::Key_Space);
    QVERIFY(w<QLabel>("ReviewMeaningLabel")->isVisible());
    QVERIFY(!w<QToolButton>("ReviewShowButton")->isVisible());
    const auto expected = frame->session()->intervals();
    const char* const names[] = {"ReviewAgainButton", "ReviewHardButton", "ReviewGoodButton",
                                 "ReviewEasyButton"};
    const char* const captions[] = {"重来", "困难", "良好", "简单"};
    for (int i = 0; i < 4; ++i) {
        QVERIFY(w<QToolButton>(names[i])->isVisible());
        QCOMPARE(w<QToolButton>(names[i])->text(),
                 QString::fromUtf8(captions[i]) + QLatin1Char('\n') + expected[i]);
    }
    QCOMPARE(expected[0], QStringLiteral("1分钟"));
    shot(QStringLiteral("review-page"));
    key(Qt::Key_3);
    const QList<review::LogEntry> log = fx->services->reviewRecorder().store().log();
    QCOMPARE(log.size(), 3);
    QCOMPARE(log.last().grade, Grade::Good);
    QCOMPARE(log.last().module, review::DailyReviewModule());
    QVERIFY(w<QLabel>("ReviewWordLabel")->text() != first || frame->session()->card().memory.reps == 2);
}

void TestReviewFrame::typingModeChecksTheGerman() {
    review::ReviewStore& store = fx->services->reviewRecorder().store();
    review::CardWord cw;
    cw.book = QStringLiteral("测试词库");
    cw.lesson = QStringLiteral("L30");
    cw.word = QStringLiteral("die Straße");
    cw.meaning = QStringLiteral("街道");
    cw.direction = ReviewDirection::MeaningToGerman;
    QVERIFY(store.ensure(cw, QDateTime::currentDateTime()));
    start();
    w<QRadioButton>("ReviewTypeRadio")->setChecked(true);
    auto* edit = w<QLineEdit>("ReviewAnswerEdit");
    QVERIFY(edit->isVisible());
    QVERIFY(w<QLabel>("ReviewMeaningLabel")->isVisible());
    QVERIFY(!w<QLabel>("ReviewWordLabel")->isVisible());
    // The ß from the bar, whatever the keyboard.
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("die Stra"));
    QToolButton* sharp = frame->findChild<QToolButton*>(QStringLiteral("Umlaut_df"));
    QVERIFY(sharp);
    sharp->click();
    QTest::keyClicks(edit, QStringLiteral("e"));
    QCOMPARE(edit->text(), QStringLiteral("die Straße"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(w<QLabel>("ReviewAnswerMark")->property("mark").toString(), QStringLiteral("ok"));
    QVERIFY(w<QLabel>("ReviewWordLabel")->isVisible());
    QVERIFY(w<QToolButton>("ReviewGoodButton")->isVisible());
    shot(QStringLiteral("review-typing"));
    w<QToolButton>("ReviewGoodButton")->click();
    QCOMPARE(store.log().size(), 1);
    QCOMPARE(store.log().first().grade, Grade::Good);
    QVERIFY(fx->settings->ReadBool(QStringLiteral("Review"), QStringLiteral("TypingMode"), false));
}

void TestReviewFrame::leavingAndContinuing() {
    fx->settings->WriteInteger(QStringLiteral("Review"), QStringLiteral("NewCardsPerDay"), 3);
    review::ReviewStore& store = fx->services->reviewRecorder().store();
    for (int i = 0; i < 5; ++i) {
        review::CardWord cw;
        cw.book = QStringLiteral("测试词库");
        cw.word = Words().at(i).danCi;
        cw.meaning = Words().at(i).ciYi;
        QVERIFY(store.ensure(cw, QDateTime::currentDateTime().addSecs(i - 60)));
    }
    start();
    QVERIFY(w<QLabel>("ReviewCountLabel")->text().contains(QStringLiteral("待复习：3"))); // the day's limit
    QCOMPARE(w<QLabel>("ReviewWordLabel")->text(), Words().at(0).danCi);
    key(Qt::Key_Space);
    key(Qt::Key_4); // easy: days away
    QCOMPARE(w<QLabel>("ReviewWordLabel")->text(), Words().at(1).danCi);
    start(); // left and opened again
    QVERIFY2(w<QLabel>("ReviewCountLabel")->text().contains(QStringLiteral("待复习：2")),
             qPrintable(w<QLabel>("ReviewCountLabel")->text()));
    QCOMPARE(w<QLabel>("ReviewWordLabel")->text(), Words().at(1).danCi);
}

void TestReviewFrame::statisticsOfAYear() {
    SimulateYear(*fx->services);
    QVERIFY(fx->services->reviewRecorder().store().log().size() > 2000);
    start();
    if (frame->currentPage() == TReviewFrame::CardPage) {
        key(Qt::Key_Space);
        shot(QStringLiteral("review-page-year"));
    }
    w<QToolButton>("ReviewStatsButton")->click();
    QCOMPARE(frame->currentPage(), int(TReviewFrame::StatsPage));
    for (const char* name :
         {"ReviewPerDayChart", "ReviewDueChart", "ReviewRetentionChart", "ReviewStabilityChart"}) {
        auto* view = w<QChartView>(name);
        QVERIFY(view && view->chart());
        QVERIFY(!view->chart()->title().isEmpty());
        QVERIFY(!view->chart()->series().isEmpty());
    }
    QVERIFY(w<QChartView>("ReviewPerDayChart")->chart()->title().contains(QStringLiteral("近30天")));
    // The count axes tick on whole numbers (their labels print whole numbers) above the highest bar.
    for (const char* name : {"ReviewPerDayChart", "ReviewDueChart", "ReviewStabilityChart"}) {
        QChart* chart = w<QChartView>(name)->chart();
        auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
        auto* bars = qobject_cast<QBarSeries*>(chart->series().value(0));
        QVERIFY2(y && bars && y->tickCount() >= 2 && y->tickCount() <= 6, name);
        const double step = (y->max() - y->min()) / (y->tickCount() - 1);
        QVERIFY2(y->min() == 0 && step >= 1 && step == std::floor(step),
                 qPrintable(QStringLiteral("%1: step %2").arg(name).arg(step)));
        double top = 0;
        for (QBarSet* set : bars->barSets())
            for (int i = 0; i < set->count(); ++i)
                top = std::max(top, set->at(i));
        QVERIFY2(top > 0 && top < y->max(), name);
    }
    QVERIFY(w<QLabel>("ReviewTodayLabel")->text().startsWith(QStringLiteral("今天：到期")));
    shot(QStringLiteral("review-statistics"));
    // The settings row: what the learner sets is kept and used at once.
    auto* retention = w<QSpinBox>("ReviewRetentionBox");
    QCOMPARE(retention->value(), 90);
    retention->setValue(95);
    QCOMPARE(fx->settings->ReadInteger(QStringLiteral("Review"), QStringLiteral("DesiredRetention"), 0), 95);
    QCOMPARE(fx->services->reviewRecorder().scheduler().parameters().desiredRetention, 0.95);
    bool targetShown = false;
    for (QAbstractSeries* series : w<QChartView>("ReviewRetentionChart")->chart()->series())
        targetShown = targetShown || series->name() == QStringLiteral("目标 95%");
    QVERIFY(targetShown);
    // A new limit changes what is due: the shell's count on the module's buttons is told.
    int told = 0;
    fx->services->reviewRecorder().setChangeListener([&told] { ++told; });
    w<QSpinBox>("ReviewNewPerDayBox")->setValue(0);
    QCOMPARE(told, 1);
    fx->services->reviewRecorder().setChangeListener({});
    QCOMPARE(fx->settings->ReadInteger(QStringLiteral("Review"), QStringLiteral("NewCardsPerDay"), -1), 0);
    // Each rebuild lets the charts it replaces go: none is kept for the rest of the run.
    QList<QPointer<QChart>> before;
    for (const char* name :
         {"ReviewPerDayChart", "ReviewDueChart", "ReviewRetentionChart", "ReviewStabilityChart"})
        before << QPointer<QChart>(w<QChartView>(name)->chart());
    w<QToolButton>("ReviewRange90Button")->click();
    for (const QPointer<QChart>& chart : before)
        QVERIFY(chart.isNull());
    QVERIFY(w<QChartView>("ReviewPerDayChart")->chart()->title().contains(QStringLiteral("近90天")));
    w<QToolButton>("ReviewStatsButton")->click(); // back to the cards
    QVERIFY(frame->currentPage() != TReviewFrame::StatsPage);
    QCOMPARE(w<QToolButton>("ReviewStatsButton")->text(), QStringLiteral("统计"));
    for (const review::StoredCard& c : frame->session()->plan().cards)
        QVERIFY(c.memory.state != review::CardState::New); // no new cards today any more
}

void TestReviewFrame::exportWritesTheLog() {
    fx->services->reviewReporter().report(
        FixtureAnswer(0, ReviewDirection::GermanToMeaning, lesson::ReviewOutcome::RightFirstTry));
    start();
    savePath = fx->dir.filePath(QStringLiteral("导出.csv"));
    w<QToolButton>("ReviewExportButton")->click();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].kind, Question::Kind::SaveFile);
    QVERIFY(asked[0].text.endsWith(QStringLiteral(".csv")));
    QVERIFY(asked[1].text.startsWith(QStringLiteral("复习记录已导出到")));
    QFile f(savePath);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().count('\n'), 2); // header and the one answer
    // A cancelled dialog writes nothing and says nothing more.
    asked.clear();
    savePath.clear();
    w<QToolButton>("ReviewExportButton")->click();
    QCOMPARE(asked.size(), 1);
    // The next export starts in the folder of the last one.
    QCOMPARE(asked[0].folder, fx->dir.path());

    // A file that is there already is replaced only when the learner says so.
    f.close();
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("mine");
    f.close();
    savePath = fx->dir.filePath(QStringLiteral("导出.csv"));
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        asked.clear();
        yesNo = answer;
        w<QToolButton>("ReviewExportButton")->click();
        QCOMPARE(asked.size(), answer == QMessageBox::Yes ? 3 : 2);
        QVERIFY(asked[1].text.contains(QStringLiteral("已经存在")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll() == "mine", answer == QMessageBox::No);
        f.close();
    }
    // A name typed without its type gets ".csv".
    savePath = fx->dir.filePath(QStringLiteral("记录"));
    w<QToolButton>("ReviewExportButton")->click();
    QVERIFY(QFileInfo::exists(savePath + QStringLiteral(".csv")));
    QVERIFY(!QFileInfo::exists(savePath));
}

// The settings row writes a typed number once it is confirmed, never a number past the
// box's range; each box says what it sets and its range.
void TestReviewFrame::settingsRowTakesConfirmedNumbers() {
    start();
    w<QToolButton>("ReviewStatsButton")->click();
    auto* reviews = w<QSpinBox>("ReviewPerDayBox");
    reviews->setFocus();
    reviews->selectAll();
    QTest::keyClicks(reviews, QStringLiteral("25"));
    QCOMPARE(fx->settings->ReadInteger(QStringLiteral("Review"), QStringLiteral("ReviewsPerDay"), -1), -1);
    QTest::keyClick(reviews, Qt::Key_Return);
    QCOMPARE(fx->settings->ReadInteger(QStringLiteral("Review"), QStringLiteral("ReviewsPerDay"), -1), 25);

    auto* retention = w<QSpinBox>("ReviewRetentionBox");
    retention->setFocus();
    retention->selectAll();
    QTest::keyClicks(retention, QStringLiteral("150"));
    QTest::keyClick(retention, Qt::Key_Return);
    QVERIFY(retention->value() >= 70 && retention->value() <= 97);
    const int stored =
        fx->settings->ReadInteger(QStringLiteral("Review"), QStringLiteral("DesiredRetention"), 90);
    QVERIFY2(stored >= 70 && stored <= 97, qPrintable(QString::number(stored)));
    for (const char* name :
         {"ReviewRetentionBox", "ReviewNewPerDayBox", "ReviewPerDayBox", "ReviewMaxIntervalBox"})
        QVERIFY2(w<QSpinBox>(name)->toolTip().contains(QStringLiteral("–")), name);
    w<QToolButton>("ReviewStatsButton")->click(); // back to the cards, planned with the new limit
    QCOMPARE(frame->session()->plan().reviewsLeft, 25);
}

void TestReviewFrame::pagesFitTheWorkArea_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("small") << QSize(802, 622); // the module's share of the smallest main window
    QTest::newRow("maximised") << QSize(1720, 960);
}

// Every page with every control it shows fits the work area: the card before and after its
// answer, typing mode on both kinds of card, the statistics with their settings, nothing due.
void TestReviewFrame::pagesFitTheWorkArea() {
    QFETCH(QSize, size);
    review::ReviewRecorder& recorder = fx->services->reviewRecorder();
    const QDateTime drill = QDateTime::currentDateTime().addSecs(-3 * 60);
    recorder.setClock([drill] { return drill; });
    fx->services->reviewReporter().report(
        FixtureAnswer(4, ReviewDirection::GermanToMeaning, lesson::ReviewOutcome::Wrong));
    recorder.setClock({});
    start();
    frame->resize(size);
    auto fits = [&](const char* what) {
        screentest::Settle();
        QVERIFY2(frame->minimumSizeHint().width() <= size.width() &&
                     frame->minimumSizeHint().height() <= size.height(),
                 what);
        screentest::CheckFits(frame.get());
        if (QTest::currentTestFailed())
            qWarning("%s", what);
    };
    QCOMPARE(frame->currentPage(), int(TReviewFrame::CardPage));
    QVERIFY(w<QLabel>("ReviewWordLabel")->isVisible());
    fits("German card");
    key(Qt::Key_Space);
    fits("German card, answered");
    w<QRadioButton>("ReviewTypeRadio")->setChecked(true);
    fits("German card in typing mode");
    QVERIFY(w<QLabel>("ReviewPromptLabel")->text().contains(QStringLiteral("拼写只用于")));
    key(Qt::Key_Space);
    key(Qt::Key_1); // again: the card waits its minute, its twin comes
    QVERIFY(w<QLineEdit>("ReviewAnswerEdit")->isVisible());
    fits("meaning card, typing");
    QVERIFY(!w<QLabel>("ReviewPromptLabel")->text().contains(QStringLiteral("空格")));
    QTest::keyClicks(w<QLineEdit>("ReviewAnswerEdit"), QStringLiteral("das Maedchen"));
    QTest::keyClick(w<QLineEdit>("ReviewAnswerEdit"), Qt::Key_Return);
    fits("meaning card, typed and answered");
    screentest::Shot(frame.get(),
                     QStringLiteral("review-typed-") + QString::fromLatin1(QTest::currentDataTag()));
    w<QToolButton>("ReviewStatsButton")->click();
    fits("statistics");
    w<QToolButton>("ReviewStatsButton")->click();
    for (int i = 0; i < 10 && frame->currentPage() == TReviewFrame::CardPage; ++i) {
        w<QToolButton>("ReviewShowButton")->click();
        key(Qt::Key_4); // easy: days away
    }
    QCOMPARE(frame->currentPage(), int(TReviewFrame::EmptyPage));
    fits("nothing due");
}

QTEST_MAIN(TestReviewFrame)
#include "test_review_frame.moc"
