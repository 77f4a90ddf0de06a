/*
 * Deals word and meaning pairs onto a two-column board and judges the clicks that link them.
 * TakePairs supplies the pairs, deal places them, and click works as a two-step state machine
 * around m_selected: the first accepted click selects a cell, the second always ends the try.
 */
#include "games/logic/MatchBoard.h"

#include "lesson/LessonRun.h"
#include "store/LessonFill.h"

namespace games {

QVector<MatchPair> TakePairs(WordRun& run, int max) {
    QVector<MatchPair> out;
    while (out.size() < max && !run.isEmpty()) {
        // The row is read before right() moves the run on. Each pass adds one pair, so the loop
        // ends after max passes at the latest.
        run.first();
        const WordRow row = run.current();
        out.append({row.danCi, row.ciYi});
        run.right();
    }
    return out;
}

void MatchBoard::clear() {
    m_cells = QVector<Cell>(Cells);
    m_links.clear();
    m_pairs = 0;
    m_selected = 0;
}

void MatchBoard::deal(const QVector<MatchPair>& pairs, std::mt19937& rng) {
    clear();
    m_pairs = int(qMin<qsizetype>(pairs.size(), MaxPairs));
    // Icons and rows are shuffled separately, so neither gives away the other. Both orders cover
    // only the dealt pairs: with three pairs the meanings fill cells 8 to 10.
    const std::vector<int> icons = VisitingOrder(m_pairs, true, &rng);
    const std::vector<int> rows = VisitingOrder(m_pairs, true, &rng);
    for (int b = 1; b <= m_pairs; ++b) {
        Cell& w = m_cells[b - 1];
        w.text = pairs.at(b - 1).word;
        w.pair = b;
        w.icon = icons.at(b - 1);
        // Row numbers start at 1: row 3 gives index 7 + 3 - 1 = 9, which is cell 10.
        Cell& m = m_cells[MaxPairs + rows.at(b - 1) - 1];
        m.text = pairs.at(b - 1).meaning;
        m.pair = b;
        m.icon = w.icon;
    }
}

int MatchBoard::meaningCellOf(int wordCell) const {
    const int pair = cell(wordCell).pair;
    for (int n = MaxPairs + 1; n <= Cells; ++n)
        if (pair != 0 && cell(n).pair == pair)
            return n;
    return 0;
}

LinkResult MatchBoard::click(int n) {
    LinkResult r;
    // The range test must come first, because cell() indexes the list directly.
    if (n < 1 || n > Cells || cell(n).empty() || cell(n).linked || cell(n).text.isEmpty())
        return r;
    if (m_selected == 0) {
        m_selected = n;
        r.outcome = LinkOutcome::Selected;
        if (isWordCell(n))
            r.speak = cell(n).text;
        return r;
    }
    const int first = m_selected;
    m_selected = 0;
    if (first == n) {
        r.outcome = LinkOutcome::Deselected;
        return r;
    }
    if (isWordCell(first) == isWordCell(n)) {
        r.outcome = LinkOutcome::Mismatched;
        return r;
    }
    // The two cells may be clicked in either order; from here on the word comes first, as links()
    // promises.
    const int word = isWordCell(n) ? n : first;
    const int meaning = isWordCell(n) ? first : n;
    // by text: the meaning dealt with this word, or another cell of the same text
    if (cell(meaningCellOf(word)).text != cell(meaning).text) {
        r.outcome = LinkOutcome::Mismatched;
        return r;
    }
    m_cells[word - 1].linked = true;
    m_cells[meaning - 1].linked = true;
    m_links.append({word, meaning});
    r.outcome = LinkOutcome::Linked;
    // A word clicked first was already voiced when it was selected.
    if (isWordCell(n))
        r.speak = cell(n).text;
    r.complete = complete();
    return r;
}

} // namespace games
