#pragma once
#include <QString>
#include <QVector>
#include <memory>
#include <random>

#include "lesson/LessonRows.h"
#include "store/WorkTable.h"

class CipherSet;
class Database;

// A run over the rows of a lesson in a working table of MEMORY (the table keeps the
// name the module's Part gives it). The current row is the table's current row; a
// right answer deletes it, a wrong one moves it to the end, and the run ends when
// the table is empty. Counts: total (rows when the run was built), left, done.
class LessonRun {
public:
    enum class Order { Stored, Random };

    LessonRun(Database& memory, WorkTableKind kind, const QString& table = {});
    virtual ~LessonRun();

    WorkTable& table() const { return *m_table; }
    WorkTableKind kind() const { return m_kind; }

    // A new run: the lesson's rows copied from the book database, deciphered, in
    // stored or random order; positioned on the first row. Returns the row count
    // (0 and *error on a failing read).
    int build(Database& book, const QString& lesson, Order order, const CipherSet& ciphers,
              QString* error = nullptr, std::mt19937* rng = nullptr);
    // A new empty run (nothing to learn).
    void clear();
    // The table was filled from elsewhere (a stored run): it becomes the run, on its first row.
    void adopt();
    void close(); // forgets the rows; the table stays

    bool exists() const { return m_table->exists(); }
    bool isEmpty() const { return m_table->isEmpty(); }
    int total() const { return m_total; }
    int left() const { return m_table->count(); }
    int done() const { return qMax(0, m_total - left()); }
    int recNo() const { return m_table->recNo(); }
    bool isFirst() const { return m_table->isFirst(); }
    bool isLast() const { return m_table->isLast(); }

    void first() { m_table->first(); }
    bool next();  // false on the last row (stays)
    bool prior(); // false on the first row (stays)
    bool moveTo(int recNo) { return m_table->moveTo(recNo); }
    // The next row; on the last: the first when loop is on, else false (stays).
    bool advance(bool loop);

    // A right answer: the current row leaves the run; the first row is current.
    void right();
    // A wrong answer: the current row goes to the end; the first row is current.
    void wrong();

private:
    WorkTableKind m_kind;
    std::unique_ptr<WorkTable> m_table;
    int m_total = 0;
};

// The run of a word lesson (WordTemp, WordMiniTemp, SoundTemp).
class WordRun : public LessonRun {
public:
    explicit WordRun(Database& memory, WorkTableKind kind = WorkTableKind::WordTemp,
                     const QString& table = {})
        : LessonRun(memory, kind, table) {}
    WordRow current() const; // invalid when the run is empty
    WordRow at(int recNo) const;
    QStringList words() const; // DanCi of every row, in order (one read)
    bool markReadAlong();      // GD_Flag = "1" on the current row
};

// The run of a sentence lesson (TextTemp).
class SentenceRun : public LessonRun {
public:
    explicit SentenceRun(Database& memory, WorkTableKind kind = WorkTableKind::TextTemp,
                         const QString& table = {})
        : LessonRun(memory, kind, table) {}
    SentenceRow current() const;
    SentenceRow at(int recNo) const;
};
