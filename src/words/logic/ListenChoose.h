#pragma once
#include <QStringList>
#include <QVector>
#include <random>

namespace words {

// One listen-and-choose question: the row asked and the row shown in each of
// the four slots (A..D); -1 marks a slot left empty in lessons of fewer than
// four words.
struct ChoiceQuestion {
    int row = 0;
    int rightSlot = 0;
    QVector<int> slotRows{-1, -1, -1, -1};
    int optionCount() const;
};

// The lists of the listen-and-choose mode. The working table keeps all rows;
// only the remaining list (front = current question) shrinks on right answers,
// a wrong answer sends its entry to the back.
class ListenChoose {
public:
    // A fresh run over the order list ("1".."N" in asking order).
    void start(const QStringList& order);
    // A restored run: the remaining list read back from disk; the full list is a copy.
    void restore(const QStringList& remaining);
    void clear();

    bool finished() const { return m_remaining.isEmpty(); }
    int currentRow() const; // 0 when finished
    // Draws the question for the current row: up to three distractors among the
    // other rows of the full list, each once, and the right slot among the
    // slots in use.
    ChoiceQuestion draw(std::mt19937& rng) const;
    // Judges a click on a slot of the question; updates lists and counters.
    bool answer(const ChoiceQuestion& q, int slot);

    int rightCount() const { return m_right; }
    int wrongCount() const { return m_wrong; }
    int total() const { return m_full.size(); }
    int done() const { return m_full.size() - m_remaining.size(); }
    const QStringList& remaining() const { return m_remaining; }
    const QStringList& full() const { return m_full; }

    // data/WZStrList.dat: one row number per line, in asking order, written whole
    // or not at all (the old file stays on failure; *error says why).
    static bool writeList(const QString& path, const QStringList& list, QString* error = nullptr);
    static QStringList readList(const QString& path);
    // False when the file cannot be read or a line is anything but a positive number.
    static bool readListStrictly(const QString& path, QStringList* out);

private:
    QStringList m_full;
    QStringList m_remaining;
    int m_right = 0;
    int m_wrong = 0;
};

} // namespace words
