#pragma once
#include <QDateTime>
#include <QStringList>
#include <array>
#include <optional>

#include "review/logic/ReviewRecorder.h"
#include "review/logic/TodayQueue.h"

namespace review {

// One sitting of the daily review, without widgets: the card shown, its answer hidden
// until revealed, four grades with the intervals they give. Every grade is stored at
// once, so leaving at any time and coming back continues with what is still due.
class ReviewSession {
public:
    // Cards in same-day steps due within this time are asked now rather than waited for.
    static constexpr int LearnAheadMinutes = 20;

    ReviewSession(ReviewRecorder& recorder, DailyLimits limits);
    // How many cards a sitting started now would ask (the count on the module's button).
    static int DueNow(ReviewRecorder& recorder, DailyLimits limits);

    // Plans what is due now and shows the first card; false when nothing is due.
    bool start();
    bool hasCard() const { return m_current.has_value(); }
    const StoredCard& card() const { return *m_current; }
    bool revealed() const { return m_revealed; }
    void reveal() { m_revealed = hasCard(); }
    // The typed answer of a meaning-to-German card (or the German of either): whether it
    // is right by the drills' one comparison; reveals the answer.
    bool checkTyped(const QString& input);
    std::optional<bool> typedRight() const { return m_typedRight; }

    // The text on each grade button's second line, by grade - 1.
    std::array<QString, 4> intervals() const;
    // Stores the grade and moves to the next card; false when it could not be stored
    // (the card stays).
    bool grade(Grade g);

    const TodayPlan& plan() const { return m_plan; }
    // New limits; the next start() plans with them.
    void setLimits(DailyLimits limits) { m_limits = limits; }
    int left() const { return int(m_plan.cards.size()); }
    // Cards in same-day steps that come back later today (after LearnAheadMinutes).
    int waitingLater() const { return m_waiting; }
    int doneToday() const { return m_doneToday; }

private:
    void replan();

    ReviewRecorder& m_recorder;
    DailyLimits m_limits;
    TodayPlan m_plan;
    std::optional<StoredCard> m_current;
    bool m_revealed = false;
    std::optional<bool> m_typedRight;
    int m_waiting = 0;
    int m_doneToday = 0;
};

} // namespace review
