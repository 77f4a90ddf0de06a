/*
 * Works out a card's next memory state and due time from the card, the time and the grade. The
 * constructor clamps the parameters and derives the curve's constants, which the const methods
 * then share. preview() is the centre: it measures the elapsed calendar days and the recall
 * probability, has nextMemory() pick a formula for each grade, then sets state and due time.
 * next() picks one of those four results, and IntervalText() words the gap to a due time.
 */
#include "review/logic/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace review {

namespace {

constexpr double MinStability = 1e-3;
constexpr double MaxStability = 36500;

// Rounds as the reference scheduler does (half up, to 8 decimals), so that intervals
// at a rounding edge come out the same.
double Round8(double x) {
    return std::floor(x * 1e8 + 0.5) / 1e8;
}
long long RoundHalfUp(double x) {
    return static_cast<long long>(std::floor(x + 0.5));
}

// The ranges the model's parameters are trained within; stray settings cannot leave them.
constexpr std::array<std::pair<double, double>, 21> ParameterRanges{{
    {0.001, 100},  {0.001, 100}, {0.001, 100}, {0.001, 100}, {1, 10},    {0.001, 4},    {0.001, 4},
    {0.001, 0.75}, {0, 4.5},     {0, 0.8},     {0.001, 3.5}, {0.001, 5}, {0.001, 0.25}, {0.001, 0.9},
    {0, 4},        {0, 1},       {1, 6},       {0, 2},       {0, 2},     {0.01, 0.8},   {0.1, 0.8},
}};

} // namespace

Scheduler::Scheduler(FsrsParameters p) : m_p(std::move(p)) {
    for (size_t i = 0; i < m_p.w.size(); ++i) {
        // std::clamp would hand NaN through, so a weight that is not finite becomes 0 first and
        // then the lower end of its range.
        double v = std::isfinite(m_p.w[i]) ? m_p.w[i] : 0;
        m_p.w[i] = std::clamp(v, ParameterRanges[i].first, ParameterRanges[i].second);
    }
    if (!std::isfinite(m_p.desiredRetention))
        m_p.desiredRetention = 0.9;
    m_p.desiredRetention = std::clamp(m_p.desiredRetention, MinDesiredRetention, MaxDesiredRetention);
    m_p.maximumInterval = std::clamp(m_p.maximumInterval, 1, 36500);
    m_decay = -m_p.w[20];
    // Scaled so that recall is 0.9 when the elapsed days equal the stability: with w[20] = 0.2 the
    // factor is about 0.6935, and 1.6935 to the power -0.2 is 0.9. The clamp above keeps the decay
    // away from zero.
    m_factor = Round8(std::exp(std::log(0.9) / m_decay) - 1);
    // Days of interval per day of stability, the curve solved for the desired retention: 1 at 0.9,
    // about 2.96 at 0.8 with the default decay.
    m_intervalModifier = Round8((std::pow(m_p.desiredRetention, 1 / m_decay) - 1) / m_factor);
}

double Scheduler::forgettingCurve(double elapsedDays, double stability) const {
    return Round8(std::pow(1 + m_factor * elapsedDays / stability, m_decay));
}

double Scheduler::retrievability(const ReviewCard& card, const QDateTime& now) const {
    if (card.state == CardState::New || !card.lastReview.isValid() || card.stability <= 0)
        return 1;
    double days = std::max<qint64>(0, card.lastReview.secsTo(now)) / 86400.0;
    return forgettingCurve(days, card.stability);
}

int Scheduler::elapsedDays(const QDateTime& from, const QDateTime& to) {
    QDate a = from.date();
    // The second time is brought into the zone of the first before its date is taken. 23:50 to
    // 00:10 is 1 day, though only 20 minutes passed.
    QDate b = (from.timeSpec() == Qt::UTC ? to.toUTC() : to.toLocalTime()).date();
    return static_cast<int>(std::max<qint64>(0, a.daysTo(b)));
}

int Scheduler::nextInterval(double stability) const {
    long long days = std::max<long long>(1, RoundHalfUp(stability * m_intervalModifier));
    return static_cast<int>(std::min<long long>(days, m_p.maximumInterval));
}

double Scheduler::initStability(Grade g) const {
    return std::max(m_p.w[int(g) - 1], 0.1);
}

double Scheduler::initDifficulty(Grade g) const {
    // Left unclamped because nextDifficulty() reverts towards the raw Easy value; nextMemory()
    // clamps a first difficulty to 1..10.
    return Round8(m_p.w[4] - std::exp((int(g) - 1) * m_p.w[5]) + 1);
}

