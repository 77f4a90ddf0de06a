#pragma once
#include <QSet>
#include <QString>

struct WordRow;

namespace lesson {

// Which way a word was asked: its German shown and its meaning recalled, or the meaning
// shown and the German recalled (typed, chosen or spoken).
enum class ReviewDirection { GermanToMeaning = 0, MeaningToGerman = 1 };

// How the learner did on one word, as a drill sees it.
enum class ReviewOutcome {
    RightFirstTry,   // right at the first try
    RightAfterWrong, // right only after a wrong try
    Wrong,           // not got right
};

// One finished word of a drill.
struct ReviewAnswer {
    QString book;
    QString word; // the German (DanCi)
    QString transcription, partOfSpeech, meaning, lesson, unit;
    ReviewDirection direction = ReviewDirection::GermanToMeaning;
    ReviewOutcome outcome = ReviewOutcome::RightFirstTry;
    QString module; // who asked: "first-memory/spell", "word-review/dictation", ...

    static ReviewAnswer of(const WordRow& row, ReviewDirection direction, ReviewOutcome outcome,
                           const QString& module);
};

// What the learning modules tell the daily review: a finished word creates or grades
// its card. Modules only ever see this; the review store stays behind it. Called on the
// UI thread; never fails loudly (a store that cannot be written is said once elsewhere).
class ReviewReporter {
public:
    virtual ~ReviewReporter() = default;
    virtual void report(const ReviewAnswer& answer) = 0;
};

// Reports nothing: where no review store exists (tests, no user folder).
class NoReviewReporter : public ReviewReporter {
public:
    void report(const ReviewAnswer&) override {}
};

// A drill's answers turned into reports: a word's first wrong answer in a run is
// reported as wrong, its right answer as right at the first try or right after a wrong
// one. Further wrong answers on the same word of the run add nothing.
class DrillAnswers {
public:
    DrillAnswers(ReviewReporter& reporter, QString module)
        : m_reporter(reporter), m_module(std::move(module)) {}
    // drill: which drill of the module ("spell", "recall", ...), logged as "module/drill".
    void right(const WordRow& row, ReviewDirection direction, const QString& drill);
    void wrong(const WordRow& row, ReviewDirection direction, const QString& drill);
    // A new run: no word has been wrong yet.
    void restart() { m_wrong.clear(); }

private:
    ReviewReporter& m_reporter;
    QString m_module;
    QSet<QString> m_wrong; // words of this run answered wrong, by drill, direction and text
};

} // namespace lesson
