#pragma once
#include <QDateTime>
#include <QList>
#include <array>

namespace review {

// The four answers of a review, numbered as the memory model numbers them.
enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };
// Where a card stands: never seen, in its first same-day steps, in long-term review,
// or back in same-day steps after a lapse.
enum class CardState { New = 0, Learning = 1, Review = 2, Relearning = 3 };

constexpr double MinDesiredRetention = 0.70;
constexpr double MaxDesiredRetention = 0.97;

struct FsrsParameters {
    // FSRS-6 defaults; w[20] is the decay of the forgetting curve.
    std::array<double, 21> w{0.2172, 1.1771, 3.2602, 16.1507, 7.0114, 0.57,   2.0966,
                             0.0069, 1.5261, 0.112,  1.0178,  1.849,  0.1133, 0.3127,
                             2.2934, 0.2191, 3.0004, 0.7536,  0.3332, 0.1437, 0.2};
    double desiredRetention = 0.9;
    int maximumInterval = 36500;     // days
    QList<int> learningSteps{1, 10}; // minutes
    QList<int> relearningSteps{10};  // minutes
};

struct ReviewCard {
    CardState state = CardState::New;
    double stability = 0;
    double difficulty = 0;
    QDateTime due;        // invalid for a new card: due at once
    QDateTime lastReview; // invalid until the first answer
    int step = 0;         // index into the same-day steps
    int reps = 0;
    int lapses = 0;
    int scheduledDays = 0; // 0 while in same-day steps
};

// The outcome of one answer: the card after it and the whole days since the last answer.
struct ReviewResult {
    ReviewCard card;
    int elapsedDays = 0;
};

// FSRS-6 without fuzz, with same-day steps. Pure: the same card, time and grade always
// give the same result. Elapsed time counts calendar days in the time zone of the times
// given (the program passes local times, the reference table UTC times).
class Scheduler {
public:
    explicit Scheduler(FsrsParameters p = {});
    const FsrsParameters& parameters() const { return m_p; }

    ReviewResult next(const ReviewCard& card, const QDateTime& now, Grade g) const;
    // The four outcomes at once, indexed by grade - 1 (what the grade buttons show).
    std::array<ReviewResult, 4> preview(const ReviewCard& card, const QDateTime& now) const;

    // Probability of recall after elapsedDays at the given stability.
    double forgettingCurve(double elapsedDays, double stability) const;
    // A card's probability of recall at a time (1 for a card never answered).
    double retrievability(const ReviewCard& card, const QDateTime& now) const;
    // Whole days between two times by the calendar (never negative).
    static int elapsedDays(const QDateTime& from, const QDateTime& to);
    // Days until the next review for a stability at the desired retention.
    int nextInterval(double stability) const;

    double initStability(Grade g) const;
    double initDifficulty(Grade g) const;

private:
    struct Memory {
        double difficulty;
        double stability;
    };
    Memory nextMemory(Memory m, int elapsedDays, Grade g, double r) const;
    double nextDifficulty(double d, Grade g) const;
    double nextRecallStability(double d, double s, double r, Grade g) const;
    double nextForgetStability(double d, double s, double r) const;
    double nextShortTermStability(double s, Grade g) const;
    // Same-day step for an answer: minutes (0 = leave the steps) and the next step index.
    struct Step {
        int minutes = 0;
        int next = 0;
    };
    Step stepFor(CardState state, int current, Grade g) const;
    void applySteps(ReviewCard& next, const ReviewCard& before, const QDateTime& now, Grade g,
                    CardState toState, int elapsed) const;

    FsrsParameters m_p;
    double m_decay;
    double m_factor;
    double m_intervalModifier;
};

// Text of an interval for a grade button: "1分钟", "10分钟", "3天", "2.5月", "1.2年".
QString IntervalText(const QDateTime& from, const QDateTime& due);

} // namespace review
