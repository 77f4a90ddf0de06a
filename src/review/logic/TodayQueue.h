#pragma once
#include <QDateTime>
#include <QList>

#include "review/logic/Fsrs.h"
#include "review/logic/ReviewStore.h"

class Settings;

namespace review {

// The daily review's name in the log.
inline QString DailyReviewModule() {
    return QStringLiteral("daily-review");
}

struct DailyLimits {
    int newCards = 20; // new cards introduced per day
    int reviews = 200; // answers on long-term cards per day
};

// Settings section "Review": DesiredRetention in percent (70..97, default 90),
// MaximumInterval in days (default 36500), NewCardsPerDay, ReviewsPerDay.
FsrsParameters ParametersFrom(const Settings& settings);
DailyLimits LimitsFrom(const Settings& settings);
// The four values as the learner sets them (kept in their ranges).
struct ReviewSettings {
    int retentionPercent = 90;
    int maximumInterval = 36500;
    int newCardsPerDay = 20;
    int reviewsPerDay = 200;
};
ReviewSettings ReadReviewSettings(const Settings& settings);
void WriteReviewSettings(Settings& settings, const ReviewSettings& values);

struct TodayPlan {
    QList<StoredCard> cards; // in the order to ask them
    int reviewsLeft = 0;     // of today's review limit
    int newLeft = 0;         // of today's new-card limit
    int dueTotal = 0;        // long-term cards due, before the limit
};

// What to ask now: cards in same-day steps and long-term cards that are due, the least
// likely to be recalled first (long-term ones up to what is left of the day's limit),
// then new cards up to theirs. Days start at local midnight of now; cards due up to
// learnAheadSecs after now count as due (the day's limits are still those of now's day)
// and come last, soonest first.
TodayPlan PlanToday(ReviewStore& store, const Scheduler& scheduler, const QDateTime& now, DailyLimits limits,
                    int learnAheadSecs = 0);

} // namespace review
