#include "words/logic/WordText.h"

namespace words {

QString PositionText(int recNo, int count)
{
    if (count <= 0)
        return QString();
    return QString::number(recNo) + QLatin1Char('/') + QString::number(count);
}

Neighbours NeighbourWords(const QStringList& words, int i, int n)
{
    Neighbours nb;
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
