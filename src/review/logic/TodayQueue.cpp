/*
 * Turns the stored settings and today's log into the list of cards to ask now. Settings are read
 * as whole numbers and become the scheduler's parameters and the day's limits. PlanToday() takes
 * the answers already given today off those limits, ranks the due cards by their chance of recall
 * and joins them with new cards. It writes nothing to the store, so a plan has to be made anew to
 * reflect later answers.
 */
#include "review/logic/TodayQueue.h"

#include <algorithm>
#include <cmath>

#include "core/Settings.h"

namespace review {

namespace {
const QString kSection = QStringLiteral("Review");
} // namespace

// Every value clamped at read: a hand-edited Config.ini never drives the scheduler past
// what the statistics page's boxes can show.
FsrsParameters ParametersFrom(const Settings& settings) {
    FsrsParameters p;
    p.desiredRetention =
        settings.ReadIntegerIn(kSection, QStringLiteral("DesiredRetention"), 90, 70, 97) / 100.0;
    p.maximumInterval = settings.ReadIntegerIn(kSection, QStringLiteral("MaximumInterval"), 36500, 1, 36500);
    return p;
}

DailyLimits LimitsFrom(const Settings& settings) {
    DailyLimits l;
    l.newCards = settings.ReadIntegerIn(kSection, QStringLiteral("NewCardsPerDay"), 20, 0, 9999);
    l.reviews = settings.ReadIntegerIn(kSection, QStringLiteral("ReviewsPerDay"), 200, 0, 99999);
    return l;
}

ReviewSettings ReadReviewSettings(const Settings& settings) {
    const FsrsParameters p = ParametersFrom(settings);
    const DailyLimits l = LimitsFrom(settings);
    // Rounds instead of truncating, since fractions such as 0.9 have no exact binary form.
    return {int(std::lround(p.desiredRetention * 100)), p.maximumInterval, l.newCards, l.reviews};
}

// The ranges repeat those of the readers above and must change with them.
void WriteReviewSettings(Settings& settings, const ReviewSettings& v) {
    settings.WriteInteger(kSection, QStringLiteral("DesiredRetention"),
                          std::clamp(v.retentionPercent, 70, 97));
    settings.WriteInteger(kSection, QStringLiteral("MaximumInterval"),
                          std::clamp(v.maximumInterval, 1, 36500));
    settings.WriteInteger(kSection, QStringLiteral("NewCardsPerDay"), std::clamp(v.newCardsPerDay, 0, 9999));
    settings.WriteInteger(kSection, QStringLiteral("ReviewsPerDay"), std::clamp(v.reviewsPerDay, 0, 99999));
}

TodayPlan PlanToday(ReviewStore& store, const Scheduler& scheduler, const QDateTime& now, DailyLimits limits,
                    int learnAheadSecs) {
    TodayPlan plan;
    const QDateTime dayStart(now.toLocalTime().date(), QTime(0, 0));
    const ReviewStore::Counts done = store.countsSince(dayStart, DailyReviewModule());
    // A limit lowered during the day can fall below what is already done: 50 allowed with 60
    // answered gives 0, not -10.
    plan.reviewsLeft = std::max(0, limits.reviews - done.reviews);
    plan.newLeft = std::max(0, limits.newCards - done.fresh);

    // These small records are sorted instead of whole cards; index points back into due and
    // settles ties, so the order is fully determined.
    struct Ranked {
        double r;
        qint64 due;
        int index;
    };
    QList<StoredCard> due = store.dueCards(now.addSecs(std::max(0, learnAheadSecs)));
    std::vector<Ranked> steps, longTerm;
    steps.reserve(size_t(due.size()));
    longTerm.reserve(size_t(due.size()));
    for (int i = 0; i < due.size(); ++i) {
        const ReviewCard& c = due[i].memory;
        Ranked k{scheduler.retrievability(c, now), c.due.toMSecsSinceEpoch(), i};
        (c.state == CardState::Review ? longTerm : steps).push_back(k);
    }
    // Counted before the cut below, and includes long-term cards that are only looked ahead to.
    plan.dueTotal = int(longTerm.size());
    auto lessLikely = [](const Ranked& a, const Ranked& b) {
        return a.r != b.r ? a.r < b.r : a.due != b.due ? a.due < b.due : a.index < b.index;
    };
    // Only the kept part is sorted: with 300 cards and 50 reviews left, the 50 least likely to be
    // recalled move to the front and the rest are cut.
    const size_t take = std::min(longTerm.size(), size_t(plan.reviewsLeft));
    std::partial_sort(longTerm.begin(), longTerm.begin() + std::ptrdiff_t(take), longTerm.end(), lessLikely);
    longTerm.resize(take);
    // Same-day steps are never held back by the limit: they finish what was begun.
    std::vector<Ranked> all = std::move(steps);
    all.insert(all.end(), longTerm.begin(), longTerm.end());
    // Cards not yet due (only looked ahead to) wait behind everything else, soonest first:
    // a step card just answered is not asked again while other cards are waiting.
    const qint64 nowMs = now.toMSecsSinceEpoch();
    // The border between the two groups stays valid, because the sorts move elements only within
    // their own range. With now at 1000, dues of 900, 1200, 1000 become 900, 1000, 1200, with the
    // border before 1200.
    const auto ahead =
        std::stable_partition(all.begin(), all.end(), [nowMs](const Ranked& k) { return k.due <= nowMs; });
    std::sort(all.begin(), ahead, lessLikely);
    std::sort(ahead, all.end(), [](const Ranked& a, const Ranked& b) {
        return a.due != b.due ? a.due < b.due : a.index < b.index;
    });
    plan.cards.reserve(qsizetype(all.size()) + plan.newLeft);
    for (auto k = all.begin(); k != ahead; ++k)
        plan.cards.append(due[k->index]);
    plan.cards.append(store.newCards(plan.newLeft));
    for (auto k = ahead; k != all.end(); ++k)
        plan.cards.append(due[k->index]);
    return plan;
}

} // namespace review
