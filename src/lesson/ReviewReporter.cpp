/*
 * Turns a drill's right and wrong answers into ReviewAnswer records, with m_wrong as the memory
 * between the calls. wrong() enters a word's key there and right() takes it out, so the outcome
 * reported depends on the order of the calls since restart().
 */
#include "lesson/ReviewReporter.h"

#include "lesson/LessonRows.h"

namespace lesson {

ReviewAnswer ReviewAnswer::of(const WordRow& row, ReviewDirection direction, ReviewOutcome outcome,
                              const QString& module) {
    ReviewAnswer a;
    a.book = row.book;
    a.word = row.danCi;
    a.transcription = row.yinBiao;
    a.partOfSpeech = row.ciXing;
    a.meaning = row.ciYi;
    a.lesson = row.lesson;
    a.unit = row.unit;
    a.direction = direction;
    a.outcome = outcome;
    a.module = module;
    return a;
}

namespace {
// Unit and lesson are not part of the key, so a word met in two lessons of one book counts as the
// same word.
QString KeyOf(const WordRow& row, ReviewDirection d, const QString& drill) {
    return drill + QLatin1Char('|') + QString::number(int(d)) + QLatin1Char('|') + row.book +
           QLatin1Char('|') + row.danCi;
}
} // namespace

void DrillAnswers::right(const WordRow& row, ReviewDirection direction, const QString& drill) {
    if (!row.valid)
        return;
    // remove() tells whether the key was there and also drops it, so a wrong answer after this
    // right one is reported anew.
    const bool wasWrong = m_wrong.remove(KeyOf(row, direction, drill));
    m_reporter.report(ReviewAnswer::of(
        row, direction, wasWrong ? ReviewOutcome::RightAfterWrong : ReviewOutcome::RightFirstTry,
        m_module + QLatin1Char('/') + drill));
}

void DrillAnswers::wrong(const WordRow& row, ReviewDirection direction, const QString& drill) {
    if (!row.valid)
        return;
    const QString key = KeyOf(row, direction, drill);
    if (m_wrong.contains(key))
        return;
    m_wrong.insert(key);
    m_reporter.report(
        ReviewAnswer::of(row, direction, ReviewOutcome::Wrong, m_module + QLatin1Char('/') + drill));
}

} // namespace lesson
