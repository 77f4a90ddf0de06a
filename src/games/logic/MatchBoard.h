#pragma once
#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>
#include <random>

class WordRun;

namespace games {

// One pair of the matching game: the word as stored and its meaning.
struct MatchPair {
    QString word, meaning;
};

// Takes up to `max` rows from the front of the run (WordTemp), each removed as it
// is dealt: the words come in the run's order.
QVector<MatchPair> TakePairs(WordRun& run, int max);

enum class LinkOutcome {
    Ignored,    // an empty or already linked cell
    Selected,   // the first cell of a try
    Deselected, // the selected cell again: every unlinked cell is reset
    Linked,     // a word and its meaning
    Mismatched, // anything else: every unlinked cell is reset
};

struct LinkResult {
    LinkOutcome outcome = LinkOutcome::Ignored;
    QString speak;         // the word to voice ("" none)
    bool complete = false; // the board's last pair was linked
};

// One board of the word matching game: up to seven words down the left column
// (cells 1..7, in dealing order) and their meanings in random rows of the right
// column (cells 8..14). A link joins a word to a meaning of the same text, so two
// pairs with equal meanings are interchangeable and the board stays winnable.
class MatchBoard {
public:
    static constexpr int MaxPairs = 7;
    static constexpr int Cells = 14;
    static constexpr int Icons = 7;

    struct Cell {
        QString text;
        int pair = 0; // 1..n; 0 empty
        int icon = 0; // ICO row 1..7
        bool linked = false;
        bool empty() const { return pair == 0; }
    };

    void deal(const QVector<MatchPair>& pairs, std::mt19937& rng);
    void clear();

    int pairs() const { return m_pairs; }
    const Cell& cell(int n) const { return m_cells.at(n - 1); } // 1..14
    static bool isWordCell(int n) { return n >= 1 && n <= MaxPairs; }
    int selected() const { return m_selected; } // 0: none
    // Word cell and meaning cell of every link, in the order they were made.
    const QVector<QPair<int, int>>& links() const { return m_links; }
    bool complete() const { return m_pairs > 0 && m_links.size() == m_pairs; }
    // The meaning cell dealt with word cell b.
    int meaningCellOf(int wordCell) const;

    LinkResult click(int n);

private:
    QVector<Cell> m_cells = QVector<Cell>(Cells);
    QVector<QPair<int, int>> m_links;
    int m_pairs = 0;
    int m_selected = 0;
};

} // namespace games
