/*
 * Shuffles a lesson, deals its first 15 pairs over 30 cells and judges the clicks.
 * PreparePuzzleLesson must run first, since deal reads only the shuffled lists; click then pairs
 * the selected cell with the next one and hides both on a match. The caller supplies the random
 * generator, so the order of the draws affects which board a given seed produces.
 */
#include "games/logic/PuzzleBoard.h"

#include "store/LessonFill.h"

namespace games {

PuzzleLesson PreparePuzzleLesson(const QStringList& words, const QStringList& meanings, std::mt19937& rng) {
    PuzzleLesson l;
    l.words = words;
    l.meanings = meanings;
    // The shorter list sets the limit, so a row without its partner is left out of the shuffled
    // lists.
    const int n = int(qMin(words.size(), meanings.size()));
    for (int row : VisitingOrder(n, true, &rng)) {
        l.shuffledWords << words.at(row - 1);
        l.shuffledMeanings << meanings.at(row - 1);
    }
    return l;
}

void PuzzleBoard::clear() {
    m_cells = QVector<PuzzleCell>(Cells);
    m_wordCells.clear();
    m_meaningCells.clear();
    m_meaningOfPair.clear();
    m_selected = 0;
    m_matched = 0;
    m_dealt = false;
}

bool PuzzleBoard::deal(const PuzzleLesson& lesson, std::mt19937& rng) {
    // Clearing before the size check means a refused lesson leaves no old board behind: m_dealt is
    // false and click ignores everything.
    clear();
    if (lesson.shuffledWords.size() < Pairs || lesson.shuffledMeanings.size() < Pairs)
        return false;
    // 15 word cells drawn from 1..30, then the other 15 for the meanings, both in draw order
    const std::vector<int> draw = VisitingOrder(Cells, true, &rng);
    m_wordCells = QVector<int>(draw.begin(), draw.begin() + Pairs);
    m_meaningCells = QVector<int>(draw.begin() + Pairs, draw.end());
    const std::vector<int> icons = VisitingOrder(Icons, true, &rng);
    for (int k = 1; k <= Pairs; ++k) {
        // The cell lists must be filled before this loop, as wordCell and meaningCell look up
        // where pair k goes. Both cells of a pair get the same icon.
        PuzzleCell& w = m_cells[wordCell(k) - 1];
        w.kind = CellKind::Word;
        w.pair = k;
        w.text = lesson.shuffledWords.at(k - 1);
        w.icon = icons.at(k - 1);
        PuzzleCell& m = m_cells[meaningCell(k) - 1];
        m.kind = CellKind::Meaning;
        m.pair = k;
        m.text = lesson.shuffledMeanings.at(k - 1);
        m.icon = w.icon;
        // Appended in step with k, so pair k lands at entry k - 1, where pairMatches looks for it.
        m_meaningOfPair << m.text;
    }
    m_picture = std::uniform_int_distribution<int>(1, Pictures)(rng);
    m_dealt = true;
    return true;
}

// The arguments are not interchangeable: the pair number comes from the word cell, while the
// meaning cell only contributes its text. If pairs 2 and 9 have the same meaning, the word of 2
// also matches the meaning cell of 9.
bool PuzzleBoard::pairMatches(int wordCellNo, int meaningCellNo) const {
    return m_meaningOfPair.at(cell(wordCellNo).pair - 1) == cell(meaningCellNo).text;
}

ClickResult PuzzleBoard::click(int n) {
    ClickResult r;
    if (!m_dealt || n < 1 || n > Cells || !cell(n).shown)
        return r;
    // Recorded before the selection is reset, so the caller learns which other cell took part in
    // the try.
    r.first = m_selected;
    const PuzzleCell& c = cell(n);
    if (m_selected == 0) {
        m_selected = n;
        r.outcome = ClickOutcome::Selected;
        if (c.kind == CellKind::Word)
            r.speak = c.text;
        return r;
    }
    const int first = m_selected;
    // The try is over whatever the outcome, so a mismatch also leaves nothing selected.
    m_selected = 0;
    if (first == n) {
        r.outcome = ClickOutcome::Deselected;
        return r;
    }
    const PuzzleCell& f = cell(first);
    if (f.kind == c.kind) {
        r.outcome = ClickOutcome::SameKind;
        return r;
    }
    const int word = f.kind == CellKind::Word ? first : n;
    const int meaning = f.kind == CellKind::Word ? n : first;
    if (!pairMatches(word, meaning)) {
        r.outcome = ClickOutcome::Mismatched;
        return r;
    }
    m_cells[word - 1].shown = false;
    m_cells[meaning - 1].shown = false;
    ++m_matched;
    r.outcome = ClickOutcome::Matched;
    // Voiced whichever cell came second, so a word that was selected first is heard again on the
    // match.
    r.speak = cell(word).text;
    // Each match hides one word and one meaning, so the 15th empties all 30 cells.
    r.won = m_matched == Pairs;
    return r;
}

} // namespace games