double Scheduler::nextDifficulty(double d, Grade g) const {
    const auto& w = m_p.w;
    double delta = -w[6] * (int(g) - 3);
    // The change shrinks as difficulty nears 10: with the default weights Again at 5 adds 4.1932 *
    // 5 / 9, about 2.33, and at 10 it adds nothing.
    double next = d + Round8(delta * (10 - d) / 9);
    double reverted = Round8(w[7] * initDifficulty(Grade::Easy) + (1 - w[7]) * next);
    return std::clamp(reverted, 1.0, 10.0);
}

double Scheduler::nextRecallStability(double d, double s, double r, Grade g) const {
    const auto& w = m_p.w;
    double hardPenalty = g == Grade::Hard ? w[15] : 1;
    double easyBonus = g == Grade::Easy ? w[16] : 1;
    // At r = 1 the last exponential term is 0 and the stability stays as it was; the lower the
    // recall probability, the more a successful answer multiplies it.
    double grown = s * (1 + std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) * (std::exp((1 - r) * w[10]) - 1) *
                                hardPenalty * easyBonus);
    return Round8(std::clamp(grown, MinStability, MaxStability));
}

double Scheduler::nextForgetStability(double d, double s, double r) const {
    const auto& w = m_p.w;
    double after = w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp((1 - r) * w[14]);
    return Round8(std::clamp(after, MinStability, MaxStability));
}

double Scheduler::nextShortTermStability(double s, Grade g) const {
    const auto& w = m_p.w;
    double increase = std::pow(s, -w[19]) * std::exp(w[17] * (int(g) - 3 + w[18]));
    // The factor for Hard or better is held at 1 or more: at s = 1 the default weights give Hard
    // about 0.6, which is raised to 1, while Again keeps its 0.28.
    if (g >= Grade::Hard)
        increase = std::max(increase, 1.0);
    return Round8(std::clamp(s * increase, MinStability, MaxStability));
}

// Both values zero mark a first answer, which is how preview() passes a new card. Otherwise an
// answer on the same calendar day takes the short-term formula, and later days split into lapse
// and recall.
Scheduler::Memory Scheduler::nextMemory(Memory m, int elapsed, Grade g, double r) const {
    if (m.difficulty == 0 && m.stability == 0)
        return {std::clamp(initDifficulty(g), 1.0, 10.0), initStability(g)};
    // A stored card damaged to an impossible memory starts over rather than produce NaN.
    if (m.difficulty < 1 || m.stability < MinStability)
        return {std::clamp(initDifficulty(g), 1.0, 10.0), initStability(g)};
    double s;
    if (elapsed == 0)
        s = nextShortTermStability(m.stability, g);
    else if (g == Grade::Again) {
        // Used as an upper bound: with the default weights a stability of 10 comes out of a lapse
        // at about 7.78 at most.
        double floorAfterLapse = Round8(m.stability / std::exp(m_p.w[17] * m_p.w[18]));
        s = std::min(std::max(floorAfterLapse, MinStability),
                     nextForgetStability(m.difficulty, m.stability, r));
    } else
        s = nextRecallStability(m.difficulty, m.stability, r, g);
    return {nextDifficulty(m.difficulty, g), s};
}

// An empty Step sends the card to long-term review. That also happens when the list is empty or
// the stored index lies past its end, as after the steps were shortened.
Scheduler::Step Scheduler::stepFor(CardState state, int current, Grade g) const {
    bool relearning = state == CardState::Relearning || state == CardState::Review;
    const QList<int>& steps = relearning ? m_p.relearningSteps : m_p.learningSteps;
    int n = int(steps.size());
    current = std::max(0, current);
    if (n == 0 || current >= n)
        return {};
    if (state == CardState::Review)
        return g == Grade::Again ? Step{steps[current], 0} : Step{};
    switch (g) {
    case Grade::Again:
        return {steps[0], 0};
    case Grade::Hard:
        // Hard keeps the index and waits between the first two steps: 1 and 10 minutes give 5.5,
        // rounded to 6. A single step of 10 gives 15.
        return {int(n == 1 ? RoundHalfUp(steps[0] * 1.5) : RoundHalfUp((steps[0] + steps[1]) / 2.0)),
                current};
    case Grade::Good:
        if (current + 1 < n && steps[current + 1] > 0)
            return {steps[current + 1], current + 1};
        return {};
    case Grade::Easy:
        break;
    }
    return {};
}

