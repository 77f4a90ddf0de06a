/*
 * Two stateless text helpers: one joins a meaning and the word's forms, using the separator only
 * when both exist, the other finds the words around a row.
 */
#include "words/logic/WordText.h"

#include "core/TextRoutines.h"

namespace words {

QString MeaningWithForms(const QString& ciXing, const QString& ciYi, const QString& bianXing,
                         const QString& separator, bool emptyWhenNoMeaning) {
    const QString meaning = (emptyWhenNoMeaning && ciYi.isEmpty()) ? QString() : MeaningText(ciXing, ciYi);
    const QString forms = bianXing.trimmed();
    if (forms.isEmpty())
        return meaning;
    if (meaning.isEmpty())
        return forms;
    return meaning + separator + forms;
}

Neighbours NeighbourWords(const QStringList& words, int i, int n) {
    Neighbours nb;
    // Row i sits at words[i - 1], so row 3 of 5 has neighbours words[1] and words[3]. A list
    // shorter than n yields empty strings.
    auto at = [&](int idx) { return idx >= 0 && idx < words.size() ? words.at(idx) : QString(); };
    if (n <= 1 || i < 1 || i > n)
        return nb;
    if (i == 1) {
        nb.next = at(1);
    } else if (i == n) {
        nb.previous = at(n - 2);
    } else {
        nb.previous = at(i - 2);
        nb.next = at(i);
    }
    return nb;
}

} // namespace words
