#pragma once
#include <QString>
#include <QStringList>

namespace words {

// "3/20"; an empty run shows nothing.
QString PositionText(int recNo, int count);

// Previous and next word of row i (1-based) of n in follow-reading.
struct Neighbours {
    QString previous;
    QString next;
};
Neighbours NeighbourWords(const QStringList& words, int i, int n);

} // namespace words
