/*
 * Turns an answer into a rescheduled card and a log entry in the store. report() takes a drill's
 * answer and finds its card by book, word and direction, while grade() takes the id of a stored
 * card. Both run the scheduler on the memory before the answer, pair old and new values through
 * EntryFor(), and tell the change listener only once the store has accepted the write.
 */
#include "review/logic/ReviewRecorder.h"

namespace review {

Grade GradeOf(lesson::ReviewOutcome outcome) {
    switch (outcome) {
    case lesson::ReviewOutcome::RightFirstTry:
        return Grade::Good;
    case lesson::ReviewOutcome::RightAfterWrong:
        return Grade::Hard;
    case lesson::ReviewOutcome::Wrong:
        break;
    }
    return Grade::Again;
}

CardWord WordOf(const lesson::ReviewAnswer& a) {
    CardWord w;
    w.book = a.book;
    // The word is part of the key report() looks up, so stray spaces around it must not lead to a
    // second card.
    w.word = a.word.trimmed();
    w.transcription = a.transcription;
    w.partOfSpeech = a.partOfSpeech;
    w.meaning = a.meaning;
    w.lesson = a.lesson;
    w.unit = a.unit;
    w.direction = a.direction;
    return w;
}

CardWord Twin(const CardWord& word) {
    CardWord t = word;
    t.direction = word.direction == lesson::ReviewDirection::GermanToMeaning
                      ? lesson::ReviewDirection::MeaningToGerman
                      : lesson::ReviewDirection::GermanToMeaning;
    return t;
}

ReviewRecorder::ReviewRecorder(ReviewStore& store, Scheduler scheduler, Clock clock)
    : m_store(store), m_scheduler(std::move(scheduler)), m_clock(std::move(clock)) {}

namespace {
// before must be the same memory that was given to the scheduler, or the log would pair values
// that do not belong together.
LogEntry EntryFor(const ReviewCard& before, const ReviewResult& r, const QDateTime& at, Grade g,
                  const QString& module) {
    LogEntry e;
    e.time = at;
    e.grade = g;
    e.elapsedDays = r.elapsedDays;
    e.stateBefore = before.state;
    e.stabilityBefore = before.stability;
    e.difficultyBefore = before.difficulty;
    e.stateAfter = r.card.state;
    e.stabilityAfter = r.card.stability;
    e.difficultyAfter = r.card.difficulty;
    e.scheduledDays = r.card.scheduledDays;
    e.module = module;
    return e;
}
} // namespace

void ReviewRecorder::report(const lesson::ReviewAnswer& answer) {
    const CardWord word = WordOf(answer);
    if (word.word.isEmpty())
        return;
    // Read once, so that the due time and the log entry rest on the same moment.
    const QDateTime at = now();
    const Grade g = GradeOf(answer.outcome);
    const auto stored = m_store.find(word.book, word.word, word.direction);
    // A word without a card starts from the default one, whose state is New.
    const ReviewCard before = stored ? stored->memory : ReviewCard{};
    const ReviewResult r = m_scheduler.next(before, at, g);
    const CardWord twin = Twin(word);
    if (m_store.recordAnswer(word, r.card, EntryFor(before, r, at, g, answer.module), &twin))
        notifyChanged();
}

bool ReviewRecorder::grade(qint64 card, Grade g, const QString& module) {
    const auto stored = m_store.card(card);
    if (!stored)
        return false;
    const QDateTime at = now();
    const ReviewResult r = m_scheduler.next(stored->memory, at, g);
    if (!m_store.record(card, r.card, EntryFor(stored->memory, r, at, g, module)))
        return false;
    notifyChanged();
    return true;
}

std::array<ReviewResult, 4> ReviewRecorder::preview(const ReviewCard& card) const {
    return m_scheduler.preview(card, now());
}

} // namespace review
