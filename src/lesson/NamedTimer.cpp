/*
 * Creates named timers that the caller still has to start, and scales intervals.
 */
#include "lesson/NamedTimer.h"

#include <QTimer>
#include <cmath>

namespace lesson {

QTimer* NamedTimer(QObject* parent, const char* name, int ms, bool singleShot) {
    auto* t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setSingleShot(singleShot);
    t->setInterval(ms);
    return t;
}

int ScaledMs(int ms, double scale) {
    // 1 ms at scale 0.1 rounds to 0, hence the floor.
    return qMax(1, int(std::lround(ms * scale)));
}

} // namespace lesson
