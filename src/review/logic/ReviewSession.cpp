/*
 * Holds the card being asked and plans anew from the store after each stored grade. start() and
 * grade() both go through replan(), which rebuilds the plan, takes its first card and hides the
 * answer. checkTyped() and intervals() work on that card without storing anything.
 */
#include "review/logic/ReviewSession.h"

#include "lesson/AnswerCheck.h"

namespace review {

ReviewSession::ReviewSession(ReviewRecorder& recorder, DailyLimits limits)
    : m_recorder(recorder), m_limits(limits) {}

int ReviewSession::DueNow(ReviewRecorder& recorder, DailyLimits limits) {
    // Uses the same look-ahead as replan(), so the count agrees with the plan a sitting would get.
    return int(
        PlanToday(recorder.store(), recorder.scheduler(), recorder.now(), limits, LearnAheadMinutes * 60)
            .cards.size());
}

void ReviewSession::replan() {
    const QDateTime now = m_recorder.now();
    m_plan = PlanToday(m_recorder.store(), m_recorder.scheduler(), now, m_limits, LearnAheadMinutes * 60);
    const QDateTime dayEnd(now.toLocalTime().date().addDays(1), QTime(0, 0));
    int waiting = 0;
    // Step cards beyond the look-ahead: at 14:00 one due at 14:30 is waiting, one due at 14:15 is
    // not.
    for (const StoredCard& c : m_recorder.store().dueCards(dayEnd))
        if (c.memory.state != CardState::Review && c.memory.due > now.addSecs(LearnAheadMinutes * 60))
            ++waiting;
    m_waiting = waiting;
    const QDateTime dayStart(now.toLocalTime().date(), QTime(0, 0));
    m_doneToday = m_recorder.store().countsSince(dayStart, DailyReviewModule()).total;
    m_revealed = false;
    m_typedRight.reset();
    if (m_plan.cards.isEmpty())
        m_current.reset();
    else
        m_current = m_plan.cards.first();
}

bool ReviewSession::start() {
    replan();
    return hasCard();
}

bool ReviewSession::checkTyped(const QString& input) {
    if (!hasCard())
        return false;
    const bool right = lesson::AnswerIsRight(input, m_current->word.word);
    m_typedRight = right;
    m_revealed = true;
    return right;
}

std::array<QString, 4> ReviewSession::intervals() const {
    std::array<QString, 4> out;
    if (!hasCard())
        return out;
    const QDateTime now = m_recorder.now();
    const auto results = m_recorder.preview(m_current->memory);
    for (int i = 0; i < 4; ++i)
        out[i] = IntervalText(now, results[i].card.due);
    return out;
}

bool ReviewSession::grade(Grade g) {
    // After a failed write nothing is replanned, so a revealed answer stays revealed too.
    if (!hasCard() || !m_recorder.grade(m_current->id, g, DailyReviewModule()))
        return false;
    replan();
    return true;
}

} // namespace review
