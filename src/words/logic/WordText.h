#pragma once
#include <QString>
#include <QStringList>

namespace words {

// "[" + part of speech + "] " + meaning; the meaning alone without a part of
// speech; "无" without a meaning (emptyWhenNoMeaning: "" instead, as the
// listen-and-choose options show it).
QString MeaningText(const QString& ciXing, const QString& ciYi, bool emptyWhenNoMeaning = false);

// What the learner sees as a word's meaning: MeaningText and, after `separator`, the
// word's forms (BianXing: "复数：die Tische", "gehen – ging – ist gegangen"). Without
// forms it is MeaningText alone; without a meaning shown, the forms alone.
QString MeaningWithForms(const QString& ciXing, const QString& ciYi, const QString& bianXing,
    const QString& separator = QStringLiteral("\n"), bool emptyWhenNoMeaning = false);

// "3/20"; an empty run shows nothing.
QString PositionText(int recNo, int count);

// Previous and next word of row i (1-based) of n in follow-reading.
struct Neighbours {
    QString previous;
    QString next;
};
Neighbours NeighbourWords(const QStringList& words, int i, int n);

} // namespace words
