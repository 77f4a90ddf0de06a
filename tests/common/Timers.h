#pragma once
// Driving a module's timers by hand: a negative check needs no sleep when the step
// that could go wrong is made to happen now.
#include <QMetaObject>
#include <QTimer>

namespace timertest {

// A running timer fires now, as if its time had come (a one-shot one stops first);
// false when it was not running.
inline bool FireNow(QTimer* t) {
    if (!t || !t->isActive())
        return false;
    if (t->isSingleShot())
        t->stop();
    return QMetaObject::invokeMethod(t, "timeout");
}

} // namespace timertest
