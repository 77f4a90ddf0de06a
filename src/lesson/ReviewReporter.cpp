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

} // namespace lesson
