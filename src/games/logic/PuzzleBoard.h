#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <random>

namespace games {

// A lesson made ready for picture puzzle boards: its display words and meanings in
// table order, and both shuffled with one common permutation (entry k of the
// shuffled words and entry k of the shuffled meanings always come from one row).
struct PuzzleLesson {
    QStringList words, meanings;
    QStringList shuffledWords, shuffledMeanings;
    int size() const { return int(words.size()); }
};
// `danCi` in display form is the caller's (StripBracketedText); the lists are of equal length.
PuzzleLesson PreparePuzzleLesson(const QStringList& words, const QStringList& meanings, std::mt19937& rng);

enum class CellKind { Word, Meaning };

struct PuzzleCell {
    CellKind kind = CellKind::Word;
    int pair = 0; // 1..15: entry of the shuffled lists
    QString text;
    int icon = 0;      // ICO row 1..15
    bool shown = true; // false once its pair is matched
};

enum class ClickOutcome {
    Ignored,    // an empty place (a matched cell) or no board
    Selected,   // the first cell of a try
    Deselected, // the selected cell again
    SameKind,   // two words or two meanings
    Matched,    // a word and its meaning: both leave the board
    Mismatched, // a word and another meaning
};

struct ClickResult {
    ClickOutcome outcome = ClickOutcome::Ignored;
    int first = 0;    // the cell selected before this click (0: none)
    QString speak;    // the word to voice ("" none)
    bool won = false; // the last pair was matched
};

// One board of the picture puzzle: 30 cells in 6 rows of 5 over a picture, the
// first 15 words of the shuffled lesson in random cells and their meanings in the
// others, and the pairs the learner has matched. A meaning cell matches any word
// whose meaning is the same text, so duplicate meanings never leave a board stuck.
class PuzzleBoard {
public:
    static constexpr int Pairs = 15;
    static constexpr int Cells = 30;
    static constexpr int Columns = 5;
    static constexpr int Rows = 6;
    static constexpr int Pictures = 24;
    static constexpr int Icons = 15;

    // Deals a new board (cell numbers, icons, picture); false and no board when the
    // lesson has fewer than 15 words.
    bool deal(const PuzzleLesson& lesson, std::mt19937& rng);
    void clear();

    bool dealt() const { return m_dealt; }
    const PuzzleCell& cell(int n) const { return m_cells.at(n - 1); } // 1..30
    int picture() const { return m_picture; }                         // PIC row 1..24
    int selected() const { return m_selected; }                       // 0: none
    int matched() const { return m_matched; }
    bool won() const { return m_dealt && m_matched == Pairs; }
    // The cells of pair k (1..15).
    int wordCell(int k) const { return m_wordCells.at(k - 1); }
    int meaningCell(int k) const { return m_meaningCells.at(k - 1); }

    ClickResult click(int n);

private:
    bool pairMatches(int wordCell, int meaningCell) const;

    QVector<PuzzleCell> m_cells = QVector<PuzzleCell>(Cells);
    QVector<int> m_wordCells, m_meaningCells;
    QStringList m_meaningOfPair; // entry k-1: the meaning dealt with pair k
    int m_picture = 1;
    int m_selected = 0;
    int m_matched = 0;
    bool m_dealt = false;
};

} // namespace games
