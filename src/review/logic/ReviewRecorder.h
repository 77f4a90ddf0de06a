#pragma once
#include <QDateTime>
#include <functional>

#include "lesson/ReviewReporter.h"
#include "review/logic/Fsrs.h"
#include "review/logic/ReviewStore.h"

namespace review {

// A drill's outcome as a grade: right at once is good, right after a wrong try is hard,
// not got right is again.
Grade GradeOf(lesson::ReviewOutcome outcome);

CardWord WordOf(const lesson::ReviewAnswer& answer);
// The same word asked the other way round.
CardWord Twin(const CardWord& word);

// Answers into the store: the answered card is created when new and graded; its twin of
// the other direction is made as a new card for the daily review to introduce. A store
// that cannot be written drops the answer (the start-up check has told the learner).
class ReviewRecorder : public lesson::ReviewReporter {
public:
    using Clock = std::function<QDateTime()>;
    ReviewRecorder(ReviewStore& store, Scheduler scheduler, Clock clock = {});

    void report(const lesson::ReviewAnswer& answer) override;
    // A grade given on a stored card (the daily review's own buttons).
    bool grade(qint64 card, Grade g, const QString& module);
    // The outcome of a grade on a stored card without storing it (the buttons' intervals).
    std::array<ReviewResult, 4> preview(const ReviewCard& card) const;

    void setScheduler(Scheduler s) { m_scheduler = std::move(s); }
    // Told after every stored answer and on notifyChanged(): what is due may read
    // otherwise (the shell's due count on the module's buttons). One listener; null: none.
    void setChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }
    // What is due changed without an answer (the day's limits were set anew).
    void notifyChanged() const {
        if (m_changed)
            m_changed();
    }
    // Tests and simulations: the time answers are given at (null: the system clock).
    void setClock(Clock c) { m_clock = std::move(c); }
    const Scheduler& scheduler() const { return m_scheduler; }
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    ReviewStore& store() { return m_store; }

private:
    ReviewStore& m_store;
    Scheduler m_scheduler;
    Clock m_clock;
    std::function<void()> m_changed;
};

} // namespace review