// next must already carry its new stability, since the long interval is read from it.
void Scheduler::applySteps(ReviewCard& next, const ReviewCard& before, const QDateTime& now, Grade g,
                           CardState toState, int elapsed) const {
    Step step = stepFor(before.state, before.step, g);
    int minutes = std::max(0, step.minutes);
    if (minutes > 0 && minutes < 1440) {
        next.step = step.next;
        next.scheduledDays = 0;
        next.state = toState;
        next.due = now.addSecs(qint64(minutes) * 60);
        return;
    }
    next.state = CardState::Review;
    // A step of a day or more counts as long-term review but keeps its own length and index: 2880
    // minutes make 2 scheduled days.
    if (minutes >= 1440) {
        next.step = step.next;
        next.due = now.addSecs(qint64(minutes) * 60);
        next.scheduledDays = minutes / 1440;
    } else {
        (void)elapsed; // intervals are not fuzzed, so the elapsed time does not move them
        next.step = 0;
        next.scheduledDays = nextInterval(next.stability);
        next.due = now.addDays(next.scheduledDays);
    }
}

std::array<ReviewResult, 4> Scheduler::preview(const ReviewCard& card, const QDateTime& now) const {
    int elapsed = 0;
    if (card.state != CardState::New && card.lastReview.isValid())
        elapsed = elapsedDays(card.lastReview, now);
    ReviewCard current = card;
    current.lastReview = now;
    current.reps += 1;
    Memory before{card.difficulty, card.stability};
    if (card.state == CardState::New)
        before = {0, 0};
    std::array<ReviewResult, 4> out;
    double r = before.stability > 0 ? forgettingCurve(elapsed, before.stability) : 1;
    for (int i = 0; i < 4; ++i) {
        Grade g = Grade(i + 1);
        Memory m = nextMemory(before, elapsed, g, r);
        ReviewCard c = current;
        c.difficulty = m.difficulty;
        c.stability = m.stability;
        out[i] = {c, elapsed};
    }
    if (card.state != CardState::Review) {
        CardState to = card.state == CardState::New ? CardState::Learning : card.state;
        for (int i = 0; i < 4; ++i)
            applySteps(out[i].card, card, now, Grade(i + 1), to, elapsed);
        return out;
    }
    ReviewCard& again = out[0].card;
    ReviewCard& hard = out[1].card;
    ReviewCard& good = out[2].card;
    ReviewCard& easy = out[3].card;
    // Harder answers never come back later than easier ones.
    int hardDays = nextInterval(hard.stability);
    int goodDays = nextInterval(good.stability);
    // The grades are kept at least a day apart from good upwards: hard 12 and good 10 become 10
    // and 11, and easy is then at least 12.
    hardDays = std::min(hardDays, goodDays);
    goodDays = std::max(goodDays, hardDays + 1);
    int easyDays = std::max(nextInterval(easy.stability), goodDays + 1);
    for (auto [c, days] : {std::pair{&hard, hardDays}, {&good, goodDays}, {&easy, easyDays}}) {
        c->state = CardState::Review;
        c->step = 0;
        c->scheduledDays = days;
        c->due = now.addDays(days);
    }
    // Without relearning steps the card stays in review, on the interval of its new stability; the
    // lapse is counted either way.
    applySteps(again, card, now, Grade::Again, CardState::Relearning, elapsed);
    again.lapses += 1;
    return out;
}

ReviewResult Scheduler::next(const ReviewCard& card, const QDateTime& now, Grade g) const {
    return preview(card, now)[int(g) - 1];
}

QString IntervalText(const QDateTime& from, const QDateTime& due) {
    qint64 secs = std::max<qint64>(0, from.secsTo(due));
    // Rounded to the nearest minute before the unit is chosen, so 59 minutes 30 seconds reads 1小时
    // and not 60分钟.
    qint64 minutes = (secs + 30) / 60;
    if (minutes < 60)
        return QStringLiteral("%1分钟").arg(std::max<qint64>(1, minutes));
    if (minutes < 24 * 60)
        return QStringLiteral("%1小时").arg(RoundHalfUp(minutes / 60.0));
    double days = secs / 86400.0;
    if (days < 31)
        return QStringLiteral("%1天").arg(RoundHalfUp(days));
    if (days < 365)
        return QStringLiteral("%1个月").arg(QString::number(days / 30.4, 'f', 1));
    return QStringLiteral("%1年").arg(QString::number(days / 365.0, 'f', 1));
}

} // namespace review
