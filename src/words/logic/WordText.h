#pragma once
#include <QString>
#include <QStringList>

namespace words {

// What the learner sees as a word's meaning: MeaningText and, after `separator`, the
// word's forms (BianXing: "复数：die Tische", "gehen – ging – ist gegangen"). Without
// forms it is MeaningText alone; without a meaning shown (emptyWhenNoMeaning), the forms alone.
QString MeaningWithForms(const QString& ciXing, const QString& ciYi, const QString& bianXing,
                         const QString& separator = QStringLiteral("\n"), bool emptyWhenNoMeaning = false);

// Previous and next word of row i (1-based) of n in follow-reading.
struct Neighbours {
    QString previous;
    QString next;
};
Neighbours NeighbourWords(const QStringList& words, int i, int n);

} // namespace words
