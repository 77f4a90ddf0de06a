#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "lesson/ReviewReporter.h"
#include "review/logic/Fsrs.h"
#include "store/ReviewFile.h"

class Database;

namespace review {

// What a card shows besides its memory state.
struct CardWord {
    QString book, word, transcription, partOfSpeech, meaning, lesson, unit;
    lesson::ReviewDirection direction = lesson::ReviewDirection::GermanToMeaning;
};

struct StoredCard {
    qint64 id = 0;
    CardWord word;
    ReviewCard memory;
    QDateTime created;
};

struct LogEntry {
    qint64 card = 0;
    QDateTime time;
    Grade grade = Grade::Good;
    int elapsedDays = 0;
    CardState stateBefore = CardState::New, stateAfter = CardState::New;
    double stabilityBefore = 0, difficultyBefore = 0, stabilityAfter = 0, difficultyAfter = 0;
    int scheduledDays = 0;
    QString module;
};

// The review store on one connection (UI thread). Every write is one transaction: a
// killed process loses at most the answer being written. The connection's file is made
// when missing; check() moves a damaged file aside first.
class ReviewStore {
public:
    explicit ReviewStore(Database& db);
    ~ReviewStore();
    ReviewStore(const ReviewStore&) = delete;
    ReviewStore& operator=(const ReviewStore&) = delete;

    // Opens the file and makes the tables of a new one. False: unusable (lastError says why).
    bool open();
    void close();
    QString lastError() const { return m_error; }

    std::optional<StoredCard> find(const QString& book, const QString& word, lesson::ReviewDirection d);
    std::optional<StoredCard> card(qint64 id);
    // Adds a new card unless one exists; returns its id (0 on failure).
    qint64 ensure(const CardWord& word, const QDateTime& now);
    // Stores an answer: the card's new memory and its log row, in one transaction.
    bool record(qint64 card, const ReviewCard& after, const LogEntry& entry);
    // Both at once (a report): the card answered and its twin of the other direction.
    // Returns the answered card's id, 0 on failure; nothing is written then.
    qint64 recordAnswer(const CardWord& word, const ReviewCard& after, const LogEntry& entry,
                        const CardWord* twin);

    // Every card that is not new and is due at now, each once.
    QList<StoredCard> dueCards(const QDateTime& now);
    // New cards, oldest first, at most limit.
    QList<StoredCard> newCards(int limit);
    QList<StoredCard> allCards();
    // Log rows from..to (to exclusive), oldest first; invalid from: from the start.
    QList<LogEntry> log(const QDateTime& from = {}, const QDateTime& to = {});
    // Counts of the log since a time: answers of the module, of them on new cards.
    struct Counts {
        int reviews = 0; // answers on cards that were in long-term review
        int fresh = 0;   // answers on new cards
        int lapses = 0;  // long-term cards answered "again"
        int total = 0;
    };
    Counts countsSince(const QDateTime& since, const QString& module);
    // Lean rows for the statistics: times in ms since the epoch.
    struct AnswerRow {
        qint64 time;
        int grade;
        int stateBefore;
    };
    struct MemoryRow {
        int state;
        double stability;
        qint64 due; // 0 for a new card
    };
    std::vector<AnswerRow> answersSince(const QDateTime& from);
    std::vector<MemoryRow> memories();
    int cardCount();

private:
    bool exec(const char* sql);
    bool ensureSchema();
    qint64 insertCard(const CardWord& w, const QDateTime& now);
    bool writeAnswer(qint64 card, const ReviewCard& after, const LogEntry& e);

    Database& m_db;
    QString m_error;
    bool m_ready = false;
};

// Checks the store's file once at start. A file that does not open or fails its check is
// moved aside as "ReviewDB.dat.damaged" (with its journal files) and made afresh; the
// returned text then tells the learner. A file of a newer program version is left alone
// and not written (the text says so). Empty: nothing to say.
QString CheckReviewStore(Database& db, bool* usable = nullptr);

} // namespace review
