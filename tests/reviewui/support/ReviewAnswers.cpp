/*
 * Builds a drill's answer for one fixture word: texts come from the word's entry, direction and
 * outcome from the caller, and the remaining fields are fixed.
 */
#include "ReviewAnswers.h"

#include "common/WordFixture.h"

lesson::ReviewAnswer FixtureAnswer(int word, lesson::ReviewDirection d, lesson::ReviewOutcome o) {
    lesson::ReviewAnswer a;
    const wordtest::FixtureWord& w = wordtest::Words().at(word);
    a.book = QStringLiteral("测试词库");
    a.lesson = QStringLiteral("L30");
    a.unit = QStringLiteral("测试单元");
    a.word = w.danCi;
    a.transcription = w.yinBiao;
    a.partOfSpeech = w.ciXing;
    a.meaning = w.ciYi;
    a.direction = d;
    a.outcome = o;
    a.module = QStringLiteral("WordFrame01/word");
    return a;
}
